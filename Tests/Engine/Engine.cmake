target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EngineApplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineGameState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineMainStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineTestGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GoCategory.cpp
)
