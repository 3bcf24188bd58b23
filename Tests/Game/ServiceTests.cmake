# The test level objects that show a service at work: finders, steering,
# geometry intersections, 3D lines, listener, localization and reader tests.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ServiceTestGos.cpp
)
