# Program entry, the application shell over SDL2 (window, GL context, events), platform services,
# paths, languages and typography. Nothing here draws: OpenGL is linked by the modules that do.
find_package(SDL2 REQUIRED)
find_package(PNG REQUIRED)
target_link_libraries(Kernel PUBLIC SDL2::SDL2 ${CMAKE_DL_LIBS})
target_link_libraries(Kernel PRIVATE PNG::PNG)
target_sources(Kernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oApplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLanguage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMac.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMacWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPlatform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTypography.cpp
)
