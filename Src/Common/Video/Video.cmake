target_sources(Video PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oVideo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oVideoDecoder.cpp
)
