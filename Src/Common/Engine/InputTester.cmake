# The game test that reads the input module's key states.
target_sources(Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oInputTesterGameTest.cpp
)
