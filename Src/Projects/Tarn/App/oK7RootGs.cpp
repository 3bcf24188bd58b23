/*
 * Runs the state at the bottom of the stack: it owns the single game scene and leads the start of
 * the game from the intros through the settings load, the engagement screen and the save reading
 * to the main menu. That path is a state machine on m_eK7State, moved partly by PreUpdate and
 * partly by callbacks from two loading screens, the base class and the saves context. The
 * callbacks that move it check the current state first, so a late or repeated call changes
 * nothing. OnEnter builds on the scene and OnExit takes the same things down. The now-saving icon
 * runs beside all this on its own timers.
 */
#include "Tarn/App/oK7RootGs.h"

#include "ConsolesEngine/oEngagementGs.h"
#include "Engine/App/oGame.h"
#include "Engine/App/oGameInputDef.h"
#include "Engine/App/oGameUiDesktop.h"
#include "Engine/App/oIEngine.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Files/oConfigFile.h"
#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oPlatform.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/App/oK7RootSettingGo.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Render/oK7RenderPipeline.h"
#include "Theora/oTheoraVideoDecoder.h"
#include "Ui/oUILabel.h"
#include "VideoGame/oVideoGs.h"

namespace
{
	// The intro clips stay decodable.
	bool const g_bK7RootTheora = (_oForceLoadTheora(), true);

	oCResourceRef oK7UiRef(char const* path) { return oCResourceRef(oCTStrLiteral<char>("Ui"), oCTStr<char>(path)); }

	// One intro clip: a video and the music played with it, both file names in the "Videos"
	// archive.
	struct oSK7Intro
	{
		char const* m_szVideo;
		char const* m_szMusic;
	};
	// The constructor adds the clips to the intro states in the order of this table.
	oSK7Intro const c_aK7Intros[] = {
		{"Quillon.ogv", "Quillon.ogg"},
		{"Vantor.ogv", "Vantor.ogg"},
		{"Zentrik.ogv", "Zentrik.ogg"},
		{"BVK.ogv", "BVK.ogg"},
	};
} // namespace

// Set back to false on each OnEnter before the engine config is read, so a value from an earlier
// root does not linger when there is no engine.
bool g_bK7MenuBackground = false;

oCResourceRef const c_rrK7SystemMessageUiDesc = oK7UiRef("Menus/SystemMessageUiDesc.level.ot");
oCResourceRef const c_rrK7EngagementUiDesc = oK7UiRef("Menus/EngagementUiDesc.level.ot");
oCResourceRef const c_rrK7EngagementModalUiDesc = oK7UiRef("Menus/EngagementModalUiDesc.level.ot");
oCResourceRef const c_rrK7MainMenuBackground = oK7UiRef("Menus/MainMenuBackground.level.ot");
// This level and the front end's settings below are added together, behind the root settings
// loading screen.
oCResourceRef const c_rrK7RootSettingsLevel(oCTStrLiteral<char>("Settings"), oCTStrLiteral<char>("RootSettings.level.ot"));
oCResourceRef const c_rrK7FrontEndSettingsLevel(oCTStrLiteral<char>("Settings"), oCTStrLiteral<char>("FrontEnd.level.ot"));
oCResourceRef const c_rrK7NowSavingUiDesc = oK7UiRef("Menus/NowSavingUiDesc.level.ot");
oCResourceRef const c_rrK7CreditsUiDesc = oK7UiRef("Menus/CreditsUiDesc.level.ot");
oCResourceRef const c_rrK7CreditsBigTitleUiDesc = oK7UiRef("Menus/CreditsBigTitleUiDesc.level.ot");
oCResourceRef const c_rrK7CreditsTitleUiDesc = oK7UiRef("Menus/CreditsTitleUiDesc.level.ot");
oCResourceRef const c_rrK7CreditsNameUiDesc = oK7UiRef("Menus/CreditsNameUiDesc.level.ot");

oREGISTER_CLASS(oCK7RootGs)
void oCK7RootGs::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Tarn root state")); }

