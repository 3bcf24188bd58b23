# Scene-graph node update: serial and threaded against a flat array doing the
# same local x parent products.
tarn_bench(BenchSceneGraph
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneGraphBench.cpp
  MODULES Render)
