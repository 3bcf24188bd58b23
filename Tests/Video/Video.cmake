target_sources(TestVideo PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Video.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoDecoder.cpp
)
