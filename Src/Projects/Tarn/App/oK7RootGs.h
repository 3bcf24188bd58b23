#pragma once
// oCK7RootGs: the game's first and lowest state, alive for the whole run,
// over the console root state that every game of the engine shares. It owns
// the single game scene: on entry it gives the scene the game and starts it,
// every frame it updates the scene after the states' shared work and before
// the states above it, and on exit it stops the scene and takes the game
// back. Game objects reach the scene through oCK7Game::GrabGameScene.
//
// Its own sub-states run the road to the main menu on top of the base's
// intros and engagement:
//
//     0 RootSettingLoadNotStarted -> (intros done) 1 RootSettingLoadStarted
//       -> (root settings loaded) 3 ReadyForEngage -> (press start)
//       4 Engaged -> 5 SavesLoadStarting -> 6 SavesLoadWaiting
//       -> (first progression slot loaded) 7 MainMenu
//
// (2 EngageRequested: back to the press-start screen from the main menu.)
// The four intro clips of "Videos" are queued at construction, each
// skippable after 1 s; a clip that does not load pops at once. A root built
// for a tool or a test that only wants the scene passes false to the
// protected constructor: no intro, no screen, no menu, the scene alone.
// Main thread only.

#include "ConsolesEngine/oConsolesRootGs.h"
#include "Engine/App/oWindowDescHolder.h"
#include "Resource/oResourceRef.h"
#include "Tarn/FrontEnd/oK7LoadingScreen.h"
#include "Tarn/Scene/oK7GameScene.h"

class oCGameCredits;
class oCK7RootSettingGo;
class oCStreamedGameLevel;
class oCUILabel;
class oCSaveContextRequest;
using oSK7SaveRequest = oCSaveContextRequest;

struct oSK7RootGsState
{
	enum EType : int
	{
		RootSettingLoadNotStarted = 0,
		RootSettingLoadStarted = 1,
		EngageRequested = 2,
		ReadyForEngage = 3,
		Engaged = 4,
		SavesLoadStarting = 5,
		SavesLoadWaiting = 6,
		MainMenu = 7,
	};
};

// Whether the main menus load their background level ("MenuBackground" of
// section "Tarn" of the engine configuration, read at every root entry).
extern bool g_bK7MenuBackground;

// The screens and levels the root state and its menus use.
extern oCResourceRef const c_rrK7SystemMessageUiDesc;
extern oCResourceRef const c_rrK7EngagementUiDesc;
extern oCResourceRef const c_rrK7EngagementModalUiDesc;
extern oCResourceRef const c_rrK7MainMenuBackground;
extern oCResourceRef const c_rrK7RootSettingsLevel;
// The front end's level data, loaded with the root settings.
extern oCResourceRef const c_rrK7FrontEndSettingsLevel;
extern oCResourceRef const c_rrK7NowSavingUiDesc;
extern oCResourceRef const c_rrK7CreditsUiDesc;
extern oCResourceRef const c_rrK7CreditsBigTitleUiDesc;
extern oCResourceRef const c_rrK7CreditsTitleUiDesc;
extern oCResourceRef const c_rrK7CreditsNameUiDesc;

class oCK7RootGs : public oCConsolesRootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCK7RootGs, oCConsolesRootGs, 0x0E83DF83)

