# The engine singleton (frame pacing, main step, module start and stop, the engine configuration
# file), the engine application and its driver, the game with its state stack, internal settings,
# local user profiles, the editor's memo, the game's camera helpers and script input queries, and the
# game's input definitions with their icon atlases and the key prompts that show them.
target_sources(Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oAutoPopDescGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAutoPopGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAutoPopPictureGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEditorMemo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEngineApplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEngineMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEngineUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameLoadingScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameCamera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameInputDef.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameInputDisplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameUiDesktop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oIEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oInternalEngineSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLocalGameInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oWindowDescHolder.cpp
)
