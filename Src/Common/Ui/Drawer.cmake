# Drawing a desktop's window tree into a view: the drawer, the skin and the
# drawing helpers (deferred render window, highlight, 2D board).
target_sources(Ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oUIDrawer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIDrawHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUISkin.cpp
)
