# The world objects the game scene knows: checkpoints, quests, camps, the stone, objectives, the geyser's marker.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7WorldObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7Geyser.cpp
)
