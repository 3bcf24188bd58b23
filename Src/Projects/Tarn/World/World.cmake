# The world objects the game scene knows: checkpoints, quests, camps, the stone, objectives.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7WorldObjects.cpp
)
