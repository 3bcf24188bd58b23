# The script context: the interface of a script engine, shipped without one.
target_sources(Script PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oScriptContext.cpp
)
