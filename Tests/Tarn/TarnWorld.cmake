# The world objects: checkpoints, saved positions, collectibles and their
# settings list, teleports and teleport doors, the standing stone, on the
# game scene.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/World/K7Checkpoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7SavedPosition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7Collectible.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7Teleports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7ArenaContent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7DolmarController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7CampArea.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7CampSign.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7TutorialTrigger.cpp
)
# The arena's checkpoint and Continue through the game harness, a test of its own.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/ArenaContinueRoad.cpp
)
# The hazards: geysers, wind zones, icicles, tents, crate stacks, canopy lights.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/World/K7Geyser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7WindZone.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7Icicle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7CrateStack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7RoadPosts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7Tent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7CanopyLight.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7QuarryHazards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7QuarrySounds.cpp
)
# The world's zones: the entity detector and activate-on-despawn, the dead zone.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/World/K7EntityDetector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7DeadZone.cpp
)
# The courtyard's lantern pursuer going down and coming back, on the cooked level.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/World/K7RoadPursuer.cpp
)
