# The body of an entity: collision volumes, their push-out, detector, ray
# cut and follow linker; point-mass and rigid-body motion.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntBasicDynamic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntCollisionVolume.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntCollisionVolumeDetector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntCollisionVolumeExtraction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntCollisionVolumeFollowLinker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntPhysicVolume.cpp
)
