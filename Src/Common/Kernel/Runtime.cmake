target_sources(Kernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGlobalFunction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMutex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oWaitingTicket.cpp
)
