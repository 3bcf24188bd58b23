target_sources(TestAudioRuntime PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntime3d.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeBank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeBankCook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeDecode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeDsp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeGroups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeMixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeNotices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeRealTime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeShippedBanks.cpp
)
# Replaces the global allocation operators: kept out of the unity batches.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeRealTime.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
