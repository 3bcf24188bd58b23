# The HUD's per-frame update with both player frames driven and twenty
# hints placed, on the cooked HUD description (report only).
# The tests' engine stand-in (EngineTestSupport) comes with GoogleTest.
find_package(GTest REQUIRED)
tarn_bench(BenchHud SOURCES ${CMAKE_CURRENT_LIST_DIR}/HudBench.cpp ${TARN_ROOT}/Tests/Engine/EngineTestSupport.cpp
  MODULES Game GlEngine PhysicsGame Tarn VideoGame Theora AudioFMod LIBS GTest::gtest)
target_include_directories(BenchHud PRIVATE ${TARN_ROOT}/Tests)
target_compile_definitions(BenchHud PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
if(TARGET TarnCookResources)
  add_dependencies(BenchHud TarnCookResources)
endif()
