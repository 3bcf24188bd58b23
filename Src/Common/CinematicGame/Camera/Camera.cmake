# Cinematic camera blocks: the camera root and light activation, the point
# and track camera animations with the fog modifier, and the field-of-view,
# noise and shake blocks.
target_sources(CinematicGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oCamRootCineBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFogCameraModifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCamAnimPointsCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCamAnimCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCamEffectCineBlocs.cpp
)
