# Light components of every kind, the placed light objects and the least
# lens-flare runtime they carry.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGoCptLensFlareRuntime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoCptLight.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLightGo.cpp
)
