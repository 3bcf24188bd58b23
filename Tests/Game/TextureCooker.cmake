# TarnCook on PNG textures through the image processors their settings list,
# and the shipped shaders' variant lists.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TextureCooker.cpp
)
