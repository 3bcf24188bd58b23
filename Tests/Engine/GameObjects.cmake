target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GameObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameObjectInScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameObjectTestTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GoComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GoPtr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalSentenceGoCpt.cpp
)
