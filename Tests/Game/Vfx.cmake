# Composite visual effects in levels: scheduled effects, their pools and
# timeline blocks, the effect objects, the particle component and holder.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Vfx/ScheduledVfx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Vfx/VfxLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Vfx/VfxObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Vfx/VfxSound.cpp
)
