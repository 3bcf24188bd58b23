# World poses of skeletons against a flat loop doing the same key-to-matrix
# conversions and local x parent products.
tarn_bench(BenchSkeleton
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SkeletonBench.cpp
  MODULES Render)
