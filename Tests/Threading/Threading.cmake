target_sources(TestThreading PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ThreadingScheduler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThreadingArrayStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThreadingJobs.cpp
)
