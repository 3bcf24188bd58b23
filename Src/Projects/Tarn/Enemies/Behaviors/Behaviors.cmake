# The enemy behaviours on the behaviour base, and the game's two
# attack-position computers.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7MoveToAggroPositionBehavior.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7PosComputers.cpp
)
