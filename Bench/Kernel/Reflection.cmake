tarn_bench(BenchReflection SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReflectionLookup.cpp MODULES Reflection)
