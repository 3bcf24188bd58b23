# Gathering one navigation tile of the first play level through the game's
# triangle builder beside its physics share and the bare AABB query.
tarn_bench(BenchDetourGather SOURCES ${CMAKE_CURRENT_LIST_DIR}/DetourGather.cpp MODULES Detour Game PhysicsGame Tarn)
target_compile_definitions(BenchDetourGather PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
target_include_directories(BenchDetourGather PRIVATE ${TARN_ROOT}/Tests)
if(TARGET TarnCookResources)
  add_dependencies(BenchDetourGather TarnCookResources)
endif()
