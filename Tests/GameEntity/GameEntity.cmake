target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Entity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntityCpnt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntityDefinitions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntityModifiers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntitySceneContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntitySpawnerGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntityStoredForms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntityTestTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntityValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GpnSceneContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelCuts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhaseTraceTypes.cpp
)
