# The engine-module base and the global module list.
target_sources(EngineModule PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oIEngineModule.cpp
)
