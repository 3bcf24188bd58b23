# The look of an entity: the 3D graphic-object component.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpnt3dGraphicObject.cpp
)
# Presentation driven by sibling values: scale.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntEntityScaleModifier.cpp
)
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntRenderSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntShaderParam.cpp
)
# Render-side components tied to the entity's position.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntGrassField.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntReflectionProbe.cpp
)
# Effects, lights and the widgets and cameras of entities.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntFx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntLights.cpp
)
