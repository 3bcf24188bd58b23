target_sources(Files PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oFileOpen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oIni.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oConfigFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSourcePreprocessor.cpp
)
