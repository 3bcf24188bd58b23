target_sources(Basis PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGameAtom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameReportVocabulary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameFlagsMgr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDebugDrawFlagsMgr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMessenger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFlagsMgr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oWeatherSceneContext.cpp
)
