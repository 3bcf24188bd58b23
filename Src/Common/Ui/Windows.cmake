# The window tree, desktops, layouters and window updaters, UI events and the
# window manager with its input injection.
target_sources(Ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oUILayouter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIWindowInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIWindowLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIWindowMgr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIWindowUpdater.cpp
)
