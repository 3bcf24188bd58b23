# Animation tracks and their key formats, animations, animation sets and
# bone controllers.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Animation/Animation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animation/AnimationTrack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animation/BoneCtrl.cpp
)
