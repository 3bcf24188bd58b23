# The aggro context and the enemy controller type.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7Aggro.cpp
)
