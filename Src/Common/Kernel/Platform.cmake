# Program entry, the application shell over SDL2 and OpenGL, platform
# services, paths, languages and typography.
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(PNG REQUIRED)
target_link_libraries(Kernel PUBLIC SDL2::SDL2 OpenGL::GL PNG::PNG ${CMAKE_DL_LIBS})
target_sources(Kernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oApplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEngineShell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLanguage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMac.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMacWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPlatform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderWindowShell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTypography.cpp
)
