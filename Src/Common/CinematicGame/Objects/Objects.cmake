# Cinematic blocks that move the level: object moves between markers and
# look-ats, track animations, animated-mesh poses, show/hide and bool value
# sets, and bone attachments for a span.
target_sources(CinematicGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oObjectMoveCineBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAnimatedMeshCineBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShowHideCineBlocs.cpp
)
