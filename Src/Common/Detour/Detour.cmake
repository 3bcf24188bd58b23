# Navigation of a scene: its navigation world and the scene context that holds it, and the area
# flags with their labels, colours and stored form.
target_sources(Detour PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDetourFlags.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDetourWorld.cpp
)
