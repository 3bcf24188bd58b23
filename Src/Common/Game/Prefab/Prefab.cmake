# The prefab object: another level file placed inside the scene as a group.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oMultiGameObject.cpp
)
