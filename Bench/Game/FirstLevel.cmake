# A frame of the first level at 1280 x 720 on the headless driver, per
# pipeline layer, beside one full-screen pass of a trivial shader; loading the
# level cold and from the program-binary cache.
tarn_bench(BenchFirstLevel SOURCES ${CMAKE_CURRENT_LIST_DIR}/FirstLevelBench.cpp MODULES Game GlEngine PhysicsGame Tarn)
target_include_directories(BenchFirstLevel PRIVATE ${TARN_ROOT}/Tests)
target_compile_definitions(BenchFirstLevel PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
if(TARGET TarnCookResources)
  add_dependencies(BenchFirstLevel TarnCookResources)
endif()