// The main menu is kept as a class id and resolved when it is pushed, in _OnSaveOperationEnd. A
// root that is not the start of the game gets no intros.
oCK7RootGs::oCK7RootGs(bool startOfGame) : m_uMainMenuClassId(oCK7MainMenuGs::c_uClassId), m_bStartOfGame(startOfGame)
{
	// Must be set before OnEnter calls GameStart on the scene.
	m_oScene.m_bAddInGameSettings = true;
	if (!startOfGame)
		return;
	for (oSK7Intro const& intro : c_aK7Intros)
	{
		oCVideoGs* video = oNew<oCVideoGs>(oCResourceRef(oCTStrLiteral<char>("Videos"), oCTStr<char>(intro.m_szVideo)),
			oCResourceRef(oCTStrLiteral<char>("Videos"), oCTStr<char>(intro.m_szMusic)));
		video->SetMinDuration(c_fIntroMinDuration);
		GrabIntroStates().AddCopy(video);
	}
}

oCK7RootGs::~oCK7RootGs() = default;

// Without root settings the caller gets a shared empty object, so the returned reference stays
// valid and needs no null test.
oCGameCredits const& oCK7RootGs::GetGameCredits() const
{
	static oCGameCredits const s_oNone;
	return m_pRootSettings ? m_pRootSettings->GetGameCredits() : s_oNone;
}

// Type 0 is a big title, 1 a title, and any other value falls to the name layout: 2 and 7 give the
// same screen.
oCResourceRef const& oCK7RootGs::GetLineCreditUiDesc(unsigned lineType)
{
	return lineType == 0 ? c_rrK7CreditsBigTitleUiDesc : lineType == 1 ? c_rrK7CreditsTitleUiDesc
																	   : c_rrK7CreditsNameUiDesc;
}

