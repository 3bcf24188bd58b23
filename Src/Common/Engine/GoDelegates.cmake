# Delegates: designer-set calls of reflected methods of level objects.
target_sources(Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGoDelegate.cpp
)
