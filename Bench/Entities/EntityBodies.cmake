# Entity bodies pushed out of level collision by their extraction and
# detector passes, beside the same ghosts pushed out directly from their
# Bullet manifolds.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
tarn_bench(BenchEntityBodies
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EntityBodies.cpp
  MODULES GameEntity
  LIBS PkgConfig::BULLET)
