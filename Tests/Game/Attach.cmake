# Objects that follow: the follow-path component, the local-transform frame
# and bone attachment on the walker.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Attach/BoneAttach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Attach/FollowPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Attach/LocalTransform.cpp
)
