# The game save of a scene, its atomic writes and its refusals.
target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Saves/GameSave.cpp
)
