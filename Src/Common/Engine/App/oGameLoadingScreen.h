#pragma once
// oCGameLoadingScreen: the window shown while levels load. Its owner builds
// it once under a parent window, starts it before a load, feeds it the
// frame time and ends it when the load is over:
//
//     screen.m_oLoadingStarted = oCTCall1<oSTime const&>(this, &oCMyGs::_LoadNow);
//     screen.Init(parent);
//     screen.StartLoading(0.5f, true);  // fades in over 0.5 s
//     screen.UpdateLoadProgress(time);  // every frame: past 0.6 s the load starts
//     screen.OnAsyncLoadFinished();     // the owner's load ended: fades out
//     screen.Destroy();
//
// An asynchronous load calls the started callback at every update from the
// end of the fade-in until the owner reports the end; a synchronous one
// calls it once (the callback loads) and ends at once. Main thread only.

#include "Kernel/Runtime/oCall.h"
#include "Threading/oScheduler.h"

class oCUIWindow;

class oCGameLoadingScreen
{
public:
	static constexpr float c_fStartMargin = 0.1f;
	static constexpr float c_fFadeOutTime = 0.5f;

	oCGameLoadingScreen() = default;
	oCGameLoadingScreen(oCGameLoadingScreen const&) = delete;
	oCGameLoadingScreen& operator=(oCGameLoadingScreen const&) = delete;
	virtual ~oCGameLoadingScreen();

	// A hidden window fitted to the parent.
	void Init(oCUIWindow& parent);
	// Destroys the window; inactive.
	virtual void Destroy();
	// Shows the window (faded in over fadeIn, at once for 0); active.
	void StartLoading(float fadeIn, bool async);
	// While active: true when it started (or ended) the load this frame.
	virtual bool UpdateLoadProgress(oSTime const& time);
	virtual void OnAsyncLoadFinished() { _LoadingEnded(); }

	bool IsActive() const { return m_bActive; }
	bool IsStarted() const { return m_bStarted; }
	bool IsAsync() const { return m_bAsync; }
	float GetDisplayTime() const { return m_fDisplayTime; }
	oCUIWindow* GetWindow() const { return m_pWindow; }

	oCTCall1<oSTime const&> m_oLoadingStarted;
	oCTCall1<oSTime const&> m_oLoadingEnded;

protected:
	// Hides the window (0.5 s fade), inactive, then the ended callback.
	virtual void _LoadingEnded();
	virtual void _LoadingStarted();

	oCUIWindow* m_pWindow = nullptr; // a child of the parent, owned through it
	float m_fElapsed = 0.f;
	float m_fDisplayTime = 0.f;
	bool m_bAsync = false;
	bool m_bActive = false;
	bool m_bStarted = false;
	bool m_bSkipNextDraw = false;
};
