target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlatformPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformShell.cpp
)
