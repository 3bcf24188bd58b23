# The game save of a scene.
target_sources(Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGameSave.cpp
)
