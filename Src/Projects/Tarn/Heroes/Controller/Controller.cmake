# The hero controller's stored records: its settings, combo multipliers and persistent data.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerSettings.cpp
)
