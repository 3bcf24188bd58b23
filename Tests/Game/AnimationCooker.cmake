# TarnCook on animation and animation-set sources, and the shipped walker
# cycles read back from the cooked tree (the cooker's path comes with the
# recipe tests).
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnimationCooker.cpp
)
