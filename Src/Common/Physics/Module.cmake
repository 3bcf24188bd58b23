# The physics module and the per-scene physics context.
target_sources(Physics PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oPhysicSceneContext.cpp
)
