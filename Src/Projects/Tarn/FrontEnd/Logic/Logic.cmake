# Level logic that talks through the HUD or follows the quests: the quick
# bubble sentences, the objective progression, the selector by quest stage
# and the lever's progression brought to another entity.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntGrabLeverProgressionValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntQuestObjectiveProgression.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntQuickBubbleSentences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntSelectorByQuestProgression.cpp
)
