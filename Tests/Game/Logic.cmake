# Level logic: script values, counters, timers, relays, toggles, conditions,
# delegate calls and code sequences, alone and played together from a level
# file.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Logic/CodeSequence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicDemo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicTestSupport.cpp
)
