# Level logic: the notched lever, the player and hero detectors, the scene selector, the difficulty-based value and selector, the game vars.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntNotchedLeverController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntPlayerDetector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntHeroDetector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntSceneSelector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntDifficultyBasedValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntDifficultySelector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntGameVars.cpp
)
