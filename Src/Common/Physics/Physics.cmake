# Engine-neutral physics: collision flags, filters and presets, the physics
# object and world interfaces, the manager of the physics user flags.
target_sources(Physics PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oPhysicFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPhysicObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPhysicUserFlagsMgr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPhysicWorld.cpp
)
