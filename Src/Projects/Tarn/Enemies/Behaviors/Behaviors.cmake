# The enemy behaviours on the behaviour base (the leader's too), and the
# game's two attack-position computers. Built outside the unity batches, so
# that adding one does not regroup the module's other sources.
set(tarn_behavior_sources
  ${CMAKE_CURRENT_LIST_DIR}/oK7DontMoveAndLookAtPlayerBehavior.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7FleePlayerBehavior.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HoldingBehavior.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7KeepPositionBehavior.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7LookAtMultipleAnglesBehavior.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7LookAtPlayerAndLaunchAttackBehavior.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7MoveNearAlertPositionBehavior.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7MoveNearPlayerBehavior.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7MoveRandomlyBehavior.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7MoveToAggroPositionBehavior.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7PosComputers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7TargetFoundCaptainBehavior.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7WanderBehavior.cpp
)
target_sources(Tarn PRIVATE ${tarn_behavior_sources})
set_source_files_properties(${tarn_behavior_sources} TARGET_DIRECTORY Tarn PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
