# The arena camera with its framing, the camera limit lines and the combat
# arena volumes.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7CameraArenaFraming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CameraArenaGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CameraLimitGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CombatArenaGo.cpp
)
