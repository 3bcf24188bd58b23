target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StringsView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringsString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringsSz.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringsUnicode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringsFormat.cpp)
