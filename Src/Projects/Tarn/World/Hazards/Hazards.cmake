# The hazards that hit back or break: icicles, enemy tents, crate stacks; the canopy light.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntIcicleController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntCrateStack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntTentController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntCanopyLight.cpp
)
