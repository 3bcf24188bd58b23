# The game's own cinematic blocks: the cinematic UI screen, the heroes'
# controller vibration, the camera control and the follow-camera values.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7ShowWindowDescCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7VibrateControllerCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CameraControlCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7FollowCameraCineBlocs.cpp
)
