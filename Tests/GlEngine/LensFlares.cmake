# Lens flares drawn over a view layer on Mesa.
target_sources(TestGlEngine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/LensFlares.cpp)
