# The retiming of a 300-block cinematic to its 100 voice lines, beside a
# plain loop shifting the same starts (reported only).
tarn_bench(BenchDialogRetime SOURCES ${CMAKE_CURRENT_LIST_DIR}/DialogRetimeBench.cpp MODULES Tarn)
