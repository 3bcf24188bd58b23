# The arena camera with its framing, the camera limit lines, the combat
# arena volumes, the top camera, and the cameras of older levels (the rail
# camera, the old arena camera and its lurk area).
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7ArenaCameraGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CameraArenaFraming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CameraArenaGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CameraLimitGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CameraRailGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CombatArenaGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntCameraTop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7LurkArenaCameraGo.cpp
)
