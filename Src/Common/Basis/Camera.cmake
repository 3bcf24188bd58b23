# The camera model (matrices, projections, picking rays) and the camera
# modifiers that change a camera in place.
target_sources(Basis PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oCamera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCameraModifier.cpp
)
