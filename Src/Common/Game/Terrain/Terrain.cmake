# Height-map terrains: input layers and their samplers, selectors, layer
# effectors, limiter objects, the generator base, the render-tile
# generators (tiled base, height mesh, scattered geometry), the collision
# generators (height field, tiled meshes), grass (settings, fields, the
# tiled generator) and the terrain object.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oBasicHeightMapGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBasicHeightMapLimiterGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGrassField.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oHmGenerator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oHmGeneratorTiled.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oHmGrassTiledGenerator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oHmInputLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oHmLayerEffector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oHmPhysicGenerators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oHmSampling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oHmTileGenerators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oHmWriteTif.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTerrainDraw.cpp
)
# The immediate renderer's header and the resource headers do not mix.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/oTerrainDraw.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
