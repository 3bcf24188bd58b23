# The watermark, cheats and build-label switches of "EngineSettingsInternal.ini".
target_sources(Engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oInternalEngineSettings.cpp)
