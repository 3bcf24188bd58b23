# The game-object graph of levels.
target_sources(Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGoGraph.cpp
)
