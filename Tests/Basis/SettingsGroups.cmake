# Settings records, runtimes, runtime pools and settings groups.
target_sources(TestBasis PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SettingsGroups.cpp
)
