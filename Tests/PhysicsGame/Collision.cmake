# The collision fixture folder Data/Collision/ is cooked at build time by
# TarnCook, as the build cooks TarnResources/; the cook tests also run the
# tool itself on sources that must fail.
target_sources(TestPhysicsGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CollisionMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CollisionMeshCook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CourtyardCollision.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MergeMeshCook.cpp
)
tarn_cook_folder(TestPhysicsGameCookCollision TarnCook ${CMAKE_CURRENT_LIST_DIR}/Data/Collision)
add_dependencies(TestPhysicsGame TestPhysicsGameCookCollision TarnCookResources)
target_compile_definitions(TestPhysicsGame PRIVATE TARN_COOK_EXE="$<TARGET_FILE:TarnCook>")
