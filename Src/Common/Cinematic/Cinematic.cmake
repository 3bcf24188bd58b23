# Cinematic blocks: the block bases that every action of a timeline derives
# from, and the cinematic they belong to (its scene, its users, its timeline).
target_sources(Cinematic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCinematic.cpp
)
