# Game calls, delayed calls and call signals, the generic and basic calls, game tests and the
# probes that hold them.
target_sources(Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oCombinerGameTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDelayedGameCall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameCall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameCallSignal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameCalls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oInputTesterGameTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTeleportCall.cpp
)
