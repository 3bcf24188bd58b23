# Cinematics: the block bases that every action of a timeline derives from,
# the cinematic that owns them (its context, its saved form) with its player,
# the ease curves, the float-ramp blocks and the blocks that act on time.
target_sources(Cinematic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCinematic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCinematicPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFloatRampCineBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTimeControlBlocs.cpp
)
