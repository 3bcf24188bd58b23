# What the game's objects ask of the game scene, and the labels of the game's physics flags.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7Heroes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7PhysicsUtils.cpp
)
