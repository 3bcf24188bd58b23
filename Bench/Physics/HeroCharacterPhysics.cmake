# The game's character physics in its sweep mode over a kerb and a wall for
# 1, 10 and 50 characters, beside Bullet's own kinematic character controller.
tarn_bench(BenchHeroCharacterPhysics SOURCES ${CMAKE_CURRENT_LIST_DIR}/HeroCharacterPhysics.cpp MODULES Tarn Bullet GameEntity)
target_include_directories(BenchHeroCharacterPhysics PRIVATE ${TARN_ROOT}/Tests)
