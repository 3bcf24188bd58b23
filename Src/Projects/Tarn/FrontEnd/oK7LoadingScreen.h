#pragma once
// oCK7LoadingScreen: the game's loading window, embedded in its users (the
// game scene for level changes, the root state for the first loading). Over
// the engine's loading screen it adds a launch call run when the fade-in
// ends, a ready flag that holds the load back while the owner prepares it,
// the fade-out after the end and the process-wide switch that makes the
// next screen black.
//
//     screen.m_oLoadingStarted = ...;                    // the load itself
//     screen.m_oLaunch = oCTCall1<oSTime const&>(this, &oCMy::_FadeEnd);
//     screen.m_bUseLaunchCall = true;                     // launch, then load once ready
//     screen.Init(layer, game);
//     screen.StartLoading(0.5f, &target, true);
//     IsActive() ? screen.UpdateLoadProgress(t) : screen.UpdateFading(t);
//     screen.OnAsyncLoadFinished();
//
// With the launch call, the load-started call runs at every update from the
// end of the fade-in while the ready flag is set, until the owner ends the
// loading. Main thread only.

#include "Engine/App/oGameLoadingScreen.h"

class oCK7Game;
class oCResourceRef;

class oCK7LoadingScreen : public oCGameLoadingScreen
{
public:
	// Clears the next-screen-is-black switch.
	oCK7LoadingScreen();

	void Init(oCUIWindow& parent, oCK7Game& game);
	// fadeTime 0, or a black screen, shows it at once. target may be null.
	void StartLoading(float fadeTime, oCResourceRef const* target, bool async);
	bool UpdateLoadProgress(oSTime const& time) override;
	// After an end with m_bStayVisibleAfterEnd: the fade-out, one frame later.
	void UpdateFading(oSTime const& time);

	static void SetBlackLoadingScreen(bool black) { s_bNextIsBlack = black; }
	static bool IsNextLoadingScreenBlack() { return s_bNextIsBlack; }

	bool IsShown() const { return m_bShown; }
	bool IsEnded() const { return m_bEnded; }
	bool IsFading() const { return m_bFading; }
	// Whether the last start showed the black background.
	bool HasBlackBackground() const { return m_bBlackBackground; }
	oCK7Game* GetGame() const { return m_pGame; }

	oCTCall1<oSTime const&> m_oLaunch;
	bool m_bReady = true; // the load starts only while it is set
	bool m_bUseLaunchCall = false;
	bool m_bShowProgressGauge = true;
	bool m_bStayVisibleAfterEnd = false;

protected:
	void _LoadingEnded() override;

private:
	void _StartWaiting(oSTime const& time);

	static inline bool s_bNextIsBlack = false;
	oCK7Game* m_pGame = nullptr;
	float m_fStartDelay = 0.f;
	bool m_bShown = false;
	bool m_bEnded = false;
	bool m_bFading = false;
	bool m_bSkipOneFadeStep = false;
	bool m_bBlackBackground = false;
};
