# Height-map terrains: layers, samplers, export, effectors, limiters and the
# terrain object with its generators, the render-tile generators, the
# collision generators in a Bullet world, grass.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HmInputLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HmWriteTif.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HmLayerEffector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BasicHeightMapLimiterGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BasicHeightMapGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HmTileGenerators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HmPhysicGenerators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GrassField.cpp
)
# A terrain of the tiled height mesh and scattered stones, drawn on Mesa.
target_sources(TestGame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TerrainFrames.cpp)
