# Graphics ids, shader parameters and their sets, the permutation word, and
# the shader and variant resources (with the least texture resources).
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGraphicsId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShaderCompileParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShaderCooking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShaderParam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShaderParamSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTexture.cpp
)
