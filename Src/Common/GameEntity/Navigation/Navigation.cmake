# Entities that change the navigation meshes: the area mark that follows its
# entity and switches with a value, and the off-mesh links made per mesh.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntDetourNavigation.cpp
)
