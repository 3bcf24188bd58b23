# Logic components that decide: tests and the value tester, states and state
# machines, sequences and counters, constant values and game calls, the
# component and value selectors.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntConstants.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntSelectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntSequences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntTester.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntValueSelectors.cpp
)
# Logic components of chance, time and motion: the component filter, the
# random components, the value mixer, the timer, smooth values and value
# animations, the scene time scale and the entity time freeze.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntRandoms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntTimeScales.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntValueAnims.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntValueMixer.cpp
)
