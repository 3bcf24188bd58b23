target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EngineMainStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineTestSupport.cpp
)
