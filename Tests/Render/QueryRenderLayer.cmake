# The occlusion-query render layer on a recording module.
target_sources(TestRender PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Pipeline/QueryRenderLayer.cpp)
