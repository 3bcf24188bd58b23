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
  set(engine_streams_root ${CMAKE_CURRENT_LIST_DIR}/Data/Streams)
  file(GLOB_RECURSE engine_streams_sources CONFIGURE_DEPENDS ${engine_streams_root}/*)
  list(FILTER engine_streams_sources EXCLUDE REGEX "/_Cooking/|/_Temp/")
  set(engine_streams_stamp ${CMAKE_CURRENT_BINARY_DIR}/EngineStreams.cooked)
  add_custom_command(OUTPUT ${engine_streams_stamp}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:TarnCookEngineTests> ${engine_streams_root}/
    COMMAND ${CMAKE_COMMAND} -E touch ${engine_streams_stamp}
    DEPENDS TarnCookEngineTests ${engine_streams_sources}
    COMMENT "Cooking the game-stream fixtures"
    VERBATIM)
  add_custom_target(TestEngineCookStreams DEPENDS ${engine_streams_stamp})
  add_dependencies(TestEngine TestEngineCookStreams)
endif()
