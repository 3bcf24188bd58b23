# Threads, mutexes and waiting tickets, time, global functions, call objects and signals,
# singletons, atomics, assertions and the console.
target_sources(Kernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oAssert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oConsole.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlobalFunction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMutex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oStartupOrder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oWaitingTicket.cpp
)
