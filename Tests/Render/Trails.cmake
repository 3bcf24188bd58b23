# Trails: the tank and its ribbon mesh, the trail graphic object, the emitter and effector bases,
# the trail effect.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailTank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailGraphic3dObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailBases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailEffect.cpp
)
