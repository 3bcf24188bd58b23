# Graphics ids, shader parameters and sets, the permutation word and the
# shader resources.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ShaderTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Shaders/GraphicsId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Shaders/ShaderParam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Shaders/ShaderParamSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Shaders/ShaderCompileParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Shaders/Shader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Shaders/ShaderVariantLists.cpp
)
target_include_directories(TestRender PRIVATE ${CMAKE_CURRENT_LIST_DIR})
# zlib is the reference the ids are checked against; only the test uses it.
target_link_libraries(TestRender PRIVATE z)
