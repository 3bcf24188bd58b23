# The six area flags: the stored flag set, their labels, colours and presets.
target_sources(Detour PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDetourFlags.cpp
)
