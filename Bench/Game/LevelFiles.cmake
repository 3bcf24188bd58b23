# Building levels from game streams beside parsing their text files, and
# firing game-call signals.
tarn_bench(BenchLevelFiles
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LevelFilesBench.cpp
  MODULES Engine)
