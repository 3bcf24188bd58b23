# The characters that act in cinematics: the cinematic-character mix-in on a
# double of the hero controller, the move-to, animation, footstep and
# standing-stone blocks.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Cinematics/K7CineCharacter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cinematics/K7CineCharacterBlocs.cpp
)
# The input-control block and the cinematic skip.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Cinematics/K7InputControlCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cinematics/K7CinematicBadInput.cpp
)
