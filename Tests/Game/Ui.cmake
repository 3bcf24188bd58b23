# The game's screen pieces: credits data, the element animation object and
# pad navigation.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Ui/DescribedLabelLanguage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ui/GameCredits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ui/NavigableZone.cpp
)
