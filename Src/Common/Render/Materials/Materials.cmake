# Materials and their overrides, pixel formats, RGBA images with their gamma readers and processors, and the
# texture and cube-map resources.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oImageProcessor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMaterial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPixelFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTexture.cpp
)
