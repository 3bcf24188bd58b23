# The script component driven through a recording script engine.
target_sources(TestScriptGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ScriptGoCpt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptTestSupport.cpp
)
