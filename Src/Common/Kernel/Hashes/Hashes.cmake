# Checksums and digests, hash ids, unique ids and shared (interned) strings.
target_sources(Kernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oChecksum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oHashId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSharedString.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUniqueId.cpp
)
