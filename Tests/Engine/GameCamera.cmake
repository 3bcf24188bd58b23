# The game's camera helpers and script input queries.
target_sources(TestEngine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/App/GameCamera.cpp)
