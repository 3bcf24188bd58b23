# The game-stream fixture folder Data/Streams/ is cooked at build time by
# TarnCook built together with the test level objects (the fixture levels
# hold them), exactly as the build cooks TarnResources/.
if(tarn_cook_tool_sources)
  add_executable(TarnCookEngineTests ${tarn_cook_tool_sources}
    ${CMAKE_CURRENT_LIST_DIR}/GameSceneTestObjects.cpp ${CMAKE_CURRENT_LIST_DIR}/GameCallTestObjects.cpp)
  tarn_link_modules(TarnCookEngineTests ${tarn_cook_tool_modules})
  find_package(PNG REQUIRED)
  target_link_libraries(TarnCookEngineTests PRIVATE PNG::PNG)
  target_include_directories(TarnCookEngineTests PRIVATE ${TARN_ROOT}/Tests)
  target_compile_options(TarnCookEngineTests PRIVATE -fno-exceptions)
  tarn_cook_folder(TestEngineCookStreams TarnCookEngineTests ${CMAKE_CURRENT_LIST_DIR}/Data/Streams)
  add_dependencies(TestEngine TestEngineCookStreams)
  # The cooked-path test cooks copies of the fixture folder with the tool.
  target_compile_definitions(TestEngine PRIVATE TARN_COOK_EXE="$<TARGET_FILE:TarnCookEngineTests>")
endif()
