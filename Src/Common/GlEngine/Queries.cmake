# Occlusion queries and GPU timers of the GL render module.
target_sources(GlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGlQueries.cpp
)
