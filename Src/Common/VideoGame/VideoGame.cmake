target_sources(VideoGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oVideoGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oVideoTestGo.cpp
)
