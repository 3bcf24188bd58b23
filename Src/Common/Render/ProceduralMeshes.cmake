# Shapes computed at run time (rings, arcs, arrows, lines, ribbons, the
# line-of-sight fan) with their designer settings.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oProceduralMesh.cpp
)
