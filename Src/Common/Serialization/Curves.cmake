target_sources(Serialization PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oMathCurvesSerialize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMathCurvesMeta.cpp
)
