# The physics world beside a raw Bullet world built the same way: dynamic
# boxes dropped onto a static floor.
tarn_bench(BenchPhysics SOURCES ${CMAKE_CURRENT_LIST_DIR}/PhysicsWorld.cpp MODULES Bullet)
# The queries beside their raw Bullet counterparts over one level.
tarn_bench(BenchPhysicsQueries SOURCES ${CMAKE_CURRENT_LIST_DIR}/PhysicsQueries.cpp MODULES Bullet)
