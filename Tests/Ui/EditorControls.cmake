# The editor controls: edit box, slider and spinner, pop-up menus, drop-down
# list, scroll window, sizeable and splitter windows, open-close groups, the
# tree view, and their Mesa frame.
target_sources(TestUi PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UiDropDown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiEditorControlsFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiEditorDocksFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiOpenCloseWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiScrollWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiSlider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiSplitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiTreeView.cpp
)