public:
	// The whole start of the game.
	oCK7RootGs() : oCK7RootGs(true) {}
	~oCK7RootGs() override;

	void OnEnter(oSTime const& time) override;
	void OnExit(oSTime const& time) override;
	void OnChildPushed(oSTime const& time) override;
	void OnChildPoping(oSTime const& time) override;
	// The base's shared work, the road's step, the now-saving icon, then the scene.
	void PreUpdate(oSTime const& time) override;

	void OnWaitReadyForEngage(bool firstTime) override;
	void OnInitialEngagementOk() override;
	void PushPadDiscoMessage(oSInputPadChange const& change) override;
	// A new pad press forbids the keyboard (and hides the cursor), a new
	// key or mouse press allows it again; a held button switches nothing.
	void _UpdatePcInputMode() override;

	oCK7GameScene& GrabK7Scene() { return m_oScene; }
	oSK7RootGsState::EType GetK7State() const { return m_eK7State; }
	bool RunsStartOfGame() const { return m_bStartOfGame; }
	oCK7LoadingScreen& GrabRootSettingsLoadingScreen() { return m_oRootSettingsLoadingScreen; }
	oCK7LoadingScreen& GrabSavesLoadingScreen() { return m_oSavesLoadingScreen; }

	// The root settings object while it is registered (null otherwise).
	void RegisterRootSettingsGo(oCK7RootSettingGo& settings) { m_pRootSettings = &settings; }
	void UnregisterRootSettingsGo(oCK7RootSettingGo& settings)
	{
		if (m_pRootSettings == &settings)
			m_pRootSettings = nullptr;
	}
	oCK7RootSettingGo* GetRootSettingsGo() const { return m_pRootSettings; }
	// The root settings object's credits; empty ones without it.
	oCGameCredits const& GetGameCredits() const;
	static oCResourceRef const& GetCreditUiDesc() { return c_rrK7CreditsUiDesc; }
	// 0 the big title, 1 a title, anything else a name.
	static oCResourceRef const& GetLineCreditUiDesc(unsigned lineType);

	void LoadMenuBackground();
	void UnloadMenuBackground();

	// Shown for at least 3 s: a hide asked earlier waits for the time to
	// pass; a new show forgets an earlier early hide. The requests are
	// also recorded.
	void SetNowSavingVisible(bool visible);
	bool IsNowSavingShown() const { return m_bNowSavingShown; }
	oCUILabel* GetNowSavingLabel() const { return m_pNowSavingLabel; }
	float GetNowSavingTimeLeft() const { return m_fNowSavingTimeLeft; }
	void RecomputePlayersAltas() {}
	// The press-start screen was just pushed and its logo waits for its tree.
	bool IsWatchingLogo() const { return m_bWatchLogo; }
	// The second player's engagement screen closed; discarded (the player
	// backed out) leaves two-player mode.
	void _OnPlayer2EngagementExit(bool discarded)
	{
		if (discarded)
			m_oScene.Set2PlayersMode(false);
	}

	// The title screen pushed once the saves are read, made from its class
	// id: the main menu, or a form of it (the fair-demo menu).
	unsigned m_uMainMenuClassId;

	oCK7CallRecord m_oNowSavingCalls;
	// Every sub-state taken, in order ("State", value).
	oCK7CallRecord m_oStateCalls;

	static constexpr float c_fNowSavingMinTime = 3.f;
	static constexpr float c_fNowSavingDotPeriod = 0.2f;
	static constexpr float c_fIntroMinDuration = 1.f;

protected:
	// false: the scene alone (no intro, screen or menu).
	explicit oCK7RootGs(bool startOfGame);
	// Reads the profile, the settings and every slot from their files, as
	// the start of the game does before its main menu; requests are off
	// again after.
	static void _ReadAllSaves(oCK7SavesSceneContext& saves);

private:
	void _RootSettingsLoadStarted(oSTime const& time);
	void _RootSettingsLoadFinished(oSTime const& time);
	void _SaveLoadStarted(oSTime const& time);
	void _SaveLoadFinished(oSTime const&) {}
	void _OnSaveOperationEnd(oSK7SaveRequest& request);
	void _UpdateNowSaving(float dt);
	void _WatchLogo();
	void _HideNowSaving(bool atOnce);
	void _SetK7State(oSK7RootGsState::EType state)
	{
		m_eK7State = state;
		m_oStateCalls.Add("State", float(state));
	}
	// The game is not paused under a system message.
	void _Pause(bool) {}

	oCK7LoadingScreen m_oRootSettingsLoadingScreen;
	oCK7LoadingScreen m_oSavesLoadingScreen;
	oCStreamedGameLevel* m_pRootSettingsLevel = nullptr;
	oSK7RootGsState::EType m_eK7State = oSK7RootGsState::RootSettingLoadNotStarted;
	oCK7RootSettingGo* m_pRootSettings = nullptr; // not owned
	bool m_bWatchLogo = false;
	oCK7GameScene m_oScene;
	oC2dWindowDescHolder m_oNowSavingHolder;
	bool m_bNowSavingEarlyHide = false;
	float m_fNowSavingTimeLeft = 0.f;
	float m_fDotTimer = 0.f;
	int m_iDotCount = 0;
	oCUILabel* m_pNowSavingLabel = nullptr; // in the icon's tree
	bool m_bLastKeyboardPressed = false;
	bool m_bLastPadPressed = false;
	bool m_bStartOfGame = true;
	bool m_bNowSavingShown = false;
	bool m_bSaveEndSubscribed = false;
	// The system messages were pointed at this root's scene and windows:
	// the root takes that back when it goes.
	bool m_bMessagesConfigured = false;
};
