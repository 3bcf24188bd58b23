# The flares placed on their own, and with the quad occluders through the
# first level's test pipeline on Mesa.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Flares/LensFlareObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Flares/FlareOcclusionFrames.cpp
)
