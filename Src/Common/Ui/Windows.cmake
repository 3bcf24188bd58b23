# The window tree, desktops and the window manager with its input injection.
target_sources(Ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oUIWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIWindowMgr.cpp
)
