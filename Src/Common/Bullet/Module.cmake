# The physics module over Bullet and its per-scene context.
target_sources(Bullet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oBulletPhysicModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBulletSceneContext.cpp
)
