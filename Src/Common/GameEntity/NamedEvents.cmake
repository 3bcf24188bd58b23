# Named events and their sender and listener components.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEntityNamedEvent.cpp
)
