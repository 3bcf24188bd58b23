# The game's screen pieces: the element animation level object and the
# credits data; pad navigation and its descriptions; the game button, its
# description and style, the style objects, and the VFX window.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/o2dElementAnimGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameCredits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIGameButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIGameButtonDesc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUINavigable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUINavigableDesc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIStyleGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIVfxWindow.cpp
)
