# Screen-wide text lines in a corner (build id, frame rate).
target_sources(Ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/o2dWatermark.cpp
)
