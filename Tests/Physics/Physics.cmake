target_sources(TestPhysics PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicUserFlagsMgr.cpp
)
