# The physics interfaces over the Bullet library: conversions and hooks,
# triangle-mesh shapes and the shape cache, objects and the world.
target_sources(Bullet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oBulletCommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBulletShapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBulletObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBulletWorld.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBulletQueries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBulletDebugDrawer.cpp
)
# Shape lists, the kinematic character, ropes and the height-field terrain.
target_sources(Bullet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oBulletShapeLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBulletCharacter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBulletSoftRope.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBulletTerrain.cpp
)
