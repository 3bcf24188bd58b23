# Static mesh objects under placed lights, drawn on Mesa through the deferred path.
target_sources(TestGame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/StaticMeshFrames.cpp)
target_link_libraries(TestGame PRIVATE png)
