# Scripted level objects: the script component that runs a script file on
# its object, and global scripts with the calls that reach them.
target_sources(ScriptGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGlobalScriptGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oScriptGoCpt.cpp
)
