# The debug-draw module: timed spheres and the 2D overlay signal.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Module/ImRenderModule.cpp
)
