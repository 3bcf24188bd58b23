# Animation tracks in plain and quantized key formats, animations and
# animation sets, the procedural bone controllers, and the node trees that
# evaluate, play and blend animations into poses; the animated graphic
# object that poses skinned geometry every frame.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oAnimGraphic3dObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAnimBlendNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAnimLerpNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAnimNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAnimQuadDirBlendNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAnimationTrack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAnimSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBoneCtrl.cpp
)
