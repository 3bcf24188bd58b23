# The game streamer over its fixture folder Data/Streamer/Resources/, cooked
# at build time like the game-stream fixture (GameStreams.cmake).
target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Scene/GameStreamer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Saves/StateStores.cpp
)
if(tarn_cook_tool_sources)
  tarn_cook_folder(TestEngineCookStreamer TarnCookEngineTests ${CMAKE_CURRENT_LIST_DIR}/Data/Streamer/Resources)
  add_dependencies(TestEngine TestEngineCookStreamer)
endif()
