# Job-system figures: task-set overhead and parallel-loop speed-up against a
# serial loop and oneTBB on the same work.
find_package(TBB REQUIRED)
tarn_bench(BenchRuntime
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RuntimeJobs.cpp
  MODULES Threading Kernel
  LIBS TBB::tbb)
