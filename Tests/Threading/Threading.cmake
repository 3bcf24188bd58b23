target_sources(TestThreading PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ThreadingThreads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThreadingJobs.cpp
)
