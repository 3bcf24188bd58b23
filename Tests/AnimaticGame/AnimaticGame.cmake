target_sources(TestAnimaticGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnimaticGameEnvironment.cpp
  ${TARN_ROOT}/Tests/Animatic/AnimaticTestTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimaticGeometryGoCpt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BasicAnimaticMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimaticWalkerFrames.cpp
)
