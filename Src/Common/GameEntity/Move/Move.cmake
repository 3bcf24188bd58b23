# How an entity moves where it means to: its path-finding profile, go-to and
# group steering, the attack position it walks to, character move, look-at,
# and the key and pad controllers with pad steering.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntAttackPosComputer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntCharacterMove.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntGoToSteering.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntGroupSteering.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntLookAt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntPadControllers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntPathfindingProfile.cpp
)
