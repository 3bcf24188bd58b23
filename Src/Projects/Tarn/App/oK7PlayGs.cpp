#include "Tarn/App/oK7PlayGs.h"

#include "AudioFMod/oFModModule.h"
#include "Engine/App/oGame.h"
#include "Engine/App/oIEngine.h"
#include "Engine/Objects/oGameNamedEvent.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameEntity/oEntitySceneContext.h"
#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oApplication.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7GameCreditsGs.h"
#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7WorldObjects.h"

oREGISTER_CLASS(oCK7PlayGs)
void oCK7PlayGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn play")); }

namespace
{
	void oK7SetGameplayGroup(bool on)
	{
		if (oCInputModule* input = oCInputModule::GetSingleton())
			input->SetKeyActionSingleActiveFlag(4, on);
	}

	bool oK7EngineBruteExit()
	{
		oIEngine* engine = oIEngine::GetSingleton();
		return engine && engine->MustTerminate();
	}

	// Everything the event system plays holds still while the window is away.
	void oK7PauseMasterEventCategory(bool paused)
	{
		oCFModModule* audio = oCFModModule::GetCurrent();
		if (oCAudioBus* master = audio ? audio->GetMasterEventCategory() : nullptr)
			audio->SetEventCategoryPaused(master, paused);
	}
} // namespace

oCK7PlayGs::oCK7PlayGs() { GrabRichPresenceValue().m_sTextId = "ID_RICH_PRESENCE_DEFAULT_GAME_MODE"; }

void oCK7PlayGs::HoldGameplayInputs(bool hold)
{
	m_iGameplayInputHold += hold ? 1 : -1;
	if (m_iGameplayInputHold < 0)
	{
		oReportError("Tarn", "play: gameplay released more often than held");
		m_iGameplayInputHold = 0;
	}
}

bool oCK7PlayGs::AreDevShortcutsOn()
{
	oCCommandLine const* line = oCCommandLine::GetSingleton();
	return line && line->Has(oCTStrLiteral<char>("-dev"));
}

void oCK7PlayGs::OnEnter(oSTime const& time)
{
	oCGamePlayGs::OnEnter(time);
	if (m_pScene == nullptr)
		return;
	bool const twoPlayers = m_pScene->Get2PlayersMode();
	if (oK7EngineBruteExit())
	{
		AskPopThisStateRec();
		return;
	}
	m_bPlayStarted = true;
	// The main menu under play switched the gameplay keys off: play has them
	// while the window has the focus.
	oK7SetGameplayGroup(s_bLastHasFocus);
	if (m_pScene->IsStarted())
		m_pScene->GrabHud().SetRootVisible(true, true);
	bool started = true;
	if (m_bLoadSave)
		started = _LoadSave();
	else if (!m_rLevel.IsEmpty())
		started = _StartNewGame(m_rLevel);
	if (!started)
	{
		_LeaveUnstarted();
		return;
	}
	m_pScene->TeleportHerosPosToCheckPoint();
	m_pScene->Set2PlayersMode(twoPlayers);
	if (oIGame* game = GetGame())
		oK7ControlGlobalMusicStop(*game);
}

void oCK7PlayGs::_LeaveUnstarted()
{
	// Nothing of play began: the scene, the save and the menus' music stay
	// as they were, and the menu under play comes back.
	m_bPlayStarted = false;
	m_pScene->GrabHud().SetRootVisible(false, true);
	oK7SetGameplayGroup(false);
	AskPopThisStateRec();
}

bool oCK7PlayGs::_StartNewGame(oCResourceRef const& level)
{
	oCStreamedGameLevel* added = nullptr;
	if (!m_pScene->GrabStreamer().AddMasterLevel(level, added, true))
	{
		// An empty scene is no game: nothing is cleared or saved over.
		oReportError("Game", "the level %s could not be started: back to the menu", level.GetPath().GetPtr());
		return false;
	}
	m_pScene->GameStop();
	if (oCK7GameSave* save = m_pScene->GetGameSave())
		save->Clear();
	if (oCK7SavesSceneContext* saves = m_pScene->GetSavesContext())
		saves->m_bRequestsEnabled = true;
	m_pScene->GameStart();
	m_pScene->m_oMasterLevelChanged.Call(level);
	m_pScene->SetFirstCheckPoint();
	m_pScene->RequestSave();
	return true;
}

