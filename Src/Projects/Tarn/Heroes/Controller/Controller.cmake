# The hero controller's stored records: combo multipliers and persistent data.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroControllerData.cpp
)
