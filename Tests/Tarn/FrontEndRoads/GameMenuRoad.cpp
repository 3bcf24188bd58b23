// The in-game menu over the first play level as TarnGame plays it, through
// the game harness at 640 x 360 (drafts at 320 x 180): a root state starts
// play on "Levels/Road/Road.level.ot"; with chapters 0 to 2 unlocked, the
// heroes counted in chapter 1 and the stone not found (nor any of its
// modes), M opens the menu on
// the quests page (the stone's tab grey and unreachable, the gameplay keys
// off, 0 badges, no 100 % frame, Delete changing nothing; frame:
// Data/GameMenuQuests.png). Page Down shows the world map (three chapters,
// the heroes' own highlighted with its mark, the third picture, the first
// two marked done as the third is open; frame:
// Data/GameMenuWorldMap.png); Up then Return on the first chapter, whose
// level is the one loaded, asks nothing. Page Down shows the first hero's
// technics (an upgrade and a special combo not owned: LOCK, a grey
// picture, the background at 0.6; the first entry focused shows one input,
// centred; the whirl, two inputs with PLUS, the first shifted left, its
// background lit while focused); two more Page Downs reach the second
// hero's page, where the right prompt is grey. M closes the menu (the
// gameplay keys back on); with everything the level counts owned (exactly
// 100 %), the sixth chapter unlocked, travel locked and the heroes in no
// chapter, M opens it again: the first chapter's name in the panel, the
// 100 % frame in place of the main quest, Delete turning the mode on; the
// world map still lists three chapters (the sixth is never offered), none
// marked, all three done (the sixth is open), locked, and Escape closes the menu from it. With a secondary
// quest running, its panel and the abort hint show and the world map is
// locked; M closes the menu. With the stone found and only its rock and ice
// modes, the stone's page (four tabs along) offers those two (fire and
// magnetic off on their second background, without picture), the rock
// focused, and shows the second child of "DOLMARS" (none before, when no
// mode was found). An empty level streamed as the chapter-4 location's
// second level, then as the final boss's, locks the world map. Last, in the
// first play level's own chapter, the world map offers the three chapters;
// Down and Return on the second ask to travel, Yes (beside the default No)
// activates the first play level's "CheckPoint_Quarry" with save requests
// refused, the loading screen shows, the master level becomes the quarry
// (one change) and there its entrance's checkpoint is current with the
// level's hero standing on it.
// Each frame within 3 a channel, at most 0.5 % of pixels off; rewritten
// only on purpose with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='GameMenuRoad.*'

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Engine/App/oGameInputDisplay.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Engine/Scene/oLevelId.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Files/oStream.h"
#include "Game/Ui/oUINavigable.h"
#include "GameHarness.h"
#include "Input/oInputModule.h"
#include "Kernel/Platform/oPlatform.h"
#include "RoadPlayer.h"
#include "Support/TestPng.h"
#include "Support/TestFiles.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7ModalSystemMessageGs.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "GameEntity/oEntity.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"
#include "Tarn/World/oK7WorldObjects.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIPicture.h"

namespace
{
	constexpr unsigned c_uMenuWidth = 640;
	constexpr unsigned c_uMenuHeight = 360;
	constexpr unsigned c_uMenuFrameLimit = 2600;

	struct oSMenuSeen
	{
		std::vector<std::string> m_asTrace;
		std::map<std::string, std::vector<uint8_t>> m_aFrames;
		unsigned m_uWidth = 0, m_uHeight = 0;
		unsigned m_uGlErrors = 0;
		bool m_bLimitHit = false;
	};
	oSMenuSeen s_oMenuSeen;

	bool oGameplayKeysOn()
	{
		oCInputModule* input = oCInputModule::GetSingleton();
		return input && (input->GetKeyActionActiveFlags() & 4u) != 0;
	}

	bool oShown(oCUIWindow* root, char const* id)
	{
		oCUIWindow* window = root ? root->FindChildByIdentifierRec(oCTStr<char>(id)) : nullptr;
		return window && window->IsVisible();
	}

	// The world map's page: its "LOCKED" is not a quest entry's.
	oCUIWindow* oWorldMapPage(oCUIWindow* root) { return root ? root->FindChildByIdentifierRec(oCTStrLiteral<char>("CATEG_1_FRAME")) : nullptr; }

