# The pipeline setting of the shadow filtering level.
target_sources(TestRender PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Pipeline/ShadowRenderSettings.cpp)
