# The enemies: controller, behaviour base and spawner on a headless scene,
# and their stored forms.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7EnemyController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7EnemySpawner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7EnemyStoredForms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7EnemiesLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7EnemyStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7EnemyHitReception.cpp
)
# The way into the arena through the game harness, a test of its own.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/ArenaRoad.cpp
)
# The combat arbiter, the aggro targets and attackers, and an encounter of
# three enemies with a hero.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7CombatArbiter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7AggroSlots.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7AggroAttacker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7AggroStoredForms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7EnemyEncounter.cpp
)
# The game's projectile in the game scene's physics world.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7EnemyProjectile.cpp
)
# The Slinger and its stones in the cooked quarry.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7Slinger.cpp
)
# The fall-end detector.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7MovementAnalyzer.cpp
)
