# The enemies: the combat arbiter with the aggro targets and attackers, the
# enemy controller, its states, its hit reception and its settings, the
# behaviour base, the enemy spawner, the projectile the enemies throw and the
# one random source they draw from; the alert variant of the controller.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7Aggro.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7AggroAttacker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7AggroTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7AlertEnemyController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EnemyBehavior.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EnemyController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EnemyControllerSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EnemyControllerStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EnemyControllerNav.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EnemyControllerThrow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EnemyHitReception.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EnemyProjectile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EnemySpawner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7Random.cpp
)
# The other producers of enemies: the wave (with its out-of-view move), the
# formation and the patrol path that leads it, and the snap-spawned
# sub-entity an enemy carries.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7EnemyOutOfView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EnemyWave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7Formation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7PatrolEnemyBehavior.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7PatrolPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7SnapSpawnedEntity.cpp
)
# The fall-end detector.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7MovementAnalyzer.cpp
)
