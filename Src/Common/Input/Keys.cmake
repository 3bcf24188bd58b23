# The key table: labels, short labels, identifiers and platform codes of the
# 263 bindable inputs; modifier flags and key event kinds.
target_sources(Input PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oInputKey.cpp
)
