# TarnGame's idle main menu at 1152 x 648 through the engine's main step,
# beside a bare SDL loop drawing the menu's quads in the same window.
tarn_bench(BenchMenuFrame SOURCES ${CMAKE_CURRENT_LIST_DIR}/MenuFrameBench.cpp MODULES Game GlEngine PhysicsGame Tarn VideoGame Theora AudioFMod)
target_include_directories(BenchMenuFrame PRIVATE ${TARN_ROOT}/Tests)
target_compile_definitions(BenchMenuFrame PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
if(TARGET TarnCookResources)
  add_dependencies(BenchMenuFrame TarnCookResources)
endif()
