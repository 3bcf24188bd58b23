target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ContainersAlloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContainersVector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContainersSignal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContainersRefCount.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContainersList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContainersTree.cpp
)
