# The scene graph: nodes, 3D objects, the render cache, graphic objects, the effect objects'
# scene-graph side, the render cullers, lights with their forward selection and deferred light type
# materials, and lens flares.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/o3dGraphNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/o3dObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEffect3dObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGraphic3dObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLensFlare.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLensFlareElements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLight.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLightTypeMaterial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLightsParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderCuller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSceneGraph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oWorldLocator.cpp
)
