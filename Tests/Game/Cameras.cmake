# The camera shake, the staging state and the camera context's final camera.
target_sources(TestGame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CameraShake.cpp)
# The camera context's cuts and blends, level cameras, staging volumes and the shakes.
target_sources(TestGame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CameraContext.cpp)
# An animation dictionary over the shipped, cooked walker set.
target_sources(TestGame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/AnimDictionnary.cpp)
