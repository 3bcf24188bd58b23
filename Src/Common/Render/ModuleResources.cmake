# The render module's shared resources: the font resource and the particle billboards.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oParticleBillboards.cpp
)
