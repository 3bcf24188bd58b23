# Zones in levels: the detection component and spatialised events (the
# volume detector itself lives with the placed objects).
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGoCptDetect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSpatializedEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oZonesDraw.cpp
)
# The immediate renderer's header and the resource headers do not mix.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/oZonesDraw.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
