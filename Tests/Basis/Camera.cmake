# The camera's left direction and the camera modifiers.
target_sources(TestBasis PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CameraModifier.cpp)
