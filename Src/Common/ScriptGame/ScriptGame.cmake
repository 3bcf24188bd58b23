# Scripted level objects: the script component that runs a script file on
# its object.
target_sources(ScriptGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oScriptGoCpt.cpp
)
