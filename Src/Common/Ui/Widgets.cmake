# The drawn widgets: label, pictures and gauges.
target_sources(Ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oUIGauge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUILabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIPicture.cpp
)
