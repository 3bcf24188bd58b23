# The dog companion: its stored settings and its states on a game scene.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7DogStoredForms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7Dog.cpp
)
