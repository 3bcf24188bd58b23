# A tiny test-support library holding a hook that nothing refers to by name;
# linked whole-archive like the engine modules.
add_library(RuntimeTestSupport STATIC
  ${CMAKE_CURRENT_LIST_DIR}/RuntimeSupportHook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RuntimeSupportLog.cpp)
target_include_directories(RuntimeTestSupport PRIVATE ${TARN_ROOT}/Src/Common)
target_link_libraries(TestKernel PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,RuntimeTestSupport>")

target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/RuntimeHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/RuntimeStartupOrder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/RuntimeStateObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/RuntimeSync.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/RuntimeThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/RuntimeTime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/RuntimeWaitingTicket.cpp
)
