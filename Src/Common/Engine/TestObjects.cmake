# Level objects that check the math library by eye: the frustum and ramp tests.
target_sources(Engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oMathTestGo.cpp)
# The immediate renderer's header and the resource headers do not mix.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/oMathTestGo.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
