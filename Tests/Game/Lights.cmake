# The light components and placed lights.
target_sources(TestGame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Lights.cpp)
target_sources(TestGame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SpotLightShadowMaskGo.cpp)
target_sources(TestGame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GoCptLensFlareRuntime.cpp)
# Culling by quad occluders.
target_sources(TestGame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/OcclusionSceneContext.cpp)
