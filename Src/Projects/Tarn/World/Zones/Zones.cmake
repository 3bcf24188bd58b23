# Zones of the world: the entity detector and its activate-on-despawn
# companion, the dead zone.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntEntityDetector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntActivateOnDespawn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntDeadZone.cpp
)
