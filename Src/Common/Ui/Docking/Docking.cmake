# Docks of editor panels: tab strips, floating docks in their own windows,
# panel types and saved layouts.
target_sources(Ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oUIDockTabWindow.cpp
)