bool oCK7PlayGs::_LoadSave()
{
	oCK7SavesSceneContext* saves = m_pScene->GetSavesContext();
	oCK7GameSave* save = m_pScene->GetGameSave();
	m_pScene->m_bSaveRestoring = true;
	if (saves)
		saves->m_bRequestsEnabled = true;
	m_pScene->ApplySaveToCurrentScene();
	oCK7EntityCpntCheckpoint* checkpoint = m_pScene->GetCurrentCheckpoint();
	// From the menus the saved level is not in, and its checkpoint with it:
	// the level comes first, then the save applies to it.
	bool const triedLevel = checkpoint == nullptr && save && !save->GrabLevels().IsEmpty();
	bool const levelIn = triedLevel && _AddSavedLevel(save->GrabLevels().GetLast());
	if (levelIn)
	{
		m_pScene->ApplySaveToCurrentScene();
		if (m_pScene->GetCurrentCheckpoint() == nullptr)
			m_pScene->SetFirstCheckPoint();
		checkpoint = m_pScene->GetCurrentCheckpoint();
	}
	if (saves)
		saves->m_bRequestsEnabled = false;
	m_pScene->m_bSaveRestoring = false;
	if (checkpoint == nullptr || checkpoint->GetSettings() == nullptr || save == nullptr)
	{
		// A saved level that does not load starts nothing: a new game in
		// its place would save over the slot.
		if (triedLevel && !levelIn)
			return false;
		// No checkpoint came with the save: its level as a new game, or the
		// first one when it names none.
		oCResourceRef level = c_rrK7FirstPlayLevel;
		if (save && !save->GrabLevels().IsEmpty())
			level = save->GrabLevels()[save->GrabLevels().GetLength() - 1];
		oReportError("Game", "the save has no current checkpoint: %s starts as a new game", level.GetPath().GetPtr());
		if (levelIn)
			m_pScene->GrabStreamer().RemoveLastMasterLevel(true);
		return _StartNewGame(level);
	}
	m_pScene->SetGameDifficulty(save->m_oPlayerProgression.m_eDifficulty);
	// The applied save kept the menus' costumes: a continued game wears its own.
	m_pScene->GrabProgression().SetCostume(false, save->m_oPlayerProgression.GetCostume(false));
	m_pScene->GrabProgression().SetCostume(true, save->m_oPlayerProgression.GetCostume(true));
	oCResourceRef level = checkpoint->GetSettingsAs<oCK7EntityCpntCheckpointSettings>().m_oLevel;
	if (level.IsEmpty() && !save->GrabLevels().IsEmpty())
		level = save->GrabLevels().GetLast();
	if (!levelIn && !level.IsEmpty())
		_AddSavedLevel(level);
	m_pScene->GrabProgression() = save->m_oPlayerProgression;
	if (saves)
		saves->m_bRequestsEnabled = true;
	m_pScene->ApplySaveToCurrentScene();
	m_pScene->m_oMasterLevelChanged.Call(level);
	return true;
}

bool oCK7PlayGs::_AddSavedLevel(oCResourceRef const& level)
{
	oCStreamedGameLevel* added = nullptr;
	if (m_pScene->GrabStreamer().AddMasterLevel(level, added, true))
		return true;
	oReportError("Game", "the saved level %s could not be loaded", level.GetPath().GetPtr());
	return false;
}

void oCK7PlayGs::OnExit(oSTime const& time)
{
	// A state popped at a brute exit started nothing: the scene stays as it is.
	if (m_pScene && m_bPlayStarted)
	{
		if (oCK7SavesSceneContext* saves = m_pScene->GetSavesContext())
			saves->m_bRequestsEnabled = false;
		// The camp's exit checkpoint lives in the level: the camp is left
		// before the stop despawns it.
		if (m_pScene->m_pCampArea)
			m_pScene->ExitCamp(true);
		m_pScene->GameStop();
		m_pScene->m_bDialogue = false;
		m_pScene->m_bLurk = false;
		m_pScene->m_bCameraActivatorActive = false;
		oCGameStreamer& streamer = m_pScene->GrabStreamer();
		oCTVector<oCResourceRef> const& masters = streamer.GetMasterLevels();
		if (!masters.IsEmpty() && !(masters[masters.GetLength() - 1] == c_rrK7InGameSettingsLevel))
			streamer.RemoveLastMasterLevel(true);
		m_pScene->GameStart();
		m_pScene->GrabHud().SetRootVisible(false, true);
		if (oIGame* game = GetGame())
		{
			oK7ControlGlobalMusicStart(*game);
			oK7ControlGlobalMusicSequence(*game, oSK7MainMenuMusicSequence::Menu);
		}
	}
	oCGamePlayGs::OnExit(time);
}

void oCK7PlayGs::OnChildPushed(oSTime const& time)
{
	oCGamePlayGs::OnChildPushed(time);
	if (m_pScene && !m_pScene->IsPaused())
		m_pScene->GamePause(true);
}

