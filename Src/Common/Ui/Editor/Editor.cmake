# The editor controls: edit box, slider and spinner, scroll window, pop-up
# menus, drop-down list, sizeable and splitter windows, open-close groups
# and the tree view.
target_sources(Ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oUIDropDown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIOpenCloseWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIScrollWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUISlider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUISplitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUITextSelection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUITreeView.cpp
)
