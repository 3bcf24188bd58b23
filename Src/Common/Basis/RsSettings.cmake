# Settings records, their runtimes and runtime pools, and settings groups.
target_sources(Basis PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oRsSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSettingsGroup.cpp
)
