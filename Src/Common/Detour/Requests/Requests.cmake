# Path requests and their profiles.
target_sources(Detour PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDetourRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDetourPathFollow.cpp
)
