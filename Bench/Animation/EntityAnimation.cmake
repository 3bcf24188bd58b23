# Walker entities animated through their player, layer and animatics, beside
# the same blend nodes built and stepped directly.
tarn_bench(BenchEntityAnimation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EntityAnimation.cpp
  MODULES GameEntity)