// The scene gets its game and starts before the message boxes and the saving icon are set up on
// it. A root that is not the start of the game stops after the scene: no loading screens, no
// messages, no icon, no intros.
void oCK7RootGs::OnEnter(oSTime const& time)
{
	if (oK7Sku::CanChooseLanguage())
		SetInitLanguage(false);
	oCConsolesRootGs::OnEnter(time);
	g_bK7MenuBackground = false;
	if (oIEngine* engine = oIEngine::GetSingleton())
		engine->GetEngineConfigFile().ReadBool(oCTStrLiteral<char>("Tarn"), oCTStrLiteral<char>("MenuBackground"), g_bK7MenuBackground);

	oIGame* game = GetGame();
	// Null when the game is of another class; the layers below then all fall back to the plain
	// desktop, and to null without a game.
	oCK7Game* k7 = dynamic_cast<oCK7Game*>(game);
	oCGameUiDesktop* desktop = game ? game->GetGameUiDesktop() : nullptr;
	oCUIWindow* menu = k7 ? k7->GetUiLayer(oSK7GameUiLayer::Menu) : desktop;
	oCUIWindow* warn = k7 ? k7->GetUiLayer(oSK7GameUiLayer::WarnMessage) : desktop;
	oCUIWindow* saving = k7 ? k7->GetUiLayer(oSK7GameUiLayer::NowSaving) : desktop;
	oCIntRect const rect = desktop ? desktop->GetRootRect() : oCIntRect(0, 0, 0, 0);
	if (m_bStartOfGame && menu && warn)
	{
		SetInitialEngagementConfig(oCEngagementGsConfig(m_oScene, *menu, c_rrK7EngagementUiDesc, rect));
		oCEngagementGsConfig additional(m_oScene, *warn, c_rrK7EngagementModalUiDesc, rect);
		additional.m_bDiscardVisible = true;
		SetAdditionalEngagementConfig(additional);
	}

	if (game)
	{
		m_oScene._SetGame(*game);
		m_oScene.GameStart();
		// The HUD stays hidden under the menus; the play state shows it on entry and hides it
		// again on exit.
		m_oScene.GrabHud().SetRootVisible(false, true);
		if (k7 && k7->GetRenderPipeline())
			k7->GetRenderPipeline()->SetDefaultSceneGraph(&m_oScene.GrabSceneGraph());
	}
	if (!m_bStartOfGame)
		return;

	if (k7 && desktop)
	{
		// Both callbacks are bound before Init, for each of the two screens. The started call does
		// the loading work, the ended call moves the state on.
		m_oRootSettingsLoadingScreen.m_oLoadingStarted = oCTCall1<oSTime const&>(this, &oCK7RootGs::_RootSettingsLoadStarted);
		m_oRootSettingsLoadingScreen.m_oLoadingEnded = oCTCall1<oSTime const&>(this, &oCK7RootGs::_RootSettingsLoadFinished);
		m_oRootSettingsLoadingScreen.m_bShowProgressGauge = false;
		m_oRootSettingsLoadingScreen.Init(*desktop, *k7);
		m_oSavesLoadingScreen.m_oLoadingStarted = oCTCall1<oSTime const&>(this, &oCK7RootGs::_SaveLoadStarted);
		m_oSavesLoadingScreen.m_oLoadingEnded = oCTCall1<oSTime const&>(this, &oCK7RootGs::_SaveLoadFinished);
		m_oSavesLoadingScreen.m_bShowProgressGauge = false;
		m_oSavesLoadingScreen.Init(*desktop, *k7);

		oCModalSystemMessageGs::ConfigureUi(m_oScene, c_rrK7SystemMessageUiDesc, *warn, rect, oCModalSystemMessageGs::oTPauseCall(this, &oCK7RootGs::_Pause));
		oCModalSystemMessageGs::ConfigureKeys(k7->GrabMenuKey(oCK7Game::ValidateKey), k7->GrabMenuKey(oCK7Game::CancelKey));
		oCModalSystemMessageGs::ConfigureNavigationKeys(k7->GrabMenuKey(oCK7Game::UpKey), k7->GrabMenuKey(oCK7Game::DownKey),
			k7->GrabMenuKey(oCK7Game::RightKey), k7->GrabMenuKey(oCK7Game::LeftKey));
		// Remembered so that OnExit clears the message configuration only when this root made it.
		m_bMessagesConfigured = true;
	}
	if (saving && m_oNowSavingHolder.CreateGameUiFromLevel(m_oScene, c_rrK7NowSavingUiDesc, *saving, rect))
	{
		m_oNowSavingHolder.SetVisibleRightNow(false);
		// The cast holds because the search asks for the label's class as well as its identifier.
		m_pNowSavingLabel = static_cast<oCUILabel*>(
			m_oNowSavingHolder.FindChildWindowByIdentifierAndTypeRec(oCTStrLiteral<char>("SAVE_ICON_LABEL"), *oCTRegisterClass<oCUILabel>::MetaClass()));
		// An icon without its label would show frozen: none at all instead.
		if (m_pNowSavingLabel == nullptr)
		{
			oReportError("Tarn", "now-saving screen '%s/%s' has no label \"SAVE_ICON_LABEL\"; no saving icon is shown",
				c_rrK7NowSavingUiDesc.GetArchiveId().GetPtr(), c_rrK7NowSavingUiDesc.GetPath().GetPtr());
			m_oNowSavingHolder.DestroyGameUi();
		}
	}
	else if (saving)
		oReportError("Tarn", "now-saving screen '%s/%s' does not build; no saving icon is shown", c_rrK7NowSavingUiDesc.GetArchiveId().GetPtr(),
			c_rrK7NowSavingUiDesc.GetPath().GetPtr());
	// Comes last, once the screens, messages and icon that can be built are in place.
	SetReadyForIntros();
}

