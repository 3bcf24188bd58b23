# Light components of every kind, the placed light objects and the least
# lens-flare runtime they carry.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGoCptLensFlareRuntime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoCptLight.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLightGo.cpp
)
# The spot-light shadow mask that follows the level cameras.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oShadowMaskDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSpotLightShadowMaskGo.cpp
)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/oShadowMaskDraw.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
