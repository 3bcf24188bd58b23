# Game tests and the probes that hold them.
target_sources(Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGameProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameTest.cpp
)
