target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpnt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntPicker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityDefinitions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityModifiers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntitySceneContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntitySpawnerGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntitySpawnerGoDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityValueUnion.cpp
)
# The immediate renderer's header and the resource headers do not mix.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/oEntitySpawnerGoDraw.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
