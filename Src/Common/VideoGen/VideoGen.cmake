target_sources(VideoGen PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oVideoGen.cpp
)
