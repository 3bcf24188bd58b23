# The enemies' frame (controllers, attackers, the combat arbiter) of 20, 50
# and 100 wave enemies on the arena's cooked navigation mesh (and 100 with
# half far out on a baked floor), beside a plain loop over a struct array
# making the same decisions with raw Detour path checks; the arbiter alone
# at 4 targets and 40 attackers.
tarn_bench(BenchEnemyAi SOURCES ${CMAKE_CURRENT_LIST_DIR}/EnemyAiBench.cpp MODULES Tarn Detour)
target_include_directories(BenchEnemyAi PRIVATE ${TARN_ROOT}/Tests ${TARN_ROOT}/Bench)
target_compile_definitions(BenchEnemyAi PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
if(TARGET TarnCookResources)
  add_dependencies(BenchEnemyAi TarnCookResources)
endif()
