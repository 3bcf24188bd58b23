target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FirstLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TitleScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GamePipelineScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GamePostChain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IntroVideo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7Game.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7GameInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7GameScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7GameSceneHeroes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7GameStartup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7GrassFieldGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7LightTypeMaterials.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7RenderPipeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7RenderSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TarnEnvironment.cpp
)
