# The debug renderer's composite shapes (arrows, frusta, light stars,
# capsules) beside hand-written loops issuing the same primitive calls.
tarn_bench(BenchDebugDraw SOURCES ${CMAKE_CURRENT_LIST_DIR}/DebugDrawShapes.cpp MODULES Math)
target_include_directories(BenchDebugDraw PRIVATE ${TARN_ROOT}/Tests)
