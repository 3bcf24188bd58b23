target_sources(TestTarn PRIVATE
  ${TARN_ROOT}/Tests/Engine/EngineTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEndRoads/ContinueRoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/ControlsPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirstLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirstPlayLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/FrontEndScreens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEndRoads/TitleRoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/TitleScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Render/GamePipelineScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Render/GamePostChain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/IntroVideo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/K7ChapterList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7Common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/K7Credits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cinematics/K7DialogLineCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cinematics/K7DialogLineRetime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7Game.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7GameCalls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7GameInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7GameScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7GameSceneHeroes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7GameSceneSaves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7GameStartup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Render/K7GrassFieldGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Render/K7LightTypeMaterials.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/K7PlayGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Render/K7RenderPipeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Render/K7RenderSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/K7RootGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7RootSettingGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/K7SelectionStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7SettingsProfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cinematics/K7ShowWindowDescCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cinematics/K7VibrateControllerCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cinematics/CineRenderSettingsBlend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/MainMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/MainRoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEndRoads/OptionsRoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/MenuIdle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/RoadNavMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RootSettingsLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEndRoads/SelectionRoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEndRoads/SettingsRoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShippedLevelCuts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/StartScreens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartupStages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TarnEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Render/TextGlyphs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/K7BasicHudSettingsGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/K7BasicHud.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cinematics/K7CameraCineBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cinematics/CineCameraMidShot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/HudPlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/K7DevSaves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEndRoads/DevMenuRoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEndRoads/FairMenuRoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/RoadPursuer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/TopViewRoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/K7ShopItemDescs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEndRoads/GameMenuRoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cinematics/FirstCinematic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEndRoads/PauseRoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Quests/K7QuestSceneContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Quests/K7QuestController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Quests/K7QuestObjective.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Quests/K7QuestListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/ArenaQuestRoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/K7ShopMenuGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEndRoads/ShopRoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontEndRoads/PauseSkipRoad.cpp
)
# The heroes' controller and the game's locomotion.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Character/K7CharacterMove.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7HeroController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7HeroFight.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7HeroHealth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7HeroFalls.cpp
)
# The test levels, each played from the debug save list, and their streams.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FrontEndRoads/TestLevelRoad.cpp
)
# Out of the arena into the quarry through the game harness, a test of its own.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/QuarryRoad.cpp
)
# The arena fight: the hero among the wave's Grunts, in turns, to their deaths.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/ArenaFightRoad.cpp
)
# The enemy behaviours and the game's position computers (outside the unity
# batches: the lists above keep their grouping).
set(tarn_behavior_tests
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7MoveToAggroPosition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7ApproachBehaviors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7HoldingBehaviors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7RoamingBehaviors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7FleeBehavior.cpp
)
target_sources(TestTarn PRIVATE ${tarn_behavior_tests})
set_source_files_properties(${tarn_behavior_tests} TARGET_DIRECTORY TestTarn PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# The moving boards: platforms, magnet-movable objects; the crane boss.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/World/K7PlatformController.cpp
)
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/World/K7MetallicMovable.cpp
)
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/World/K7CraneController.cpp
)
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/World/K7QuarryYard.cpp
)
# The heroes' potion, standing stone and dog orders; their templates level.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7HeroPotionStoneDog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7HeroesLevel.cpp
)
# The quarry's crane fight, played through the game harness.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/QuarryCraneRoad.cpp
)
# The enemy wave with its out-of-view move, the formation, the patrol path
# and the snap-spawned sub-entity.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7EnemyWave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7PatrolPath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7SnapSpawnedEntity.cpp
)
# Where enemies may stay and how they are thrown, on a corridor world with
# a navigation mesh baked from its boxes.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7EnemyNavSafety.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7EnemyThrows.cpp
)
# The quarry's camp through the game harness, a test of its own.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/CampRoad.cpp
)
# The camp scoring screen.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/K7CampScoringGs.cpp
)
# The in-game menu's quests page over the real quests.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/K7GameMenuQuests.cpp
)
# The activable and level logic: lever, detectors, scene selector, difficulty, game vars.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/World/K7Activable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/World/K7LevelLogic.cpp
)
# The arena's gate lever through the game harness, a test of its own.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/ArenaLeverRoad.cpp
)
# The HUD's quest panel, hints and world panels, and its displayed components.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/K7HudQuests.cpp
)
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/K7HudWorldPanels.cpp
)
# The HUD over the first play level: its quest panel, hints and a life bar (a road of its own).
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FrontEndRoads/HudQuestRoad.cpp
)
# The alert variant of the enemy controller, the leader's behaviour, the
# arena chase road.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7AlertEnemyController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Enemies/K7CaptainBehavior.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/ArenaChaseRoad.cpp
)
# The combat audio settings object.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/K7AudioSettingsGo.cpp
)
# One player's game through the front end, a test of its own.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FrontEndRoads/FrontEndRoad.cpp
)
# Level logic that follows the quests and the HUD: the quick bubble
# sentences, the objective progression, the selector by quest stage, the
# lever's progression on another entity.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Cinematics/K7QuickBubbleSentences.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Quests/K7QuestProgressionCpnts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/K7GrabLeverProgressionValue.cpp
)
# The first play level's stranger and west lever through the game harness, a test of its own.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/TalkLeverRoad.cpp
)
# The arena's encounter pieces on the cooked level: landing crates, the ring's watch, the ditch and the pit.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/World/K7ArenaEncounter.cpp
)
# The stand-ins' call record, bounded.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/K7CallRecord.cpp
)
# The quests page's abort and replay of the arena's secondary quest through the game harness, a test of its own.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FrontEndRoads/ReplayRoad.cpp
)
# The end of the game after the crane's fall, through the game harness.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/QuarryEndRoad.cpp
)
# The arena's waves on the cooked level: the calling Grunt's call, the ring's count of the waves' enemies.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/World/K7ArenaWaves.cpp
)
# The quarry's camp on the cooked level: its wave's Grunts, each kill counted.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/World/K7QuarryCamp.cpp
)
# The quarry's yard on the keys (the fragment, the Magnetic slam, the crane beaten) through the game harness, a test of its own.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/QuarryKeysRoad.cpp
)
# Brannic through the quarry approach's icicles, wind and geyser through the game harness, a test of its own.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/QuarryHazardsRoad.cpp
)
# The golden-image helpers while goldens are regenerated.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GoldenFiles.cpp
)
# The heroes' potion, swap, stone key and dog order on the keys through the game harness, a test of its own.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/HeroesRoad.cpp
)
# The whole game over several processes, through the game harness.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/WholeGame.cpp
)
# A chapter whose level is gone: the main menu back.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FrontEndRoads/MissingChapterRoad.cpp
)
# The heroes' grab and throw of the arena's Grunts on the cooked level.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Heroes/K7ArenaGrab.cpp
)
# The arena's three waves fought on the keys through the game harness, a test of its own.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/ArenaEncounterRoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/ArenaThrowRoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelRoads/ArenaDoorRoad.cpp
)
# The arena's exit gate, its freed lever and a cleared arena's save, on the cooked arena.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/World/K7ArenaGate.cpp
)
# The arena's door pair on the cooked arena.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/World/K7ArenaDoors.cpp
)
# Key prompts of keys without an icon, in the game's light prompt style.
target_sources(TestTarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FrontEnd/KeyPrompts.cpp
)
