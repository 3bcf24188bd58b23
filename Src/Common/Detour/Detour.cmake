# The navigation world and the scene context that holds it.
target_sources(Detour PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDetourWorld.cpp
)
