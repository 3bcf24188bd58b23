# Trails: the tank and its ribbon mesh, the trail graphic object, the emitter and effector bases,
# the trail effect and the golden trace of a stick emitter along an arc.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailTank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailGraphic3dObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailBases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailArcTrace.cpp
)
