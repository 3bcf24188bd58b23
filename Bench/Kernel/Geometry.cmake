# Plane-set culling of boxes: the one-corner-per-plane test against a plain
# eight-corner test.
tarn_bench(BenchGeometry SOURCES ${CMAKE_CURRENT_LIST_DIR}/GeometryCulling.cpp MODULES Math)
