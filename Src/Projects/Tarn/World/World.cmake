# The world objects: checkpoints, collectibles, saved positions, teleports and doors; quests, camps, the stone, objectives, the geyser's marker.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7WorldObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7Geyser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntWindController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntCheckpoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntSavedPosition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CollectibleSettingsListGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntCollectible.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntEntityTeleport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntTeleportPlayersToGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntSimpleTeleportDoorController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntDolmarController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7MovingBoard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntPlatformController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntMetallicMovableController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntCraneController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CampScoringCategory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CampAreaGoState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CampAreaGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntCampSignController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntCampValueIncrement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntTutorialTrigger.cpp
)
