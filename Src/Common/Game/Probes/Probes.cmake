# Probes of how the program was configured or launched: an INI entry under
# the resource root and a command-line argument.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oConfigProbesGo.cpp
)
