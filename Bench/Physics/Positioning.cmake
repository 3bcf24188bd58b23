# Positioning-node queries around a point: the quad tree beside a loop over
# every node and a multimap keyed by X; frames of moving nodes.
tarn_bench(BenchPositioning SOURCES ${CMAKE_CURRENT_LIST_DIR}/PositioningQueries.cpp MODULES Spatial)
