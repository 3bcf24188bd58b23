# (After Tarn.cmake in the glob order.) The pursuer's lantern and health
# widget in the first play level, through the game harness.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/RoadPursuerGauge.cpp
)