void oCK7RootGs::OnExit(oSTime const& time)
{
	// The callback that starts this music is bound only by a start-of-game root.
	if (m_bStartOfGame && GetGame())
		oK7ControlGlobalMusicStop(*GetGame());
	// The level belongs to the streamer, which removes it below; the pointer is dropped first.
	m_pRootSettingsLevel = nullptr;
	m_oRootSettingsLoadingScreen.Destroy();
	m_oSavesLoadingScreen.Destroy();
	// A message opened after this root would build on its freed scene.
	if (m_bMessagesConfigured)
		oCModalSystemMessageGs::ClearConfiguration();
	m_bMessagesConfigured = false;
	// Normally _OnSaveOperationEnd has unsubscribed already. This covers a root that leaves while
	// the saves are still being read, whose handler would otherwise be called on a dead state.
	if (oCK7SavesSceneContext* saves = m_oScene.GetSavesContext(); saves && m_bSaveEndSubscribed)
		saves->m_oOnRequestEnded.Remove(this, &oCK7RootGs::_OnSaveOperationEnd);
	m_bSaveEndSubscribed = false;
	// The pipeline holds a pointer into m_oScene, a member of this state, and must not keep it
	// past the state.
	if (oCK7Game* k7 = dynamic_cast<oCK7Game*>(GetGame()); k7 && k7->GetRenderPipeline())
		k7->GetRenderPipeline()->SetDefaultSceneGraph(nullptr);
	// The reverse of OnEnter: stop, remove the levels, then let go of the game. Skipped when
	// OnEnter found no game.
	if (m_oScene.GetGame())
	{
		m_oScene.GameStop();
		m_oScene.GrabStreamer().RemoveAllMasterLevels();
		m_oScene._ClearGame();
	}
	if (m_oNowSavingHolder.GetScene())
		m_oNowSavingHolder.DestroyGameUi();
	m_pNowSavingLabel = nullptr;
	oCConsolesRootGs::OnExit(time);
}

void oCK7RootGs::OnChildPushed(oSTime const& time)
{
	oCConsolesRootGs::OnChildPushed(time);
	// The engagement screen may not be built yet at the push, so the push only raises a flag and
	// _WatchLogo looks again on each update.
	if (oIGameState* child = GetChildState(); child && child->GetClassId() == oCEngagementGs::c_uClassId)
		m_bWatchLogo = true;
}

void oCK7RootGs::OnChildPoping(oSTime const& time) { oCConsolesRootGs::OnChildPoping(time); }

// Polls until the engagement state has a screen, checks its "LOGO" element once and stops. It also
// stops when the child on top is no longer an engagement state. The class id must match exactly,
// which is what makes the static cast valid.
void oCK7RootGs::_WatchLogo()
{
	if (!m_bWatchLogo)
		return;
	oIGameState* child = GetChildState();
	oCEngagementGs* engagement = child && child->GetClassId() == oCEngagementGs::c_uClassId ? static_cast<oCEngagementGs*>(child) : nullptr;
	if (engagement == nullptr)
	{
		m_bWatchLogo = false;
		return;
	}
	if (oCUIWindow* screen = engagement->GetScreen())
	{
		oK7CheckLocalizedUiElement(*screen, oCTStrLiteral<char>("LOGO"));
		m_bWatchLogo = false;
	}
}

void oCK7RootGs::PreUpdate(oSTime const& time)
{
	oCConsolesRootGs::PreUpdate(time);
	if (m_bStartOfGame)
	{
		_WatchLogo();
		// At most one step per update.
		switch (m_eK7State)
		{
		case oSK7RootGsState::RootSettingLoadNotStarted:
			// The settings load waits until the base has got as far as waiting for engagement.
			if (GetRootState() == oSConsolesRootGsState::WaitReadyForEngage)
			{
				m_oRootSettingsLoadingScreen.StartLoading(0.5f, nullptr, false);
				_SetK7State(oSK7RootGsState::RootSettingLoadStarted);
			}
			break;
		case oSK7RootGsState::RootSettingLoadStarted:
			m_oRootSettingsLoadingScreen.UpdateLoadProgress(time);
			break;
		// A return to engagement from the main menu. The settings are in already, so their load is
		// skipped. The state changes before SetReadyForEngage because OnInitialEngagementOk
		// accepts ReadyForEngage only, even if it is called from within.
		case oSK7RootGsState::EngageRequested:
			_SetK7State(oSK7RootGsState::ReadyForEngage);
			SetReadyForEngage();
			break;
		// _SaveLoadStarted acts only in SavesLoadStarting, so the state moves there one update
		// before the loading screen is first advanced.
		case oSK7RootGsState::Engaged:
			_SetK7State(oSK7RootGsState::SavesLoadStarting);
			break;
		case oSK7RootGsState::SavesLoadStarting:
			m_oSavesLoadingScreen.UpdateLoadProgress(time);
			break;
		default:
			break;
		}
		// A screen that is no longer loading still needs updates to finish its fade, whatever the
		// state has become.
		if (!m_oRootSettingsLoadingScreen.IsActive())
			m_oRootSettingsLoadingScreen.UpdateFading(time);
		if (!m_oSavesLoadingScreen.IsActive())
			m_oSavesLoadingScreen.UpdateFading(time);
	}
	_UpdateNowSaving(time.m_fDelta);
	if (m_oScene.GetGame())
		m_oScene._GameUpdate(time, oSUpdateOptions());
}

