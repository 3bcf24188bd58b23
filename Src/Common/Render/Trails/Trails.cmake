# Trails: the trail tank and its ribbon mesh, the trail objects that age, feed
# and draw it, the emitter and effector bases with the stick and point emitters,
# and the trail effect that drives them.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oTrailBases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTrailEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTrailGraphic3dObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTrailTank.cpp
)
