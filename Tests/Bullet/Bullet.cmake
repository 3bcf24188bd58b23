target_sources(TestBullet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BulletEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BulletShapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BulletWorld.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BulletObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BulletQueries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BulletBodies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BulletDebugDrawer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BulletQueryAllocations.cpp
)
# Shape lists, the kinematic character, ropes and the height-field terrain.
target_sources(TestBullet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BulletShapeLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BulletCharacter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BulletSoftRope.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BulletTerrain.cpp
)
