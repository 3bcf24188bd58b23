# The game's screen pieces: credits data and the element animation object.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Ui/DescribedLabelLanguage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ui/GameCredits.cpp
)
