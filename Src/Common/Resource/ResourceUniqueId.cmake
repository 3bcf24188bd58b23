# References with a unique id.
target_sources(Resource PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oResourceUniqueId.cpp)
