target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FirstLevel.cpp
)
target_link_libraries(TestGame PRIVATE png)
