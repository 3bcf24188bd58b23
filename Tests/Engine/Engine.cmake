target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/App/EngineApplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/App/EngineConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/App/EngineGameState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/App/EngineMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/App/EngineMainStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineTestGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/App/EngineUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/App/AutoPopDescGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/App/GameLoadingScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/App/GameUiDesktop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/App/WindowDescHolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Objects/GoCategory.cpp
)
