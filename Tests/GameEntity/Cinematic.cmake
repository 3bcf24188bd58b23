# Cinematics played by entities and their blocks.
target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Cinematic/CinematicEntity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cinematic/CinematicShadowFrames.cpp
)
