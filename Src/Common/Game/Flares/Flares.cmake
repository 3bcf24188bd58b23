# Lens flares placed on their own: the flare component with its own settings,
# the light lens-flare object and its shared layer, and the spawner.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oLensFlareObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLensFlareDraw.cpp
)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/oLensFlareDraw.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
