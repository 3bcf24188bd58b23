# Clustering a level's meshes for the cook-time merge: the grid search beside
# the plain every-cluster loop, over 1k to 16k meshes.
tarn_bench(BenchMergeMesh SOURCES ${CMAKE_CURRENT_LIST_DIR}/MergeMeshClusters.cpp MODULES PhysicsGame)
