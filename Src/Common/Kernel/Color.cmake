target_sources(Kernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oColor.cpp)
