# (After Tarn.cmake in the glob order: the other unity batches keep their sources.)
# The character layer: physics with its sweep mover, the ground components,
# surface effects, the game's physics vocabulary and the move-to steering,
# on small Bullet worlds.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Character/K7EntityCpntPhysic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Character/K7CharacterSweep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Character/K7PhysicsUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Character/K7CharacterGround.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Character/K7CharacterStoredForms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Character/K7SurfaceFXs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Character/K7MoveToSteering.cpp
)