	oCResourceRef oMenuLevelRef(char const* path) { return oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStr<char>(path)); }

	// An empty level streamed as a master under that name, as if the heroes
	// stood in it.
	bool oMenuHoldEmptyLevel(oCK7GameScene& scene, char const* path)
	{
		oCGameLevel level;
		oCGameLevelIdentifier identifier;
		oCGameLevelLinks links;
		oCMemoryBinaryStream stream;
		oCStreamedGameLevel* held = nullptr;
		return level.SaveToBinaryStream(stream, true, &identifier, &links) &&
			   scene.GrabStreamer().AddInternalMasterLevel(oMenuLevelRef(path), stream, held);
	}

	class oCMenuPlayer
	{
	public:
		explicit oCMenuPlayer(oCGameHarness& harness) : m_rHarness(harness), m_oStack(c_uMenuFrameLimit) {}

		void Frame(unsigned frame)
		{
			if (frame == m_rHarness.m_uCaptureFrame && !m_sCapture.empty())
			{
				oSGameHarnessRun const& run = oCGameHarness::Last();
				s_oMenuSeen.m_aFrames[m_sCapture] = run.m_aRgba;
				s_oMenuSeen.m_uWidth = run.m_uWidth, s_oMenuSeen.m_uHeight = run.m_uHeight;
				s_oMenuSeen.m_uGlErrors += run.m_uGlErrors;
				m_sCapture.clear();
			}
			m_oKeys.Frame(frame);
			oIGameState* top = m_oStack.Frame(frame);
			s_oMenuSeen.m_bLimitHit = m_oStack.LimitHit();
			if (m_oStack.Entered())
				m_uWait = frame;
			m_pBox = dynamic_cast<oCK7ModalSystemMessageGs*>(top);
			if (m_pBox)
				m_bAnsweredOk = m_bAnsweredOk || m_pBox->IsAnsweredOk();
			_WatchTravel(frame);
			if (top && m_oKeys.IsIdle() && m_sCapture.empty() && m_uStep < 73)
				_Act(*top, frame);
		}

	private:
		void _Press(unsigned frame, SDL_Scancode scancode, SDL_Keycode key) { m_oKeys.Press(frame, scancode, key); }
		void _Trace(std::string const& line) { s_oMenuSeen.m_asTrace.push_back(line); }
		void _Capture(unsigned frame, std::string const& name)
		{
			m_sCapture = name;
			m_rHarness.m_uCaptureFrame = frame + 32;
		}
		// Frames to wait from the last step before the next.
		bool _Waited(unsigned frame, unsigned frames) const { return frame >= m_uWait + frames; }
		void _Next(unsigned frame)
		{
			++m_uStep;
			m_uWait = frame;
		}

		void _Act(oIGameState& top, unsigned frame)
		{
			oCK7GameScene* scene = oTarnRunningScene();
			if (scene == nullptr)
				return;
			if (dynamic_cast<oCK7PlayGs*>(&top))
			{
				if (!_Waited(frame, 60))
					return;
				if (m_uStep == 0)
				{
					oCK7PlayerProgression& progression = scene->GrabProgression();
					for (unsigned chapter = 0; chapter < 3; ++chapter)
						progression.m_abChapterUnlocked[chapter] = true;
					scene->m_uChapter = 1;
					// A new game has the stone and its rock mode: this one has
					// found neither yet.
					scene->SetDolmarAvailable(false, true);
					for (unsigned upgrade = 2; upgrade <= 5; ++upgrade)
						progression.m_abFightingUpgrades[upgrade] = false;
					_Trace(std::string("play, gameplay keys ") + (oGameplayKeysOn() ? "on" : "off"));
					_Press(frame + 1, SDL_SCANCODE_M, SDLK_m);
					_Next(frame);
				}
				else if (m_uStep == 8)
				{
					_Trace(std::string("closed, gameplay keys ") + (oGameplayKeysOn() ? "on" : "off"));
					// Everything the first play level counts: exactly 100 %.
					oCK7PlayerProgression& progression = scene->GrabProgression();
					for (bool& owned : progression.m_abUpgradeOwned)
						owned = true;
					for (bool& owned : progression.m_abTechnicOwned)
						owned = true;
					progression.m_auSecondaryQuests[0] = 15;
					// The level's main quest done too.
					oCTVector<oCK7EntityCpntQuestController*> mains;
					if (oCK7QuestSceneContext* quests = scene->GetQuestContext())
						quests->ComputeAllMainQuestList(mains);
					for (oCK7EntityCpntQuestController* quest : mains)
						quest->m_bCompleted = true;
					scene->ProgressionUpdated();
					// The sixth chapter unlocked, and travel locked as "LOCK_TRAVEL" does.
					progression.m_abChapterUnlocked[5] = true;
					scene->m_bTravelLock = true;
					// In no chapter: the panels show the first one.
					scene->m_uChapter = oCK7GameScene::c_uNoChapter;
					_Press(frame + 1, SDL_SCANCODE_M, SDLK_m);
					_Next(frame);
				}
				else if (m_uStep == 11)
				{
					_Trace("closed again");
					// Travel free again, the heroes in the second chapter, and a
					// secondary quest running.
					scene->m_bTravelLock = false;
					scene->m_uChapter = 1;
					m_oQuestSettings.m_bMainQuest = false;
					m_oQuest.SetSettings(m_oQuestSettings);
					if (oCK7QuestSceneContext* quests = scene->GetQuestContext())
						quests->m_pCurrentSecondaryQuest = &m_oQuest;
					_Press(frame + 1, SDL_SCANCODE_M, SDLK_m);
					_Next(frame);
				}
				else if (m_uStep == 14)
				{
					_Trace("closed during the quest");
					if (oCK7QuestSceneContext* quests = scene->GetQuestContext())
						quests->m_pCurrentSecondaryQuest = nullptr;
					// The stone found, with its rock and ice modes only.
					scene->SetDolmarAvailable(true, true);
					scene->GrabProgression().m_abFightingUpgrades[2] = true;
					scene->GrabProgression().m_abFightingUpgrades[3] = true;
					_Press(frame + 1, SDL_SCANCODE_M, SDLK_m);
					m_uStep = 59;
					_Next(frame);
				}
				else if (m_uStep == 62 || m_uStep == 65)
				{
					// The heroes in a level that forbids travel: the second of
					// the chapter-4 location, then the final boss's.
					_Trace(m_uStep == 62 ? "closed over the stone" : "closed over " + m_sHeldLevel);
					if (!m_sHeldLevel.empty())
						scene->GrabStreamer().RemoveMasterLevel(oMenuLevelRef(m_sHeldLevel.c_str()));
					m_sHeldLevel = m_uStep == 62 ? "08_Varnel2/Lvl_08_Varnel02.level.ot" : "09_Boss/Lvl_09_Boss.level.ot";
					_Trace(m_sHeldLevel + (oMenuHoldEmptyLevel(*scene, m_sHeldLevel.c_str()) ? " held" : " not held"));
					_Press(frame + 1, SDL_SCANCODE_M, SDLK_m);
					_Next(frame);
				}
				else if (m_uStep == 68)
				{
					_Trace("closed over " + m_sHeldLevel);
					scene->GrabStreamer().RemoveMasterLevel(oMenuLevelRef(m_sHeldLevel.c_str()));
					// In the first play level's own chapter, ready to travel:
					// the level changes and what the activation may save, seen.
					scene->m_uChapter = 0;
					m_pRoot = top.GetStack() ? top.GetStack()->GetBottom() : nullptr;
					scene->m_oMasterLevelChanged.Add(this, &oCMenuPlayer::_MasterLevelChanged);
					auto* spawner = static_cast<oCEntitySpawnerGo*>(
						scene->FindGameObjectByNameAndType(oCTStrLiteral<char>("CheckPoint_Quarry"), oCEntitySpawnerGo::c_uClassId));
					oCK7EntityCpntCheckpoint* checkpoint = oCK7EntityCpntCheckpoint::TryFindOn(spawner);
					_Trace(std::string("the quarry's checkpoint in the first play level: ") + (checkpoint ? "found" : "missing"));
					if (checkpoint)
						checkpoint->m_oActivatedSignal.Add(this, &oCMenuPlayer::_CheckpointActivated);
					_Press(frame + 1, SDL_SCANCODE_M, SDLK_m);
					m_uStep = 69;
					_Next(frame);
				}
				return;
			}
			oCK7GameMenuGs* menu = dynamic_cast<oCK7GameMenuGs*>(&top);
			if (menu == nullptr)
			{
				oCK7ModalSystemMessageGs* box = dynamic_cast<oCK7ModalSystemMessageGs*>(&top);
				if (box && m_uStep == 72)
				{
					// A question takes no key while it opens.
					if (!_Waited(frame, 40))
						return;
					_Trace("asked to travel");
					// This road's root starts no front end, so its questions
					// have no screen: Yes as the question's button gives it.
					box->_OnOkPressed();
					_Next(frame);
				}
				else if (box && m_uStep < 72)
					_Trace("a question over the menu"), m_uStep = 100;
				return;
			}
			oCUIWindow* root = menu->GetWindowDesc();
			switch (m_uStep)
			{
			case 1:
				if (!_Waited(frame, 20))
					return;
				_TraceQuests(*menu, root);
				_TraceRanks(root);
				_Capture(frame, "GameMenuQuests");
				_Next(frame);
				break;
			case 2:
				_Press(frame + 1, SDL_SCANCODE_DELETE, SDLK_DELETE);
				m_uStep = 29;
				_Next(frame);
				break;
			case 30:
				if (!_Waited(frame, 10))
					return;
				_Trace(std::string("Delete below 100 %: mode ") + (scene->GetProgression().m_bFullProgressionMode ? "on" : "off"));
				_Press(frame + 1, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
				m_uStep = 2;
				_Next(frame);
				break;
			case 3:
				if (!_Waited(frame, 20))
					return;
				_TraceWorldMap(*menu, root);
				_Capture(frame, "GameMenuWorldMap");
				_Next(frame);
				break;
			case 4:
				// The first chapter: its level is the one loaded.
				_Press(frame + 1, SDL_SCANCODE_UP, SDLK_UP);
				_Press(frame + 12, SDL_SCANCODE_RETURN, SDLK_RETURN);
				_Next(frame);
				break;
			case 5:
				if (!_Waited(frame, 20))
					return;
				m_uStep = 19;
				_Trace("chapter " + std::to_string(menu->GetWorldMapHighlighted()) + " pressed, nothing asked");
				_Press(frame + 1, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
				_Next(frame);
				break;
			case 20:
				if (!_Waited(frame, 20))
					return;
				_TraceTechnics(*menu, "Upgrade_01 Health 1");
				_TraceTechnics(*menu, "BrannicUppercut");
				_TracePlus(*menu, root);
				// Down a row, right twice: the whirl, with two inputs.
				_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN);
				_Press(frame + 12, SDL_SCANCODE_RIGHT, SDLK_RIGHT);
				_Press(frame + 24, SDL_SCANCODE_RIGHT, SDLK_RIGHT);
				_Next(frame);
				break;
			case 21:
				if (!_Waited(frame, 50))
					return;
				_TracePlus(*menu, root);
				_TraceTechnics(*menu, "Brannic360");
				for (unsigned i = 0; i < 2; ++i)
					_Press(frame + 1 + 12 * i, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
				m_uStep = 6;
				m_uWait = frame;
				break;
			case 6:
				if (!_Waited(frame, 20))
					return;
				{
					oCUIGameInputDisplay const* right = menu->GetCategoriesInputs().m_pRight;
					_Trace("page " + std::to_string(menu->GetCurrentPage()) + ", right prompt " +
						   (right && right->GetTextColor() == oK7Colors::Grey ? "grey" : "lit"));
				}
				_Press(frame + 1, SDL_SCANCODE_M, SDLK_m);
				_Next(frame);
				_Next(frame);
				break;
			case 9:
				if (!_Waited(frame, 20))
					return;
				{
					oCUIWindow* side = root ? root->FindChildByIdentifierRec(oCTStrLiteral<char>("CATEG_SEC_0_FRAME")) : nullptr;
					oCUIWindow* name = side ? side->FindChildByIdentifierRec(oCTStrLiteral<char>("LEVEL_NAME_FRAME")) : nullptr;
					oCUILabel* label = name ? oK7FindWidget<oCUILabel>(name, "LABEL") : nullptr;
					_Trace("no chapter: " + (label ? oTestStr(label->GetTitle()) : "?") + ", camps " +
						   (oShown(side, "CAMPS_PER_FRAME") ? "shown" : "hidden"));
				}
				_Trace(std::string("at ") + std::to_string(int(scene->ComputeGlobalProgressionPercentage())) + " %: 100 % frame " +
					   (oShown(root, "100_PER_FRAME") ? "shown" : "hidden") + ", main quest " + (oShown(root, "MAIN_QUEST") ? "shown" : "hidden"));
				_Press(frame + 1, SDL_SCANCODE_DELETE, SDLK_DELETE);
				m_uStep = 39;
				_Next(frame);
				break;
			case 40:
				if (!_Waited(frame, 10))
					return;
				_Trace(std::string("Delete: mode ") + (scene->GetProgression().m_bFullProgressionMode ? "on" : "off") + ", on check " +
					   (oShown(root, "ON_CHECK") ? "shown" : "hidden"));
				_Press(frame + 1, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
				m_uStep = 9;
				_Next(frame);
				break;
			case 10:
				if (!_Waited(frame, 20))
					return;
				_TraceWorldMap(*menu, root);
				_Trace("again on page " + std::to_string(menu->GetCurrentPage()) + ", Escape");
				_Press(frame + 1, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
				_Next(frame);
				break;
			case 12:
				if (!_Waited(frame, 20))
					return;
				_Trace(std::string("secondary quest: its panel ") + (oShown(root, "SECONDARY_QUEST") ? "shown" : "hidden") + ", abort hint " +
					   (oShown(root, "ABORT_QUEST_INPUT") ? "shown" : "hidden"));
				_Press(frame + 1, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
				m_uStep = 49;
				_Next(frame);
				break;
			case 50:
				if (!_Waited(frame, 20))
					return;
				_Trace(std::string("world map during the quest: ") + (menu->IsWorldMapLocked() ? "locked" : "open"));
				_Press(frame + 1, SDL_SCANCODE_PAGEUP, SDLK_PAGEUP);
				_Next(frame);
				break;
			case 51:
				if (!_Waited(frame, 20))
					return;
				_Press(frame + 1, SDL_SCANCODE_M, SDLK_m);
				m_uStep = 13;
				_Next(frame);
				break;
			case 60:
				if (!_Waited(frame, 20))
					return;
				// Four tabs along: the stone's own page.
				for (unsigned i = 0; i < 4; ++i)
					_Press(frame + 1 + 12 * i, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
				_Next(frame);
				break;
			case 61:
				if (!_Waited(frame, 70))
					return;
				_Trace("page " + std::to_string(menu->GetCurrentPage()));
				for (char const* id : {"DolmarRock", "DolmarIce", "DolmarFire", "DolmarMagnetic"})
					_TraceStone(*menu, id);
				_TraceRanks(root);
				_Press(frame + 1, SDL_SCANCODE_M, SDLK_m);
				_Next(frame);
				break;
			case 63:
			case 66:
				if (!_Waited(frame, 20))
					return;
				_Press(frame + 1, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
				_Next(frame);
				break;
			case 64:
			case 67:
				if (!_Waited(frame, 20))
					return;
				_Trace("world map over " + m_sHeldLevel + ": " + (menu->IsWorldMapLocked() ? "locked" : "open") +
					   (oShown(oWorldMapPage(root), "LOCKED") ? ", LOCKED shown" : ""));
				_Press(frame + 1, SDL_SCANCODE_M, SDLK_m);
				_Next(frame);
				break;
			case 70:
				if (!_Waited(frame, 20))
					return;
				_Press(frame + 1, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN);
				_Next(frame);
				break;
			case 71:
				if (!_Waited(frame, 20))
					return;
				_TraceWorldMap(*menu, root);
				_TraceChapterNames(*menu);
				// The second chapter, below the heroes' own.
				_Press(frame + 1, SDL_SCANCODE_DOWN, SDLK_DOWN);
				_Press(frame + 12, SDL_SCANCODE_RETURN, SDLK_RETURN);
				_Next(frame);
				break;
			default:
				break;
			}
			(void)root;
		}

		// After Yes: the loading screen, then the quarry with its entrance's
		// checkpoint current and the heroes on it, some frames on.
		void _WatchTravel(unsigned frame)
		{
			oCK7GameScene* scene = oTarnRunningScene();
			if (scene == nullptr || m_uStep < 73)
				return;
			// The question's answer is seen on the frame after it.
			if (m_uStep == 73)
			{
				_Trace(std::string("answered ") + (m_bAnsweredOk ? "Yes" : "No"));
				m_uStep = 74;
			}
			if (!m_bLoadingSeen && scene->GrabLoadingScreen().IsShown())
				m_bLoadingSeen = true, _Trace("loading screen shown");
			auto* entrance = static_cast<oCEntitySpawnerGo*>(
				scene->FindGameObjectByNameAndType(oCTStrLiteral<char>("CheckPoint_Quarry"), oCEntitySpawnerGo::c_uClassId));
			// The yard's stone only stands in the quarry.
			bool const quarry = scene->FindGameObjectByNameAndType(oCTStrLiteral<char>("QuarryStone"), oCEntitySpawnerGo::c_uClassId) != nullptr;
			if (m_uMasterChanges > 0 && m_uChangeFrame == 0)
				m_uChangeFrame = frame;
			// In the quarry with the loading screen gone (or long after the change).
			if (m_uChangeFrame && m_uQuarryFrame == 0 && (quarry || frame >= m_uChangeFrame + 300))
				m_uQuarryFrame = frame;
			if (m_uQuarryFrame == 0 || frame != m_uQuarryFrame + 60)
				return;
			oCK7EntityCpntCheckpoint* checkpoint = oCK7EntityCpntCheckpoint::TryFindOn(entrance);
			// Brannic, as the quarry's own road finds him.
			oCEntity const* brannic = scene->GrabBrannic().m_pEntity;
			bool const found = brannic != nullptr;
			oCVec3 const hero = brannic ? brannic->GetPosition() : oCVec3(0.f, 0.f, 0.f);
			oCVec3 const at = entrance ? entrance->GetPos() : oCVec3(0.f, 0.f, 0.f);
			bool const near = found && std::hypot(hero.m_fX - at.m_fX, hero.m_fZ - at.m_fZ) < 0.5f;
			_Trace(std::string(quarry ? "in the quarry" : "no quarry") + ": its entrance checkpoint " +
				   (checkpoint && scene->GetCurrentCheckpoint() == checkpoint ? "current" : checkpoint ? "not current"
																									   : "missing") +
				   ", chapter " +
				   std::to_string(scene->m_uChapter) + ", the hero " + (near ? "on it" : "elsewhere"));
			_Trace(std::to_string(m_uMasterChanges) + " master-level change");
			if (m_pRoot)
				m_pRoot->AskPopThisStateRec();
			m_uStep = 76;
		}
		void _MasterLevelChanged(oCResourceRef const& level)
		{
			++m_uMasterChanges;
			_Trace("master level: " + oTestStr(level.GetPath()));
		}
		void _CheckpointActivated(oIEntityCpnt&)
		{
			oCK7GameScene* scene = oTarnRunningScene();
			oCK7SavesSceneContext* saves = scene ? scene->GetSavesContext() : nullptr;
			_Trace(std::string("the quarry's checkpoint activated, save requests ") + (saves && saves->m_bRequestsEnabled ? "taken" : "refused"));
		}
		// The names of the chapters offered, in order.
		void _TraceChapterNames(oCK7GameMenuGs& menu)
		{
			std::string names;
			if (oCUINavigableZone* zone = menu.GetWorldMapZone())
				for (oCUINavigable* entry : zone->GetNavigables())
					if (entry->IsNavEnabled())
						if (oCUILabel* title = oK7FindWidget<oCUILabel>(entry, "TITLE"))
							names += (names.empty() ? "" : ", ") + oTestStr(title->GetTitle());
			_Trace("chapters offered: " + names);
		}

		void _TraceQuests(oCK7GameMenuGs& menu, oCUIWindow* root)
		{
			oCUINavigableZone* tabs = menu.GetCategoriesZone();
			oCUINavigable* stone = nullptr;
			if (tabs)
				for (oCUINavigable* tab : tabs->GetNavigables())
					if (tab->GetIdentifier() == oCTStrLiteral<char>("CATEG_4_BUTTON"))
						stone = tab;
			oCUILabel* money = root ? oK7FindWidget<oCUILabel>(root, "MONEY_LABEL") : nullptr;
			_Trace("menu on page " + std::to_string(menu.GetCurrentPage()) + ", stone tab " +
				   (stone && !stone->IsNavEnabled() ? "off" : "on") + ", gameplay keys " + (oGameplayKeysOn() ? "on" : "off") + ", badges " +
				   (money ? oTestStr(money->GetTitle()) : "?") + ", 100 % frame " + (oShown(root, "100_PER_FRAME") ? "shown" : "hidden"));
		}

		// An element of the technic page shown: owned or locked, its look.
		void _TraceTechnics(oCK7GameMenuGs& menu, char const* id)
		{
			for (oCK7TechnicElementGameUi const* element : menu.GetTechnicElements())
				if (element->m_pEntry && element->m_pEntry->GetIdentifier() == oCTStr<char>(id))
				{
					bool const lock = element->m_pLock && element->m_pLock->IsVisible();
					bool const grey = element->m_pPicture && element->m_pPicture->GetColor() == oCColor(0.4f, 0.4f, 0.4f, 1.f);
					float const alpha = element->m_pBackground ? element->m_pBackground->GetAlpha() : -1.f;
					_Trace(std::string(id) + (element->m_bOwned ? ": owned" : ": not owned") + (lock ? ", LOCK" : ", no LOCK") +
						   (grey ? ", grey" : ", white") + ", background " + std::to_string(int(alpha * 10.f + 0.5f)) + "/10" +
						   (element->m_bSelected ? ", focused" : ""));
					return;
				}
			_Trace(std::string(id) + ": no element");
		}

		// A stone mode's entry: reachable or not, which background, its
		// picture, focused.
		void _TraceStone(oCK7GameMenuGs& menu, char const* id)
		{
			for (oCK7TechnicElementGameUi const* element : menu.GetTechnicElements())
				if (element->m_pEntry && element->m_pEntry->GetIdentifier() == oCTStr<char>(id))
				{
					oCUINavigable* entry = element->m_pEntry;
					_Trace(std::string(id) + (entry->IsNavEnabled() ? ": on" : ": off") + (oShown(entry, "BG") ? ", BG" : "") +
						   (oShown(entry, "BG_SEC") ? ", BG_SEC" : "") + (oShown(entry, "PICTURE") ? ", picture" : ", no picture") +
						   (element->m_bSelected ? ", focused" : ""));
					return;
				}
			_Trace(std::string(id) + ": no element");
		}

		// The children of "DOLMARS" shown (the stone's ranks), by position.
		void _TraceRanks(oCUIWindow* root)
		{
			oCUIWindow* dolmars = root ? root->FindChildByIdentifierRec(oCTStrLiteral<char>("DOLMARS")) : nullptr;
			std::string shown;
			unsigned i = 0;
			if (dolmars)
				for (oCUIWindow* rank : dolmars->GetChildren())
				{
					++i;
					if (rank->IsVisible())
						shown += (shown.empty() ? "" : " ") + std::to_string(i);
				}
			_Trace("stone ranks shown: " + (dolmars ? shown.empty() ? std::string("none") : shown : std::string("no DOLMARS")));
		}

		void _TracePlus(oCK7GameMenuGs& menu, oCUIWindow* root)
		{
			oCUIWindow* side = root ? root->FindChildByIdentifierRec(oCTStrLiteral<char>("CATEG_SEC_2_FRAME")) : nullptr;
			oCUIGameInputDisplay* input = side ? oK7FindWidget<oCUIGameInputDisplay>(side, "INPUT_DISPLAY") : nullptr;
			int const centred = input && input->GetParent() ? input->GetParent()->GetWidth() / 2 - input->GetWidth() / 2 : 0;
			_Trace("page " + std::to_string(menu.GetCurrentPage()) + ": " + (input ? oTestStr(input->GetInputId()) : "?") +
				   (oShown(side, "PLUS") ? " PLUS " + oTestStr(oK7FindWidget<oCUIGameInputDisplay>(side, "INPUT_DISPLAY_SEC")->GetInputId()) : "") +
				   (input && input->GetPosition().m_iX < centred ? ", shifted left" : ", centred"));
		}

		void _TraceWorldMap(oCK7GameMenuGs& menu, oCUIWindow* root)
		{
			unsigned enterable = 0;
			if (oCUINavigableZone* zone = menu.GetWorldMapZone())
				for (oCUINavigable* entry : zone->GetNavigables())
					enterable += entry->IsNavEnabled() ? 1 : 0;
			std::string pictures;
			for (unsigned i = 1; i <= 5; ++i)
				if (oShown(root, ("WORLD_MAP_" + std::to_string(i)).c_str()))
					pictures += std::to_string(i);
			std::string done;
			for (unsigned i = 0; i < oCK7GameMenuGs::c_uWorldMapEntryCount; ++i)
				if (menu.IsWorldMapEntryMarkedDone(i))
					done += (done.empty() ? ", done: " : " ") + std::to_string(i);
			oCUIWindow* current = root ? root->FindChildByIdentifierRec(oCTStrLiteral<char>("CHAPTER_1")) : nullptr;
			_Trace("world map: " + std::to_string(enterable) + " chapters, on " + std::to_string(menu.GetWorldMapHighlighted()) +
				   (oShown(current, "ICON_2") ? " with its mark" : " unmarked") + ", picture " + pictures +
				   (menu.IsWorldMapLocked() ? ", locked" : ", open") + (oShown(oWorldMapPage(root), "LOCKED") ? ", LOCKED shown" : "") + done);
		}

		oCGameHarness& m_rHarness;
		oCRoadStackWatch m_oStack;
		oCGameHarnessKeys m_oKeys;
		std::string m_sCapture;
		oCK7EntityCpntQuestControllerSettings m_oQuestSettings;
		oCK7EntityCpntQuestController m_oQuest;
		unsigned m_uStep = 0;
		unsigned m_uWait = 0;
		std::string m_sHeldLevel;
		bool m_bAnsweredOk = false;
		oCK7ModalSystemMessageGs* m_pBox = nullptr; // the top question of this frame
		oIGameState* m_pRoot = nullptr;
		bool m_bLoadingSeen = false;
		unsigned m_uQuarryFrame = 0;
		unsigned m_uChangeFrame = 0;
		unsigned m_uMasterChanges = 0;
	};
} // namespace

oROAD_TEST_GAME(oCGameMenuRoadGame, 0x7E5A2477, c_uMenuWidth, c_uMenuHeight)

// Play on the first play level at once, as a new game starts it.
class oCGameMenuRoadRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCGameMenuRoadRootGs, oCK7RootGs, 0x7E5A2478)
public:
	oCGameMenuRoadRootGs() : oCK7RootGs(false) {}
	void OnEnter(oSTime const& time) override
	{
		oCK7RootGs::OnEnter(time);
		oPlatform::SetHasFocusFunction(nullptr);
		oCK7PlayGs* play = oNew<oCK7PlayGs>();
		play->m_pScene = &GrabK7Scene();
		play->m_rLevel = c_rrK7FirstPlayLevel;
		PushChildState(*play);
	}
};
oREGISTER_CLASS(oCGameMenuRoadRootGs)
void oCGameMenuRoadRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void GameMenuRoadRun()
	{
		s_oMenuSeen = oSMenuSeen();
		oCGameHarness harness(oCGameHarness::MakeRoot("GameMenuRoad"), oCGameMenuRoadGame::c_uClassId, oCGameMenuRoadRootGs::c_uClassId);
		oCMenuPlayer player(harness);
		harness.m_asSwitches.push_back("-loc=EN");
		harness.m_oDraftSize = oCUInt2(320, 180);
		harness.m_oBeforeSwap = [&](unsigned frame) { player.Frame(frame); };
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		EXPECT_FALSE(s_oMenuSeen.m_bLimitHit) << "the road did not end by itself";
		std::vector<std::string> const expected = {"play, gameplay keys on",
			"menu on page 0, stone tab off, gameplay keys off, badges 0, 100 % frame hidden", "stone ranks shown: none",
			"Delete below 100 %: mode off",
			"world map: 3 chapters, on 1 with its mark, picture 3, open, done: 0 1", "chapter 0 pressed, nothing asked",
			"Upgrade_01 Health 1: not owned, LOCK, grey, background 6/10", "BrannicUppercut: not owned, LOCK, grey, background 6/10",
			"page 2: Light Attack, centred", "page 2: Heavy Attack PLUS Light Attack, shifted left",
			"Brannic360: not owned, LOCK, grey, background 10/10, focused", "page 3, right prompt grey",
			"closed, gameplay keys on", "no chapter: Greymoor, camps shown", "at 100 %: 100 % frame shown, main quest hidden",
			"Delete: mode on, on check shown", "world map: 3 chapters, on 0 unmarked, picture 3, locked, LOCKED shown, done: 0 1 2", "again on page 1, Escape", "closed again", "secondary quest: its panel shown, abort hint shown", "world map during the quest: locked",
			"closed during the quest", "page 4", "DolmarRock: on, BG, picture, focused", "DolmarIce: on, BG, picture",
			"DolmarFire: off, BG_SEC, no picture", "DolmarMagnetic: off, BG_SEC, no picture", "stone ranks shown: 2", "closed over the stone",
			"08_Varnel2/Lvl_08_Varnel02.level.ot held", "world map over 08_Varnel2/Lvl_08_Varnel02.level.ot: locked, LOCKED shown",
			"closed over 08_Varnel2/Lvl_08_Varnel02.level.ot", "09_Boss/Lvl_09_Boss.level.ot held",
			"world map over 09_Boss/Lvl_09_Boss.level.ot: locked, LOCKED shown", "closed over 09_Boss/Lvl_09_Boss.level.ot",
			"the quarry's checkpoint in the first play level: found", "world map: 3 chapters, on 0 unmarked, picture 3, open, done: 0 1 2",
			"chapters offered: Greymoor, Saltmarsh, Frostvale", "asked to travel", "answered Yes",
			"the quarry's checkpoint activated, save requests refused", "loading screen shown",
			"master level: Quarry/Quarry.level.ot",
			"in the quarry: its entrance checkpoint current, chapter 1, the hero on it", "1 master-level change"};
		EXPECT_EQ(s_oMenuSeen.m_asTrace, expected);
		if (s_oMenuSeen.m_asTrace != expected)
			for (std::string const& line : s_oMenuSeen.m_asTrace)
				std::fprintf(stderr, "road: %s\n", line.c_str());
		EXPECT_EQ(s_oMenuSeen.m_uGlErrors, 0u);
		for (char const* name : {"GameMenuQuests", "GameMenuWorldMap"})
		{
			auto const found = s_oMenuSeen.m_aFrames.find(name);
			ASSERT_NE(found, s_oMenuSeen.m_aFrames.end()) << name << " read back";
			ASSERT_EQ(s_oMenuSeen.m_uWidth, c_uMenuWidth);
			EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/" + name + ".png", found->second, s_oMenuSeen.m_uWidth,
				s_oMenuSeen.m_uHeight, 3, 0.005))
				<< name;
		}
	}
} // namespace

TEST(GameMenuRoad, TabsWorldMapAndClosingOverTheFirstPlayLevel) { oGAME_HARNESS_ISOLATED(GameMenuRoadRun); }
