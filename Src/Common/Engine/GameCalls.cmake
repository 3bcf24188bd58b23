# Game-call signals and the engine's basic calls.
target_sources(Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGameCallSignal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTeleportCall.cpp
)
