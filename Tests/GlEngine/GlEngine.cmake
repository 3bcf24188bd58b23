# The OpenGL engine and its render window over the headless shell.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlEngineWindow.cpp
)
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlEngineFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenDevices.cpp
)
