# Trails: the trail tank and its ribbon mesh, and the trail objects that age,
# feed and draw it.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oTrailGraphic3dObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTrailTank.cpp
)
