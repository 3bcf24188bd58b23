# Text layer: string view and owning string, terminated strings, Unicode conversions, typed
# formatting and scanning, and read limits. UTF8-CPP is header-only.
target_sources(Kernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oStr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSz.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUnicode.cpp
)
