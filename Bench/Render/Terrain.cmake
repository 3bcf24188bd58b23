# Terrain tiles: the tiled height mesh's _GenMesh of one 65 x 65 tile beside
# a flat loop writing the same values, the whole generation of a 256²-point
# terrain with scattered stones, and one painted stroke's regeneration.
tarn_bench(BenchTerrain SOURCES ${CMAKE_CURRENT_LIST_DIR}/TerrainBench.cpp MODULES Game)
target_include_directories(BenchTerrain PRIVATE ${TARN_ROOT}/Tests)
# A terrain's collision: rays on the height field and its generation beside
# a raw Bullet world with the same shape, the 16 tile meshes (report only).
tarn_bench(BenchTerrainPhysics SOURCES ${CMAKE_CURRENT_LIST_DIR}/TerrainPhysicsBench.cpp MODULES Game Bullet PhysicsGame)
target_include_directories(BenchTerrainPhysics PRIVATE ${TARN_ROOT}/Tests)
