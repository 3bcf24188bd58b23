target_sources(TestInput PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/InputSteadyFrames.cpp
)
