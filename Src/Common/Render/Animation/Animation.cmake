# Animation tracks in plain and quantized key formats, animations and
# animation sets, and the procedural bone controllers.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAnimationTrack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAnimSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBoneCtrl.cpp
)
