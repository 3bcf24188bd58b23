# The cinematic player's frame over many small cinematics and one large one,
# beside a flat loop over the same blocks; the fast-forward of a large one.
tarn_bench(BenchCinematicPlayer SOURCES ${CMAKE_CURRENT_LIST_DIR}/CinematicPlayerBench.cpp MODULES Cinematic)
