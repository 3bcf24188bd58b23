target_sources(TestBasis PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BasisEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameAtom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameReportVocabulary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameFlagsMgr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DebugDrawFlagsMgr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Messenger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FlagsMgr.cpp
)
