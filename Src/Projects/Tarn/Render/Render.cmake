# The game's render pipeline, its settings and its light-type materials.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7LightTypeMaterials.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7RenderPipeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7RenderSettings.cpp
)
