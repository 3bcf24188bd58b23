# Level cameras in their least form, the scene's camera context with its
# root modifier and final camera, the camera shake and the staging state.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oCameraGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCameraShake.cpp
)
