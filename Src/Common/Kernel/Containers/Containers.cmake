# Memory allocation with its hooks and statistics, vectors, maps, lists, trees, bit vectors and
# fields, storage, iteration helpers, native unions and reference counts.
target_sources(Kernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oAlloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAllocHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBitVector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMemoryStats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRBTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oStorage.cpp
)
