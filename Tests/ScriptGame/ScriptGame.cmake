# The script component, global scripts and their calls, driven through a
# recording script engine, and the authored scripted level.
target_sources(TestScriptGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlobalScriptGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelCuts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptGoCpt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptsLevel.cpp
)
