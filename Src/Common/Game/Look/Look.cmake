# The look of a level: render settings objects and zones, weather settings, texture decals
# with their baked meshes, and 3D text; the main view's pipeline they use.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/o3dTextGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDecalGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLookDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMainViewPipeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderSettingsGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oWeatherSettingsGo.cpp
)
# The immediate renderer's header and the resource headers do not mix.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/oLookDraw.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
