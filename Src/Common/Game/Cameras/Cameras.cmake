# Level cameras, the scene's camera context that cuts or blends between them,
# camera staging volumes, the camera shakes, and the curve objects that
# rails and camera shots follow.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oCameraGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCameraSceneContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCameraShake.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCameraShakeGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCameraStagingGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCurve3dGo.cpp
)
