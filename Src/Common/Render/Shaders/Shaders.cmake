# Graphics ids, shader parameters and their sets, the permutation word, the shader and variant
# resources, shader cooking, and the node-graph model under shader graphs.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/o2dGraph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGraphicsId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShaderCompileParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShaderCooking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShaderParam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShaderParamSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShaderVariantLists.cpp
)
