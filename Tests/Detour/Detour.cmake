target_sources(TestDetour PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DetourEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetourFlagsAndConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetourTiledMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetourStoredForms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetourWorld.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetourRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetourPathFollow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetourMarks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetourLinks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetourLevelObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetourBuilders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetourGraph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetourDebugDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NavDebugFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetourUntiled.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DetourTesters.cpp
)
