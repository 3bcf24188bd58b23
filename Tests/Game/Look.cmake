# The look of a level: render settings objects and zones, weather settings, texture decals
# and their baked meshes, 3D text.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Look/3dTextGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Look/DecalGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Look/DecalsTextFrames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Look/RenderSettingsGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Look/WeatherSettingsGo.cpp
)
