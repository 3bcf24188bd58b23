# The heroes' place searches (around the partner, at the view's edge) on
# the sandbox's test mesh, beside Detour's own calls in a plain loop.
tarn_bench(BenchHeroNavQueries SOURCES ${CMAKE_CURRENT_LIST_DIR}/HeroNavQueries.cpp MODULES Tarn Detour)
target_include_directories(BenchHeroNavQueries PRIVATE ${TARN_ROOT}/Tests/Tarn)