void oCK7RootGs::_RootSettingsLoadStarted(oSTime const&)
{
	// The null test keeps a second call from adding the levels twice; a failed load leaves the
	// pointer null, so a later call tries again.
	if (m_pRootSettingsLevel == nullptr)
	{
		if (!m_oScene.GrabStreamer().AddMasterLevel(c_rrK7RootSettingsLevel, m_pRootSettingsLevel, true))
			m_pRootSettingsLevel = nullptr;
		// The front end's level data (the chapter list) comes with it.
		oCStreamedGameLevel* frontEnd = nullptr;
		// A failure here is reported but does not stop the start of the game.
		if (!m_oScene.GrabStreamer().AddMasterLevel(c_rrK7FrontEndSettingsLevel, frontEnd, true))
			oReportError("Tarn", "the front end's settings '%s/%s' do not load: no chapter is offered", c_rrK7FrontEndSettingsLevel.GetArchiveId().GetPtr(),
				c_rrK7FrontEndSettingsLevel.GetPath().GetPtr());
	}
	if (oIGame* game = GetGame())
	{
		oK7ControlGlobalMusicStart(*game);
		oK7ControlGlobalMusicSequence(*game, oSK7MainMenuMusicSequence::EType(0));
	}
}

void oCK7RootGs::_RootSettingsLoadFinished(oSTime const&)
{
	if (m_eK7State != oSK7RootGsState::RootSettingLoadStarted)
		return;
	_SetK7State(oSK7RootGsState::ReadyForEngage);
	SetReadyForEngage();
	if (m_pRootSettings)
	{
		// Sentences are picked by index, so their order in the root settings matters: 5 and 6
		// serve the profile message, 0 and 1 the pad message.
		ConfigureX1ProfileDisconnectedMessage(
			m_pRootSettings->GetSentence(5).GetSentence(), m_pRootSettings->GetSentence(6).GetSentence());
		ConfigurePadDisconnectedMessage(m_pRootSettings->GetSentence(0).GetSentence(), m_pRootSettings->GetSentence(1).GetSentence());
	}
}

// The first time is left to the settings load, which calls SetReadyForEngage itself when it ends.
// Later calls count only from the main menu, and PreUpdate does the rest.
void oCK7RootGs::OnWaitReadyForEngage(bool firstTime)
{
	if (!firstTime && m_eK7State == oSK7RootGsState::MainMenu)
		_SetK7State(oSK7RootGsState::EngageRequested);
}

void oCK7RootGs::OnInitialEngagementOk()
{
	if (m_eK7State != oSK7RootGsState::ReadyForEngage)
		return;
	_SetK7State(oSK7RootGsState::Engaged);
	m_oSavesLoadingScreen.StartLoading(0.f, nullptr, true);
}

void oCK7RootGs::_SaveLoadStarted(oSTime const&)
{
	if (m_eK7State != oSK7RootGsState::SavesLoadStarting)
		return;
	// Set before any reading: _OnSaveOperationEnd drops what arrives in another state, and a
	// request may end inside the calls below.
	_SetK7State(oSK7RootGsState::SavesLoadWaiting);
	oCK7SavesSceneContext* saves = m_oScene.GetSavesContext();
	if (saves == nullptr)
	{
		// Nothing to load: the menu comes at once.
		oSK7SaveRequest done;
		// The handler takes a Slot request whose action is Load; the target is set here and the
		// action keeps its default.
		done.m_eTarget = oSK7SaveRequest::Slot;
		_OnSaveOperationEnd(done);
		return;
	}
	// Subscribed before the reading starts so that no end is missed; the flag prevents a double
	// subscription.
	if (!m_bSaveEndSubscribed)
		saves->m_oOnRequestEnded.Add(this, &oCK7RootGs::_OnSaveOperationEnd);
	m_bSaveEndSubscribed = true;
	_ReadAllSaves(*saves);
}

