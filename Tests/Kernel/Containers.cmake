target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Containers/ContainersAlloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Containers/ContainersVector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Containers/ContainersSignal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Containers/ContainersRefCount.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Containers/ContainersList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Containers/ContainersTree.cpp
)
