target_sources(Theora PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oTheoraVideoDecoder.cpp
)
