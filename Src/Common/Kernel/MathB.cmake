target_sources(Kernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oMath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oChecksum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oHashId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUnit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUniqueId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSharedString.cpp
)
