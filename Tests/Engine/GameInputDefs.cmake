# The game's input definitions and their icon atlases, with pads over SDL virtual joysticks,
# and the key prompts that show them.
target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/App/GameInputDefs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/App/GameInputDisplay.cpp
)
