# Entities that change the navigation meshes.
target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Navigation/NavigationCpnts.cpp
)
