# Cinematics in levels: the cinematic level object with its component and
# saved state, and the blocks that act on level objects (the cine controller,
# named events, game calls, method calls).
target_sources(CinematicGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oCinematicGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCineGoBlocs.cpp
)
