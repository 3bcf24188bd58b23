target_sources(Threading PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oScheduler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTaskScheduler.cpp
)
