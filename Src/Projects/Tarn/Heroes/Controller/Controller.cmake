# The hero controller: its stored records (settings, combo multipliers and
# persistent data), its frame, inputs, locomotion and health.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerHealth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerInputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerLocomotion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerSettings.cpp
)
