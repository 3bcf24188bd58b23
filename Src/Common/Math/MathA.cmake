target_sources(Math PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oVec.cpp)
