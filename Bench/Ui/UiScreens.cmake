# List lines stamped from one element description into a scroll panel,
# beside the same windows built by hand.
tarn_bench(BenchUiScreens SOURCES ${CMAKE_CURRENT_LIST_DIR}/UiScreensBench.cpp MODULES Ui)
