# The game's own cinematic blocks: the dialogue line and its retiming to
# the voices, the cinematic UI screen, the heroes' controller vibration,
# the camera control and the follow-camera values; the characters that act
# in cinematics (their mix-in, move-to and animation blocks), footsteps and
# the standing stone's state; the input control and cinematic skip.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7DialogLineCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7ShowWindowDescCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7VibrateControllerCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CameraControlCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7FollowCameraCineBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CinematicCharacter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityMoveToCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityAnimCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7MomentCineBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7InputControlCineBloc.cpp
)
