# One scene frame of 1,000 running timers and 1,000 every-frame relays whose
# signals queue one call each, beside a plain loop over floats and records.
tarn_bench(BenchLevelLogic SOURCES ${CMAKE_CURRENT_LIST_DIR}/LevelLogicBench.cpp MODULES Game)
