# The heroes' and the dog's controllers.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7HeroController.cpp
)
