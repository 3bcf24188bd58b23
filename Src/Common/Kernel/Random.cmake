# The C library generator behind a hook.
target_sources(Kernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oRandom.cpp
)
