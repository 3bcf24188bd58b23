# The front end as the game scene uses it: the HUD and its life-bar and
# objective components, the loading screen, the
# saves context, the shop items and the in-game menu's settings, and the keyboard and pad driving of menu screens.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7AudioSettingsGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7BasicHud.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7BasicHudDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7BasicHudSettingsGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CurrentChapterGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntDisplayedLifeBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7EntityCpntDisplayedObjective.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7GameCalls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7GameMenuSettingsGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HudCombo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HudQuestHints.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HudQuestPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HudWorldPanels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7HudPlayerPanels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7LoadingScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7MenuNavigation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7PlayerProgression.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7SavesSceneContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7ShopItemDescs.cpp
)
