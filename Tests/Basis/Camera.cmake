# The camera, the records that travel with it and the camera modifiers.
target_sources(TestBasis PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Camera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CameraModifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CameraSettings.cpp
)
