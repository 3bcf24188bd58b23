# TarnGame's frame in play at 640 x 360 on the headless driver: the arena's
# busiest fight beside the first play level's empty courtyard, the game's
# time split by the schedulers' bands.
tarn_bench(BenchGameFrame SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameFrameBench.cpp MODULES Game GlEngine PhysicsGame Tarn VideoGame Theora AudioFMod)
target_include_directories(BenchGameFrame PRIVATE ${TARN_ROOT}/Tests)
target_compile_definitions(BenchGameFrame PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
if(TARGET TarnCookResources)
  add_dependencies(BenchGameFrame TarnCookResources)
endif()
