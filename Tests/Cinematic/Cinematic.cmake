target_sources(TestCinematic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CinematicEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cinematic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CinematicPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Ease.cpp
)
