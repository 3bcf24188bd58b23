# The game's screen pieces: the element animation level object and the
# credits data.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/o2dElementAnimGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameCredits.cpp
)
