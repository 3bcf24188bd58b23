# Triangle meshes beside the libraries that do the same jobs: the quadric
# simplifier and welding beside meshoptimizer, ray casts beside a plain
# ray-triangle loop and Bullet's triangle-mesh tree, and the cooked forms'
# read speed and sizes beside meshoptimizer's index and vertex codecs.
find_package(meshoptimizer REQUIRED)
find_package(Bullet REQUIRED)
tarn_bench(BenchSpatial SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpatialMeshes.cpp MODULES Spatial Files
  LIBS meshoptimizer::meshoptimizer ${BULLET_LIBRARIES})
target_include_directories(BenchSpatial PRIVATE ${BULLET_ROOT_DIR}/${BULLET_INCLUDE_DIR})
