# The physics world beside a raw Bullet world built the same way: dynamic
# boxes dropped onto a static floor.
tarn_bench(BenchPhysics SOURCES ${CMAKE_CURRENT_LIST_DIR}/PhysicsWorld.cpp MODULES Bullet)
# The queries beside their raw Bullet counterparts over one level.
tarn_bench(BenchPhysicsQueries SOURCES ${CMAKE_CURRENT_LIST_DIR}/PhysicsQueries.cpp MODULES Bullet)
# 100 characters walking on a 10k-triangle floor beside raw Bullet controllers.
tarn_bench(BenchPhysicsCharacters SOURCES ${CMAKE_CURRENT_LIST_DIR}/PhysicsCharacters.cpp MODULES Bullet)
# 50 static collision-mesh objects sharing one 10k-triangle collision mesh,
# registered and unregistered, beside raw Bullet building the same shapes.
tarn_bench(BenchPhysicsCollisionMeshes SOURCES ${CMAKE_CURRENT_LIST_DIR}/PhysicsCollisionMeshes.cpp MODULES Bullet PhysicsGame)
target_include_directories(BenchPhysicsCollisionMeshes PRIVATE ${TARN_ROOT}/Tests)
