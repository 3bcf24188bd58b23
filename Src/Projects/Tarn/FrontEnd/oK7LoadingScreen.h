#pragma once
// oCK7LoadingScreen: the game's loading window ("Menus/LoadingScreen.level.ot"
// of the "Ui" archive), embedded in its users (the game scene for level
// changes, the root state for the first loading, the main menu before
// play). Over the engine's loading screen it shows the background chosen
// for the level being loaded (the root settings' per-level picture, or
// black once after SetBlackLoadingScreen), a loading icon of four frames,
// a progress gauge, the loading sound and music, a launch call run when the
// fade-in ends, a ready flag that holds the load back while the owner
// prepares it, and the fade-out after the end:
//
//     screen.m_oLoadingStarted = ...;                    // the load itself
//     screen.m_oLaunch = oCTCall1<oSTime const&>(this, &oCMy::_FadeEnd);
//     screen.m_bUseLaunchCall = true;                     // launch, then load once ready
//     screen.Init(layer, game);
//     screen.StartLoading(0.5f, &target, true);
//     IsActive() ? screen.UpdateLoadProgress(t) : screen.UpdateFading(t);
//     screen.OnAsyncLoadFinished();
//
// Synchronous: past the start delay (fade time + 0.1 s) the started call
// loads, the screen held until 0.5 s after the load began (a sleep on the
// screen's clock, CLOCK_MONOTONIC unless SetClock gave another), then it
// ends. Asynchronous: the owner reports the end.
// With the launch call, the load-started call runs at every update from the
// end of the fade-in while the ready flag is set, until the owner ends the
// loading. While a blocking load reports progress the render window's
// progress signal draws the screen (OnDisplayProgress), turns its icon and
// keeps the sound going, from one drawing period after the load began; only the screen's own windows move then, so no UI
// call reaches the scene being loaded. The icon turns over ordinary frames
// too while the screen waits for an asynchronous end. With "stay visible
// after the end" the screen fades out over one second of frames, held
// while the scene is paused for lost focus. Main thread only.

#include "Engine/App/oGameLoadingScreen.h"

class oCK7Game;
class oCK7RootSettingGo;
class oCResourceRef;
class oCUIGauge;
class oCUIPicture;

extern oCResourceRef const c_rrK7LoadingScreenUiDesc;

class oCK7LoadingScreen : public oCGameLoadingScreen
{
public:
	static constexpr unsigned c_uIconFrames = 4;
	static constexpr float c_fIconFrameTime = 0.2f;
	static constexpr float c_fIconCyclePause = 0.5f;
	// Without a total from the render window, the progress a full gauge stands for.
	static constexpr float c_fDefaultProgressTotal = 4000.f;

	// Clears the next-screen-is-black switch.
	oCK7LoadingScreen();
	~oCK7LoadingScreen() override;

	// The game's loading screen description under parent.
	void Init(oCUIWindow& parent, oCK7Game& game);
	// The given screen description; the last two are not used.
	void Init(oCUIWindow& parent, oCResourceRef const& screen, oCK7Game& game, oCResourceRef const& unused, oCTStr<char> const& unusedName);
	void Destroy() override;
	// fadeTime 0, or a black screen, shows it at once. target may be null.
	void StartLoading(float fadeTime, oCResourceRef const* target, bool async);
	bool UpdateLoadProgress(oSTime const& time) override;
	void OnAsyncLoadFinished() override { _LoadingEnded(); }
	// After an end with m_bStayVisibleAfterEnd: the fade-out, one frame later.
	void UpdateFading(oSTime const& time);
	void OnDisplayProgress(oCRenderWindowProgress& progress) override;

	static void SetBlackLoadingScreen(bool black) { s_bNextIsBlack = black; }
	static bool IsNextLoadingScreenBlack() { return s_bNextIsBlack; }

	bool IsShown() const { return m_bShown; }
	bool IsEnded() const { return m_bEnded; }
	bool IsFading() const { return m_bFading; }
	// Whether the last start showed the black background.
	bool HasBlackBackground() const { return m_bBlackBackground; }
	oCK7Game* GetGame() const { return m_pGame; }
	oCUIPicture* GetBackground() const { return m_pBackground; }
	oCUIWindow* GetIconFrame(unsigned index) const { return index < c_uIconFrames ? m_apIconFrames[index] : nullptr; }
	unsigned GetIconIndex() const { return m_uFrame; }
	oCUIWindow* GetProgressBar() const { return m_pProgressBar; }
	oCUIGauge* GetGauge() const { return m_pGauge; }
	unsigned GetDisplayCount() const { return m_uDisplayCount; }

	oCTCall1<oSTime const&> m_oLaunch;
	bool m_bReady = true; // the load starts only while it is set
	bool m_bUseLaunchCall = false;
	bool m_bShowProgressGauge = true;
	bool m_bStayVisibleAfterEnd = false;
	// The gauge follows the progress only while it is not 0.
	int m_iProgressScale = 1000;

protected:
	// The load's progress is drawn from its own start: its first drawing
	// comes one drawing period in, with what has loaded by then, whatever
	// loads (and how many of their reports) came before.
	void _LoadingStarted() override;
	void _LoadingEnded() override;

private:
	void _FindWidgets();
	void _StartWaiting(oSTime const& time);
	void _AnimateIcon(float dt);
	void _ShowIconFrame(unsigned index, bool shown, bool immediate);
	void _ConnectProgress(bool on);

	static inline bool s_bNextIsBlack = false;
	oCK7Game* m_pGame = nullptr;
	oCUIPicture* m_pBackground = nullptr;
	oCUIWindow* m_pIcon = nullptr;
	oCUIWindow* m_apIconFrames[c_uIconFrames] = {};
	unsigned m_uFrame = 0;
	unsigned m_uPreviousFrame = 0;
	float m_fFrameTimer = 0.f;
	float m_fCyclePause = 0.f;
	unsigned m_uDisplayCount = 0;
	oCUIWindow* m_pProgressBar = nullptr;
	oCUIGauge* m_pGauge = nullptr;
	bool m_bEnded = false;
	bool m_bShown = false;
	bool m_bSkipOneFadeStep = false;
	bool m_bFading = false;
	bool m_bBlackBackground = false;
	bool m_bProgressConnected = false;
	float m_fStartDelay = 0.f;
	long long m_iLoadStart = 0;                   // microseconds on the screen's clock
	oCK7RootSettingGo* m_pRootSettings = nullptr; // not owned
};
