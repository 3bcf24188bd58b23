target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Platform/PlatformLanguage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Platform/PlatformPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Platform/PlatformServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Platform/PlatformShell.cpp
)
# The game program itself, headless: frame loop, quit through the engine, -crash.
if(TARGET TarnGame)
  add_test(NAME PlatformTarnGame COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/PlatformTarnGame.sh $<TARGET_FILE:TarnGame>)
  set_tests_properties(PlatformTarnGame PROPERTIES
    ENVIRONMENT "${TARN_TEST_ENV}"
    TIMEOUT 120)
endif()
