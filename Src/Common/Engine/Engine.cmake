# The engine singleton (frame pacing, main step, module start and stop, the
# engine configuration file), the engine application, the game and its
# state stack.
target_sources(Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEngineApplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEngineMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEngineUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoCategory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oIEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDelayedGameCall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameCall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameStreamer.cpp
)
