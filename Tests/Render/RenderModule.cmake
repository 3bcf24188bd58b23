# The render-module base and the render-state blocks.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RenderModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParticleBillboards.cpp
)
