# The game's own level objects.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7GrassFieldGo.cpp
)
