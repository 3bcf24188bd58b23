target_sources(TestTheora PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TheoraVideoDecoder.cpp
)
