target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Objects/GameObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Objects/GameObjectInScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameObjectTestTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Objects/GoComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pointers/GoPtr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Objects/LocalSentenceGoCpt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Objects/WindowDescGo.cpp
)
