# Game objects, their components and categories, immaterial objects, the localized-sentence
# component, the screen description root and the level objects that check the math library by eye.
target_sources(Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/o2dWindowDescGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameObjectDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameObjectNameIndex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameObjectScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameObjectScript.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameObjectSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoCategory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoComponent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oImmaterialGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLocalSentenceGoCpt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMathTestGo.cpp
)
# The immediate renderer's header and the resource headers do not mix.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/oGameObjectDraw.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/oMathTestGo.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
