#pragma once
// oCGameLoadingScreen: the window shown while levels load. Its owner builds
// it once under a parent window, starts it before a load, feeds it the
// frame time and ends it when the load is over:
//
//     screen.m_oLoadingStarted = oCTCall1<oSTime const&>(this, &oCMyGs::_LoadNow);
//     screen.Init(parent, oCResourceRef("Game", "Menus/Loading.level.ot"));
//     screen.StartLoading(0.5f, true);  // fades in over 0.5 s
//     screen.UpdateLoadProgress(time);  // every frame: past 0.6 s the load starts
//     screen.OnAsyncLoadFinished();     // the owner's load ended: fades out
//     screen.Destroy();
//
// An asynchronous load calls the started callback at every update from the
// end of the fade-in until the owner reports the end; a synchronous one
// calls it once (the callback loads) and ends once the screen has been up
// for the minimum display time, sleeping for the rest. While a blocking load
// runs, the render window's progress callback draws the screen
// (OnDisplayProgress) and keeps its widgets moving. Main thread only.

#include "Kernel/Runtime/oCall.h"
#include "Kernel/Strings/oString.h"
#include "Threading/oScheduler.h"

class oC2dWindowDescWindow;
class oIEngineClock;
struct oCRenderWindowProgress;
class oCResourceRef;
class oCUILabel;
class oCUIWindow;


class oCGameLoadingScreen
{
public:
	static constexpr float c_fStartMargin = 0.1f;
	static constexpr float c_fFadeOutTime = 0.5f;
	static constexpr float c_fMaxProgressFrame = 0.1f;

	oCGameLoadingScreen();
	oCGameLoadingScreen(oCGameLoadingScreen const&) = delete;
	oCGameLoadingScreen& operator=(oCGameLoadingScreen const&) = delete;
	virtual ~oCGameLoadingScreen();

	// A hidden description window fitted to the parent, built from the
	// level; its "DEBUG_TIMER" label is remembered and hidden. False (the
	// window stays, empty) when the level does not build.
	bool Init(oCUIWindow& parent, oCResourceRef const& level);
	// An empty hidden window fitted to the parent.
	void Init(oCUIWindow& parent);
	// Destroys the window; inactive.
	virtual void Destroy();
	// Shows the window (faded in over fadeIn, at once for 0) in front of its
	// siblings and sets the show-loading-progress setting; active. Without a
	// window only the timing runs.
	void StartLoading(float fadeIn, bool async);
	// While active: true when it started (or ended) the load this frame.
	virtual bool UpdateLoadProgress(oSTime const& time);
	virtual void OnAsyncLoadFinished() { _LoadingEnded(); }
	// While active: fills the render window with black and draws the
	// loading window over it (not the first call after an end, which would
	// show the last load's frame), then the window's desktop advances by the
	// gap since the last call, at most 0.1 s, so that widgets move while a
	// load blocks.
	virtual void OnDisplayProgress(oCRenderWindowProgress& progress);

	bool IsActive() const { return m_bActive; }
	bool IsStarted() const { return m_bStarted; }
	bool IsAsync() const { return m_bAsync; }
	float GetDisplayTime() const { return m_fDisplayTime; }
	oCUIWindow* GetWindow() const;
	oC2dWindowDescWindow* GetDescWindow() const { return m_pWindow; }
	oCUILabel* GetProgressLabel() const { return m_pLabel; }
	// How many progress calls drew the window.
	unsigned GetDrawCount() const { return m_uDraws; }
	// The clock a synchronous load is timed and sleeps with (null: the
	// system clock); tests check the wait without waiting.
	void SetClock(oIEngineClock* clock);

	oCTCall1<oSTime const&> m_oLoadingStarted;
	oCTCall1<oSTime const&> m_oLoadingEnded;

protected:
	// Hides the window (0.5 s fade), inactive, then the ended callback.
	virtual void _LoadingEnded();
	virtual void _LoadingStarted();
	void _Draw(oCRenderWindowProgress& progress);

	oC2dWindowDescWindow* m_pWindow = nullptr; // a child of the parent, owned through it
	float m_fElapsed = 0.f;
	float m_fDisplayTime = 0.f;
	bool m_bAsync = false;
	bool m_bActive = false;
	bool m_bStarted = false;
	bool m_bSkipNextDraw = false;
	long long m_iMinSyncDisplayTime = 500000; // microseconds
	oCTString<char> m_sProgressLabelId = "DEBUG_TIMER";
	oCUILabel* m_pLabel = nullptr;
	oIEngineClock* m_pClock;
	unsigned m_uDraws = 0;
};
