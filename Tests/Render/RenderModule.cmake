# The render-module base and the render-state blocks.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Module/RenderModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Module/RenderStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Draw/ParticleBillboards.cpp
)
