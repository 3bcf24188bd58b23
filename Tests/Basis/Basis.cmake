target_sources(TestBasis PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BasisEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BasisAtoms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BasisVocabulary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BasisDebugDrawFlags.cpp
)
