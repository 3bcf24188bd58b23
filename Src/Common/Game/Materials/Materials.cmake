# Material editing in levels: the material definition with its typed
# parameters, and the edition list object.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oMaterialDef.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMaterialDefParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMaterialEditionListGo.cpp
)
