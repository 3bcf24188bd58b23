# The game object and its start-up hooks, the build variant and languages, the game's common
# names and texts, its input definitions, the root and play states, the credits roll, the menu states, the options
# menu and the settings profile.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7Common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CommonGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7Game.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7GameCreditsGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7GameInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7GameOptionsMenuGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7GameStartup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7PlayGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7RootGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7RootSettingGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7SettingsProfile.cpp
)
