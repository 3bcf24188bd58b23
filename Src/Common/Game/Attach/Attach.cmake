# Objects that follow others: the local-transform frame, bone following and
# bone attachment, and the follow-path component.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oAttachDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBoneAttach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoCptFollowPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLocalTransformGo.cpp
)
# The immediate renderer's header and the resource headers do not mix.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/oAttachDraw.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
