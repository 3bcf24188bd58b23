# The arena camera, the camera limit lines and the combat arenas.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Cameras/K7ArenaCameraForms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cameras/K7ArenaCameraFraming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cameras/K7CameraObjects.cpp
)
