# The designers' colour widgets: the modal colour pick window with its
# swatches, and the colour control that opens it.
target_sources(Ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oUIColorCtrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIColorPickWindow.cpp
)
