# Entities that steer and walk: character move, look-at, go-to steering,
# the path-finding profile and the attack position.
target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Move/MoveWalk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Move/MoveSteering.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Move/MoveControllers.cpp
)
