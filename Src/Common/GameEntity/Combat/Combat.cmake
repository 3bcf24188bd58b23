# How entities fight: damage records, the hittable and hit points, the
# collision, swipe and projectile attacks, projectiles.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntAttacks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntHitPoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntProjectile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityDamage.cpp
)
