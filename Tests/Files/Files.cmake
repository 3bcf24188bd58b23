target_sources(TestFiles PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FilesOpen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilesWhole.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilesStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilesIni.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilesPreprocessor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FilesRobust.cpp
)
