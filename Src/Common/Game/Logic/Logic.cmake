# Level logic for designers: script values and counters, timers, signal
# relays, toggles, conditions, code sequences and the delegate game call.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oBasicSequenceGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBasicSignalGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oConditionGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoDelegateCall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oScriptValueGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTimerGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oToggleGo.cpp
)
