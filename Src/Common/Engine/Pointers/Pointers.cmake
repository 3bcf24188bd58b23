# Game-object pointers and lists with their checks, delegates (designer-set calls of reflected
# methods) and the game-object graph of levels.
target_sources(Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGoDelegate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoGraph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoPtr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoPtrChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoPtrList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoPtrMetaClass.cpp
)
