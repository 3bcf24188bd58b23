# Animatics in levels and in code: the animatic geometry component of a level
# object and the basic animatic mesh with its settings.
target_sources(AnimaticGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oAnimaticGeometryGoCpt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBasicAnimaticMesh.cpp
)
