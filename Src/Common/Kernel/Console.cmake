target_sources(Kernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oAssert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oConsole.cpp
)
