# Entity widgets on the game UI.
target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Ui/UiWidgets.cpp
)
