# Entities that find each other: node components, detector traversers and
# detectors; line of sight and its occluders.
target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Positioning/PositioningGpn.cpp
)
target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Positioning/PositioningTraversers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Positioning/PositioningDetector.cpp
)
target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Sight/SightPolygon.cpp
)
target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Sight/SightFrames.cpp
)
