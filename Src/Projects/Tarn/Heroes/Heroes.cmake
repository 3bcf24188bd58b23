# The hero controller's stored values.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroController.cpp
)
