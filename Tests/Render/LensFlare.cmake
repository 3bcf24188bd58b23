# Lens flares on the render side.
target_sources(TestRender PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Scene/LensFlare.cpp)
target_sources(TestRender PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Scene/LensFlareElements.cpp)
