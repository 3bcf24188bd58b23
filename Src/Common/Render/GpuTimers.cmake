# The tree of GPU timers the render module measures.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGpuTimer.cpp
)
