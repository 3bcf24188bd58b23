# Cinematic blocks that draw on the screen: black bars, full-screen picture
# fades, and 2D text and picture windows.
target_sources(CinematicGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oCineScreenLayers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBlackBarsCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPictureCineBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/o2dElementCineBlocs.cpp
)
