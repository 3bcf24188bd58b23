# The physics world beside a raw Bullet world built the same way: dynamic
# boxes dropped onto a static floor.
tarn_bench(BenchPhysics SOURCES ${CMAKE_CURRENT_LIST_DIR}/PhysicsWorld.cpp MODULES Bullet)
