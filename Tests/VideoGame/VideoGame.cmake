target_sources(TestVideoGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VideoCook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoTestGo.cpp
)
