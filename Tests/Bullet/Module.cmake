# The physics module and scene contexts, through the headless scene runner.
target_sources(TestBullet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BulletPhysicModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BulletSceneContext.cpp
)
