# The dog companion: its settings, frame and operations, and its states,
# searches, idle timers and stuck protection.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7PipkinController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7PipkinControllerStates.cpp
)
