# Entities that fight: damage records, hittables and hit points, attacks,
# projectiles; and the bodies that hits push.
target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Body/BodyDynamics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Combat/CombatAttacks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Combat/CombatDamage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Combat/CombatHitPoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Combat/CombatLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Combat/CombatProjectile.cpp
)
