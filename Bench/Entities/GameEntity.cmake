# Entity components in their update phases beside a plain loop of virtual
# calls over the same components, the multi-threaded post-update beside the
# serial one and oneTBB, and a long follower chain.
find_package(TBB REQUIRED)
tarn_bench(BenchGameEntity
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameEntityBench.cpp
  MODULES GameEntity
  LIBS TBB::tbb)
