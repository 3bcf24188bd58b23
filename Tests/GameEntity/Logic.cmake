# Logic components that decide, built in code and read from levels.
target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicConstants.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicLevels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicSelectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicSequences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicTestTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicTester.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicTraceTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicValueSelectors.cpp
)
# Logic components of chance, time and motion.
target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicRandoms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicTimeScales.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicValueAnims.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Logic/LogicValueMixer.cpp
)
