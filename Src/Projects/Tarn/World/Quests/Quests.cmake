# Quests: the scene's quest context and pickers, quest controllers and objectives, their listeners and one-shot actions.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7QuestSceneContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntQuestController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntQuestObjective.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntQuestListener.cpp
)
