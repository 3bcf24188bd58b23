# The game save of a scene and object state save: records and buffers, state stores, mono-state
# entries, multi-state apply objects and progress calls.
target_sources(Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGameSave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMonoStateSave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMultiStateApply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMultiStateCall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oStateSave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oStateStores.cpp
)
