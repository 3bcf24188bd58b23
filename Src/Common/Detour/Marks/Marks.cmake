# Area marks: the mark record, the level component that places one and the
# basic level object with its script calls and saved state.
target_sources(Detour PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDetourAreaMark.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDetourAreaMarkGo.cpp
)
