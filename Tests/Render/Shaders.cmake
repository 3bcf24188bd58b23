# Graphics ids, shader parameters and sets, the permutation word and the
# shader resources.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ShaderTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GraphicsId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShaderParam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShaderParamSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShaderCompileParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Shader.cpp
)
target_include_directories(TestRender PRIVATE ${CMAKE_CURRENT_LIST_DIR})
# zlib is the reference the ids are checked against; only the test uses it.
target_link_libraries(TestRender PRIVATE z)
