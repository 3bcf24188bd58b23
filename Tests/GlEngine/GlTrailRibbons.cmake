# Trail ribbons drawn through a view layer on Mesa from the game's resources:
# a blade and a mitred zigzag against their golden frame, and steady frames
# that allocate nothing.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlTrailRibbons.cpp
)