// Requests are enabled for these calls only; play enables them again when it starts. Old data is
// cleared first. The slots are asked for last because the end of a slot load is what brings the
// menu, after the profile and settings requests were made.
void oCK7RootGs::_ReadAllSaves(oCK7SavesSceneContext& saves)
{
	saves.m_bRequestsEnabled = true;
	saves.ClearAllSave();
	saves.LoadProfile();
	saves.LoadSettings();
	saves.LoadAllProgressionSlot();
	saves.m_uCurrentProgressionSlot = 0;
	saves.m_bRequestsEnabled = false;
}

// The first slot load to end brings the menu; later ones find the state at MainMenu and are
// dropped. The outcome of the load is not tested here, so an empty slot leads to the menu too.
void oCK7RootGs::_OnSaveOperationEnd(oSK7SaveRequest& request)
{
	if (m_eK7State != oSK7RootGsState::SavesLoadWaiting || request.m_eTarget != oSK7SaveRequest::Slot ||
		request.m_eAction != oSK7SaveRequest::Load)
		return;
	m_oSavesLoadingScreen.OnAsyncLoadFinished();
	_SetK7State(oSK7RootGsState::MainMenu);
	oIMetaClass const* menu = oCMetaClassLister::GrabInstance()->TryFindMetaClass(m_uMainMenuClassId);
	// The id must name a known class, of the main menu's kind, that can be created. Otherwise the
	// standard main menu takes its place, so the cast below holds.
	if (menu == nullptr || !menu->IsKindOf(*oCTRegisterClass<oCK7MainMenuGs>::MetaClass()) || !menu->IsCreatable())
	{
		oReportError("Root", "class id 0x%08X names no main menu: the main menu is shown", m_uMainMenuClassId);
		menu = oCTRegisterClass<oCK7MainMenuGs>::MetaClass();
	}
	// Nothing is pushed over a child already there or waiting to be pushed.
	if (GetChildState() == nullptr && GetPendingChildState() == nullptr)
		PushChildState(*menu->CreateObjectPtrT<oCK7MainMenuGs>());
	// One use only: ends of saves made during play must not come here. _SaveLoadStarted subscribes
	// again for the next reading.
	if (oCK7SavesSceneContext* saves = m_oScene.GetSavesContext(); saves && m_bSaveEndSubscribed)
		saves->m_oOnRequestEnded.Remove(this, &oCK7RootGs::_OnSaveOperationEnd);
	m_bSaveEndSubscribed = false;
}

void oCK7RootGs::LoadMenuBackground()
{
	oCStreamedGameLevel* level = nullptr;
	// The heroes move only when the level came in; otherwise they stay where they are.
	if (m_oScene.GrabStreamer().AddMasterLevel(c_rrK7MainMenuBackground, level, true))
		m_oScene.TeleportHerosPosToCheckPoint();
}

// Removed by its reference, not as the last master level, so other levels on the scene are left
// alone.
void oCK7RootGs::UnloadMenuBackground() { m_oScene.GrabStreamer().RemoveMasterLevel(c_rrK7MainMenuBackground, true); }

// Keeps a shown icon up for at least c_fNowSavingMinTime. A hide asked with time left is only
// noted, and _UpdateNowSaving carries it out once the time is up; a new show before that restarts
// the time and cancels the hide. Calls are recorded even when there is no icon.
void oCK7RootGs::SetNowSavingVisible(bool visible)
{
	m_oNowSavingCalls.Add("SetNowSavingVisible", visible ? 1.f : 0.f);
	if (m_oNowSavingHolder.GetWindow() == nullptr)
		return;
	if (visible)
	{
		m_oNowSavingHolder.SetVisible(true);
		m_bNowSavingShown = true;
		m_fNowSavingTimeLeft = c_fNowSavingMinTime;
		// A hide asked during an earlier display is over with it.
		m_bNowSavingEarlyHide = false;
		return;
	}
	if (m_fNowSavingTimeLeft > 0.f)
		m_bNowSavingEarlyHide = true;
	else
		_HideNowSaving(true);
}

