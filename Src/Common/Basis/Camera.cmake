# The camera model (matrices, projections, picking rays), the camera
# modifiers that change a camera in place, and the records that travel with
# cameras (clear and fog settings, the editor's camera memo).
target_sources(Basis PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oCamera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCameraModifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCameraSettings.cpp
)
