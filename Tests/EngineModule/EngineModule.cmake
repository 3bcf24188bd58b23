target_sources(TestEngineModule PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EngineModuleList.cpp
)
