# The front end's menu states (the title screen and its fair-demo form, the
# menus over play, the pause menu): the selection screens' base, the new-game
# chain of difficulty, costume and lobby screens, the developers' save
# selections, the system message, and the in-game menu (its frame and
# tabs, panels, quests page, world map, technic pages and stone page, one
# source each) and the shop; the camp scoring screen.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7ChapterSelectMenuGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7DebugSaveSelectMenus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7GameMenuGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7GameMenuPanels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7GameMenuQuests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7GameMenuStone.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7GameMenuTechnics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7GameMenuWorldMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7MainMenuFairshowGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7MenuStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7ModalSystemMessageGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7PauseMenuGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7SelectionMenus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7ShopMenuGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7StateMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7CampScoringGs.cpp
)
