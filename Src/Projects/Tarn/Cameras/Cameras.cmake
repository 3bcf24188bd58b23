# The arena camera and the camera limits.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7Cameras.cpp
)
