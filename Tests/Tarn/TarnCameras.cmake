# The arena camera, the camera limit lines and the combat arenas; the top
# camera and the cameras of older levels.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Cameras/K7ArenaCameraForms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cameras/K7ArenaCameraFraming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cameras/K7CameraObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cameras/K7OldArenaCamera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cameras/K7RailCamera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cameras/K7TopCamera.cpp
)
