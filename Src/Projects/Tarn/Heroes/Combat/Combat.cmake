# Hits given and taken by the game's characters: the damage record and its
# elements, the attack damage component, the game hittable and the heroes'
# health status.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7Damage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntDamage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntHealthStatus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntHittable.cpp
)
