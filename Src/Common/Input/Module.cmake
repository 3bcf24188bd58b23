# The input module: key states refreshed once per frame, mouse, typed text,
# the first pad, and the key and axis actions evaluated against them.
target_sources(Input PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oInputModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oInputKeyAction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oInputPlatform.cpp
)
