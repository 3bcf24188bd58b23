# Debug windows: the input-pad test window.
target_sources(Ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oUiInputPadTestWindow.cpp
)
