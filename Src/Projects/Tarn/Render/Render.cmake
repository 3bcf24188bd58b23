# The game's render pipeline, its settings, its light-type materials and
# the debug drawing of the objects that ask for it.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7DebugDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7LightTypeMaterials.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7RenderPipeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7RenderSettings.cpp
)
