# The game's screen pieces: credits data, the element animation object, pad
# navigation, the game button, its description and style, the style objects,
# the VFX window.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Ui/DescribedLabelLanguage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ui/GameButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ui/GameButtonDesc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ui/GameCredits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ui/NavigableZone.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ui/VfxWindow.cpp
)
