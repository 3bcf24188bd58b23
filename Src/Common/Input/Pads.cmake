# Pad states, drivers and creators, the virtual stick, and the driver over
# SDL's game controllers with its start-up hooks; the names and icon glyphs
# of pad inputs.
target_sources(Input PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oInputPad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oInputPadNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oInputPadSdl.cpp
)
