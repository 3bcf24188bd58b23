target_sources(TestUi PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UiEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiWindowGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiLayouters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiInjection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiMouse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiWindowMgr.cpp
)