// Clearing the early hide matters as much as hiding: while it is set, _UpdateNowSaving would hide
// again on every update.
void oCK7RootGs::_HideNowSaving(bool atOnce)
{
	if (atOnce)
		m_oNowSavingHolder.SetVisibleRightNow(false);
	else
		m_oNowSavingHolder.SetVisible(false);
	m_bNowSavingShown = false;
	m_bNowSavingEarlyHide = false;
}

// Hides the icon once a noted hide has waited out the minimum time; in all other cases it only
// advances the dots.
void oCK7RootGs::_UpdateNowSaving(float dt)
{
	if (m_fNowSavingTimeLeft > 0.f)
		m_fNowSavingTimeLeft = std::max(0.f, m_fNowSavingTimeLeft - dt);
	bool const built = m_oNowSavingHolder.GetWindow() != nullptr;
	if (m_fNowSavingTimeLeft > 0.f || !m_bNowSavingEarlyHide || !built)
	{
		// The clamp makes the test for exactly zero below reliable. A negative timer is neither
		// counted down nor equal to zero, so it holds the dots still.
		if (m_fDotTimer >= 0.f)
			m_fDotTimer = std::max(0.f, m_fDotTimer - dt);
		if (m_fDotTimer == 0.f && m_pNowSavingLabel)
		{
			m_pNowSavingLabel->SetTitle(oCTStr<char>(m_iDotCount == 0 ? "." : m_iDotCount == 1 ? ".."
																							   : "..."));
			// The count names the text of the next step: 0 shows ".", 1 "..", 2 "...", then back
			// to 0. A negative count shows "..." and also restarts at 0.
			m_iDotCount = m_iDotCount >= 2 || m_iDotCount < 0 ? 0 : m_iDotCount + 1;
			m_fDotTimer = c_fNowSavingDotPeriod;
		}
		return;
	}
	_HideNowSaving(false);
}

void oCK7RootGs::PushPadDiscoMessage(oSInputPadChange const& change)
{
	oCGameStateStack* stack = GetStack();
	if (stack == nullptr)
		return;
	oCTString<char> title = GetPadDiscoTitle();
	oCTString<char> message = GetPadDiscoMessageText();
	OnConfigurePadDisconnectedMessage(change, title, message);
	oCK7ModalSystemMessageGs* box = oNew<oCK7ModalSystemMessageGs>();
	box->Initialize(title, message, oSModalSystemMessageMode::OkOnly);
	box->m_oResultCall = oCModalSystemMessageGs::oTResultCall(static_cast<oCConsolesRootGs*>(this), &oCConsolesRootGs::_InputPadFoundMsgGsExit);
	// Recorded before the push and taken back if the stack refuses the box, so the base does not
	// go on waiting for an answer.
	_SetPadDiscoMessage(box);
	if (!stack->Push(*box))
		_SetPadDiscoMessage(nullptr);
}

// Switches between pad and keyboard on new presses, so a button held down does not fight the other
// device. A mouse button counts as the keyboard. When both are pressed anew in one update the mode
// flips: keyboard allowed becomes pad, pad becomes keyboard.
void oCK7RootGs::_UpdatePcInputMode()
{
	oCInputModule const* input = oCInputModule::GetSingleton();
	oCGameInputDefList* list = oCGameInputDefList::GrabSingle();
	if (input == nullptr)
		return;
	bool const pad = input->HasAnyUnionPadButtonPressed(false);
	bool const keyboard = input->HasAnyKeyboardKeyPressed(false) || input->HasAnyMouseButtonPressed(false);
	bool const newPad = pad && !m_bLastPadPressed;
	bool const newKeyboard = keyboard && !m_bLastKeyboardPressed;
	// Stored before the list is tested, so a press made without a list is not taken for a new one
	// later.
	m_bLastPadPressed = pad;
	m_bLastKeyboardPressed = keyboard;
	if (list == nullptr)
		return;
	bool allowed = list->IsKeyboardAllowed();
	if (allowed && newPad)
		allowed = false;
	else if (!allowed && newKeyboard)
		allowed = true;
	// Applied on every call, while the list is told only when the mode changes.
	oPlatform::SetCursorVisibilityMode(oPlatform::oCursorVisibilityMode::EType(allowed ? 0 : 2));
	if (allowed != list->IsKeyboardAllowed())
		list->SetKeyboardAllowed(allowed);
}
