# Draw primitives with their variant choice and batches, and the particle billboards.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDrawPrimitive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oParticleBillboards.cpp
)
