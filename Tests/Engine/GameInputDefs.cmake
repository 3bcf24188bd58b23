# The game's input definitions and their icon atlases, with pads over SDL virtual joysticks.
target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/App/GameInputDefs.cpp
)
