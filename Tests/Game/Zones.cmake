# Zones and probes in levels: the volume detector, the detection component,
# spatialised events, code sequences, configuration and command-line
# probes, edition notes and external value sets.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Zones/ConfigProbes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Zones/DetectComponent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Zones/Detector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Zones/EditionNote.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Zones/ExternalValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Zones/SpatializedEvents.cpp
)
