# Animation tracks and their key formats, animations, animation sets, bone
# controllers, the animation node trees and the animated graphic object.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Animation/AnimGraphic3dObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animation/AnimBlendNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animation/AnimNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animation/AnimQuadDirBlendNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animation/Animation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animation/AnimationTrack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animation/BoneCtrl.cpp
)
