target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Strings/StringsView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Strings/StringsString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Strings/StringsSz.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Strings/StringsUnicode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Strings/StringsFormat.cpp)
