# TarnCook removing the files it wrote for sources that are gone (the tool's
# path comes from MeshRecipes.cmake).
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CookOutputs.cpp
)
