# The character layer heroes share with enemies and world characters: the
# locomotion and its stick steering,
# character physics with its sweep mover, the ground calculator and
# stick-to-ground, the surface effects, the move-to steering.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntCharacterMove.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntGround.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntPhysic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntPhysicSweep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntSurfaceFXs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntMoveToSteering.cpp
)
