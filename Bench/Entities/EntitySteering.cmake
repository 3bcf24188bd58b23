# Sixty pursuers re-planning on the first play level's baked mesh (go-to
# steering and the attack position) beside the same searches called
# directly on the mesh's query.
tarn_bench(BenchEntitySteering SOURCES ${CMAKE_CURRENT_LIST_DIR}/EntitySteering.cpp MODULES Detour Game GameEntity PhysicsGame Tarn)
target_compile_definitions(BenchEntitySteering PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
target_include_directories(BenchEntitySteering PRIVATE ${TARN_ROOT}/Tests)
if(TARGET TarnCookResources)
  add_dependencies(BenchEntitySteering TarnCookResources)
endif()
