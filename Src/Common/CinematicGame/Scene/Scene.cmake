# Cinematic blocks that set the scene: particle effects and sounds at the
# cinematic's origin, render-settings blends, lights hidden and physics
# paused for a span, and the pad's vibration along a curve.
target_sources(CinematicGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oSceneEffectCineBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderSettingsCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSceneHoldCineBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPadVibrationCineBloc.cpp
)
