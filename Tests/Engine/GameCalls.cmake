# Game-call signals and the basic calls, with their test objects.
target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Calls/GameCallSignal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameCallTestObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Calls/TeleportCall.cpp
)
