# What the game's objects ask of the game scene.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7Heroes.cpp
)
