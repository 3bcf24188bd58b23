# The frustum and ramp test objects.
target_sources(TestEngine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Objects/MathTestGo.cpp)
# The recording renderer's header and the resource headers do not mix.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/Objects/MathTestGo.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
