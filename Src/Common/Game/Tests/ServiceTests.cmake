# Test level objects that show a service at work: the positioning-node
# finder and steering tests, geometry intersections and 3D lines, the audio
# listener, localization and reader tests. Built alone: the immediate
# renderer's declarations do not mix with a unity batch's resource headers.
set(_tarn_service_tests
  ${CMAKE_CURRENT_LIST_DIR}/oGeometryTestGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGpnTestGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oServiceTestGo.cpp
)
target_sources(Game PRIVATE ${_tarn_service_tests})
set_source_files_properties(${_tarn_service_tests} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
