# Scene-graph node update: serial and threaded against a flat array doing the
# same local x parent products, and against oneTBB's parallel_for over the
# same nodes when oneTBB is installed.
find_package(TBB QUIET CONFIG)
if(TBB_FOUND)
  tarn_bench(BenchSceneGraph
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneGraphBench.cpp
    MODULES Render
    LIBS TBB::tbb)
  target_compile_definitions(BenchSceneGraph PRIVATE TARN_BENCH_TBB=1)
else()
  tarn_bench(BenchSceneGraph
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneGraphBench.cpp
    MODULES Render)
endif()