void oCK7PlayGs::OnChildPoping(oSTime const& time) { oCGamePlayGs::OnChildPoping(time); }

void oCK7PlayGs::OnChildPoped(oSTime const& time)
{
	oCGamePlayGs::OnChildPoped(time);
	if (m_pScene && m_pScene->IsPaused())
		m_pScene->GamePause(false);
	if (m_bCreditsShown)
	{
		m_bCreditsShown = false;
		m_bMenusAllowed = true;
		oK7SetGameplayGroup(true);
		if (oIGame* game = GetGame())
			oK7ControlGlobalCreditsStop(*game);
		if (oCEntitySceneContext* entities = m_pScene ? oGetEntityContext(*m_pScene) : nullptr)
			entities->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("END_CREDITS")));
		// The game is over: its title screen comes back, as from the pause
		// menu's Quit. Without one play goes on.
		oCGameStateStack* stack = GetStack();
		if (oIGameState* menu = stack ? stack->FindTopMostOfKind(*oCTRegisterClass<oCK7MainMenuGs>::MetaClass()) : nullptr)
			static_cast<oCK7MainMenuGs*>(menu)->StartBackLoadingScreen();
	}
}

void oCK7PlayGs::PreUpdate(oSTime const&)
{
	if (m_bFocusChanged)
	{
		if (m_pScene)
			m_pScene->LostFocusPause(!s_bLastHasFocus);
		oK7SetGameplayGroup(s_bLastHasFocus);
		// A child (a menu) keeps the sound as it has it.
		if (GetChildState() == nullptr)
			oK7PauseMasterEventCategory(!s_bLastHasFocus);
		m_bFocusChanged = false;
	}
	bool const focus = oPlatform::HasFocus();
	if (m_pScene == nullptr)
		return;
	if (focus != s_bLastHasFocus)
	{
		s_bLastHasFocus = focus;
		m_bFocusChanged = true;
	}
	if (!HasFocus(true) || !m_pScene->IsStarted())
		return;
	if (m_bMenusAllowed)
	{
		if (oK7TestPauseMenuKeysStroke())
		{
			oCK7PauseMenuGs* pause = oNew<oCK7PauseMenuGs>();
			pause->m_pScene = m_pScene;
			pause->m_bInputControlCinematic = m_bInputControlCinematic;
			PushChildState(*pause);
			return;
		}
		if (!m_bInputControlCinematic && oK7TestGameMenuKeysStroke())
		{
			oCK7GameMenuGs* menu = oNew<oCK7GameMenuGs>();
			menu->m_pScene = m_pScene;
			PushChildState(*menu);
			return;
		}
	}
	// Reloading the last save loses the progress since: developers only.
	oCInputModule* input = oCInputModule::GetSingleton();
	if (input && AreDevShortcutsOn() && input->GetKeyState(oSInputKey::EType(oSInputKey::A + 2)).IsPressed())
	{
		oCInputKeyState const& f5 = input->GetKeyState(oSInputKey::EType(oSInputKey::F1 + 4));
		oCInputKeyState const& f6 = input->GetKeyState(oSInputKey::EType(oSInputKey::F1 + 5));
		if (f5.IsJustStroke() && !f5.IsEaten())
			RequestSave();
		else if (f6.IsJustStroke() && !f6.IsEaten())
			RequestLoad();
	}
}

void oCK7PlayGs::RequestSave()
{
	if (m_pScene && m_pScene->IsStarted())
		m_pScene->RequestSave();
}

void oCK7PlayGs::RequestLoad()
{
	if (m_pScene && m_pScene->IsStarted())
		m_pScene->RequestLoad();
}

void oCK7PlayGs::ShowCredits()
{
	m_oCalls.Add("ShowCredits");
	if (m_bCreditsShown)
		return;
	oIGame* game = GetGame();
	oIGameState* found = game ? game->GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7RootGs>::MetaClass()) : nullptr;
	// Nothing would ever pop the credits: the menus stay as they are.
	if (found == nullptr)
	{
		oReportError("Game", "no root state on the stack: the end credits are not shown");
		return;
	}
	oCK7RootGs& root = static_cast<oCK7RootGs&>(*found);
	m_bMenusAllowed = false;
	m_bCreditsShown = true;
	oK7SetGameplayGroup(false);
	oCK7GameCreditsGs* credits = oCK7GameCreditsGs::Create(*game, root, oSK7GameUiLayer::WarnMessage);
	credits->m_bFadeInOnCreation = false;
	oK7ControlGlobalCreditsStart(*game);
	AskPushChildState(*credits);
}
