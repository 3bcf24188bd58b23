# Entities with a camera role.
target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Cameras/CameraCpnts.cpp
)
