# The particle physic collision effector over a real world.
target_sources(TestBullet PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ParticlePhysicCollision.cpp
)
