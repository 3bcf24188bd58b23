/*
 * Shows the loading screen and keeps it alive while a load blocks the game's frames. StartLoading
 * resets the state and connects to the render window's progress signal; UpdateLoadProgress waits
 * out the start delay, then starts or launches the load, and a synchronous one ends through
 * _StartWaiting. During the load OnDisplayProgress turns the icon, updates the audio, moves the
 * gauge and draws. _LoadingEnded disconnects the signal, and UpdateFading finishes the fade when
 * the window stays visible after the end.
 */
#include "Tarn/FrontEnd/oK7LoadingScreen.h"

#include <algorithm>

#include "AudioFMod/oFModEventInstance.h"
#include "AudioFMod/oFModModule.h"
#include "Engine/App/oGame.h"
#include "Engine/App/oIEngine.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Module/oRenderWindow.h"
#include "Resource/oResourceRef.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7RootSettingGo.h"
#include "Tarn/FrontEnd/Widgets/oK7MenuWidgets.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindow.h"

oCResourceRef const c_rrK7LoadingScreenUiDesc(oCTStrLiteral<char>("Ui"), oCTStrLiteral<char>("Menus/LoadingScreen.level.ot"));

namespace
{
	oIRenderWindow* oK7MainRenderWindow()
	{
		oIEngine* engine = oIEngine::GetSingleton();
		return engine ? engine->GetMainRenderWindow() : nullptr;
	}

	// One step of the fades and animations of the window and its subtree.
	void oK7Animate(oCUIWindow& window, oSTime const& time)
	{
		window.UpdateAnimation(time);
		for (oCUIWindow* child : window.GetChildren())
			oK7Animate(*child, time);
	}
} // namespace

// The flag is shared by all loading screens, so a request for a black screen made before this
// object is built is dropped.
oCK7LoadingScreen::oCK7LoadingScreen() { s_bNextIsBlack = false; }

// The progress signal holds a call to this object, which must not outlive it.
oCK7LoadingScreen::~oCK7LoadingScreen() { _ConnectProgress(false); }

void oCK7LoadingScreen::Init(oCUIWindow& parent, oCK7Game& game)
{
	Init(parent, c_rrK7LoadingScreenUiDesc, game, oCResourceRef(), oCTStr<char>());
}

void oCK7LoadingScreen::Init(oCUIWindow& parent, oCResourceRef const& screen, oCK7Game& game, oCResourceRef const&, oCTStr<char> const&)
{
	// A failed build is reported and not fatal. The window may then be null, which is why later
	// code checks it and the widgets before use.
	if (!oCGameLoadingScreen::Init(parent, screen))
		oReportError("Loading", "the loading screen %s does not build: loading goes on without it", screen.GetPath().GetPtr());
	m_pGame = &game;
	if (m_pWindow)
		m_pWindow->FitToParent(true, 0);
	_FindWidgets();
}

void oCK7LoadingScreen::_FindWidgets()
{
	oCUIWindow* window = m_pWindow;
	m_pBackground = oK7FindWidget<oCUIPicture>(window, "BG");
	m_pIcon = window ? window->FindChildByIdentifierRec(oCTStrLiteral<char>("LOADING_ICON")) : nullptr;
	for (oCUIWindow*& frame : m_apIconFrames)
		frame = nullptr;
	if (m_pIcon)
	{
		// A fifth child or later is no frame.
		unsigned i = 0;
		for (oCUIWindow* child : m_pIcon->GetChildren())
			if (i < c_uIconFrames)
				m_apIconFrames[i++] = child;
	}
	m_pProgressBar = window ? window->FindChildByIdentifierRec(oCTStrLiteral<char>("PROGRESS_BAR")) : nullptr;
	m_pGauge = oK7FindWidget<oCUIGauge>(window, "GAUGE");
}

void oCK7LoadingScreen::Destroy()
{
	m_pBackground = nullptr;
	m_pIcon = nullptr;
	for (oCUIWindow*& frame : m_apIconFrames)
		frame = nullptr;
	m_pProgressBar = nullptr;
	m_pGauge = nullptr;
	// Disconnected before the base destroys the screen, so no progress call arrives for windows
	// that are gone.
	_ConnectProgress(false);
	oCGameLoadingScreen::Destroy();
}

void oCK7LoadingScreen::_ConnectProgress(bool on)
{
	// Keeps a single connection: a second call with the same value does nothing, so the signal
	// never holds this screen twice.
	if (on == m_bProgressConnected)
		return;
	oIRenderWindow* window = oK7MainRenderWindow();
	// Without a render window nothing can be connected, and the flag says so; a later call may try
	// again.
	if (window == nullptr)
	{
		m_bProgressConnected = false;
		return;
	}
	typedef oCTCall1<oCRenderWindowProgress&> oTProgressCall;
	oTProgressCall const call(static_cast<oCGameLoadingScreen*>(this), &oCGameLoadingScreen::OnDisplayProgress);
	if (on)
		window->GrabProgressSignal().Add(call);
	else
		window->GrabProgressSignal().Remove(call);
	m_bProgressConnected = on;
}

void oCK7LoadingScreen::StartLoading(float fadeTime, oCResourceRef const* target, bool async)
{
	// Read at the start and cleared further down: the request for black holds for one loading.
	bool const black = s_bNextIsBlack;
	m_bShown = false;
	m_uDisplayCount = 0;
	if (m_pGauge && m_pProgressBar)
	{
		m_pGauge->SetValue(0.f);
		m_pProgressBar->_SetVisible(m_bShowProgressGauge, true);
	}
	// The base fades in unless told 0; a black screen comes at once.
	oCGameLoadingScreen::StartLoading(black ? 0.f : fadeTime, async);
	_ConnectProgress(true);
	if (m_pGame)
	{
		oK7ControlGlobalMusicSequence(*m_pGame, oSK7MainMenuMusicSequence::Loading);
		oK7ControlGlobalLoadingStart(*m_pGame);
	}
	m_bBlackBackground = black;
	oCK7RootGs* root = m_pGame ? static_cast<oCK7RootGs*>(m_pGame->GetStateStack().FindTopMostOfKind(*oCTRegisterClass<oCK7RootGs>::MetaClass()))
							   : nullptr;
	oCK7RootSettingGo* settings = root ? root->GetRootSettingsGo() : nullptr;
	if (settings && m_pBackground)
	{
		// The background changes only when the root settings are found; without them the picture
		// keeps its last colour and texture.
		m_pRootSettings = settings;
		if (black)
			m_pBackground->SetColor(oColors::Black);
		else
		{
			m_pBackground->SetColor(oColors::White);
			m_pBackground->SetTexture(settings->GetLoadingBg(target).m_pResource);
		}
	}
	s_bNextIsBlack = false;
	// The icon starts on its first frame, alone.
	m_uFrame = m_uPreviousFrame = 0;
	m_fFrameTimer = c_fIconFrameTime;
	m_fCyclePause = 0.f;
	for (unsigned i = 0; i < c_uIconFrames; ++i)
		_ShowIconFrame(i, i == 0, true);
	// Uses the fade time as given, so a black screen, which itself appears at once, still waits as
	// long before the load starts.
	m_fStartDelay = fadeTime + c_fStartMargin;
	m_fElapsed = 0.f;
	m_bEnded = false;
	m_bFading = false;
	m_bSkipOneFadeStep = false;
}

bool oCK7LoadingScreen::UpdateLoadProgress(oSTime const& time)
{
	if (!m_bActive)
		return false;
	// Over ordinary frames the icon turns on the frame time.
	_AnimateIcon(time.m_fDelta);
	// Returns false until the delay is used up. The load may block the frame, so the fade in has
	// to be finished by then.
	if (m_fElapsed + time.m_fDelta <= m_fStartDelay)
	{
		m_fElapsed += time.m_fDelta;
		return false;
	}
	if (!m_bShown)
	{
		m_bShown = true;
		if (m_pWindow)
			m_pWindow->_SetVisible(true, true);
		// Stamped before the load is started, because _StartWaiting measures the minimum display
		// time from it.
		m_iLoadStart = m_pClock->GetUpTime();
		// Without a launch call the load counts as started here. With one, the owner's call runs
		// first and _LoadingStarted follows when m_bReady is set.
		if (!m_bUseLaunchCall)
			_LoadingStarted();
		else if (!m_oLaunch.IsEmpty())
			m_oLaunch(time);
	}
	// An owner may end the loading from its started call: it ends once.
	if (m_bActive && !m_bAsync && m_bReady)
	{
		_StartWaiting(time);
		return true;
	}
	if (m_bActive && m_bUseLaunchCall && m_bReady)
		_LoadingStarted();
	return true;
}

void oCK7LoadingScreen::_StartWaiting(oSTime const&)
{
	// The hold counts from the load's start, wherever it ran.
	if (m_bUseLaunchCall)
	{
		m_iLoadStart = m_pClock->GetUpTime();
		_LoadingStarted();
	}
	// If the load started at 100 on the clock and the minimum is 30, reaching this point at 110
	// sleeps for 20. A load that took longer does not sleep.
	long long const end = m_iLoadStart + m_iMinSyncDisplayTime;
	long long const now = m_pClock->GetUpTime();
	if (now < end)
		m_pClock->Sleep(end - now);
	_LoadingEnded();
}

void oCK7LoadingScreen::_LoadingStarted()
{
	// Reset first, so the time before the load is not counted as elapsed in its first progress
	// report.
	oIRenderWindow::_ResetProgressClock();
	oCGameLoadingScreen::_LoadingStarted();
}

void oCK7LoadingScreen::_LoadingEnded()
{
	if (m_pGame)
		oK7ControlGlobalLoadingStop(*m_pGame);
	m_bEnded = true;
	m_bFading = true;
	_ConnectProgress(false);
	if (m_pGauge && m_bShowProgressGauge)
		m_pGauge->SetValue(1.f);
	oCGameLoadingScreen::_LoadingEnded();
	if (m_bStayVisibleAfterEnd)
	{
		// Shown again after the base has ended the loading, so the window stays opaque and its
		// fade is left to UpdateFading.
		if (m_pWindow)
			m_pWindow->_SetVisible(true, true);
		m_bSkipOneFadeStep = true;
	}
}

void oCK7LoadingScreen::UpdateFading(oSTime const& time)
{
	if (!m_bFading)
		return;
	oCK7GameScene* scene = m_pGame ? m_pGame->GrabGameScene() : nullptr;
	// The fade stands still while the scene is paused for lost focus, and goes on from the same
	// opacity.
	if (scene && scene->IsLostFocusPaused())
		return;
	if (!m_bStayVisibleAfterEnd)
	{
		// The base's window fade runs on the desktop.
		m_bFading = false;
		return;
	}
	float const alpha = m_pWindow ? m_pWindow->GetAlpha() : 0.f;
	// The first update after the end takes nothing off, as its frame time may be long after a
	// load. Then the opacity falls by 1 per second: a frame of 0.1 s takes 1 to 0.9.
	if (alpha > 0.f && !m_bSkipOneFadeStep)
	{
		float const next = std::max(alpha - time.m_fDelta, 0.f);
		m_pWindow->SetAlphaWhenVisible(next);
		if (next <= 0.f)
		{
			m_pWindow->_SetVisible(false, true);
			// Restored once the window is hidden, or the next loading would show it fully
			// transparent.
			m_pWindow->SetAlphaWhenVisible(1.f);
			m_bFading = false;
		}
	}
	else
	{
		m_bSkipOneFadeStep = false;
		if (alpha <= 0.f)
			m_bFading = false;
	}
}

void oCK7LoadingScreen::_ShowIconFrame(unsigned index, bool shown, bool immediate)
{
	if (oCUIWindow* frame = GetIconFrame(index))
		frame->_SetVisible(shown, immediate);
}

// Runs one step of the icon: first the pause, then the frame timer, then the change of frame. Both
// update paths call it, and time is limited per call so that a long stall does not skip the wait.
void oCK7LoadingScreen::_AnimateIcon(float dt)
{
	dt = std::min(std::max(dt, 0.f), c_fMaxProgressFrame);
	if (m_fCyclePause > 0.f)
	{
		m_fCyclePause = std::max(m_fCyclePause - dt, 0.f);
		return;
	}
	if (m_fFrameTimer > 0.f)
	{
		m_fFrameTimer = std::max(m_fFrameTimer - dt, 0.f);
		return;
	}
	++m_uFrame;
	if (m_uFrame >= c_uIconFrames)
	{
		// Back to the first frame through a cross-fade, then a pause.
		m_uFrame = 0;
		_ShowIconFrame(m_uPreviousFrame, false, false);
		_ShowIconFrame(0, true, false);
		// The frame timer is set as well and starts after the pause, so the first frame stays for
		// both times together.
		m_fCyclePause = c_fIconCyclePause;
	}
	else
	{
		_ShowIconFrame(m_uPreviousFrame, false, true);
		_ShowIconFrame(m_uFrame, true, true);
	}
	m_uPreviousFrame = m_uFrame;
	m_fFrameTimer = c_fIconFrameTime;
}

void oCK7LoadingScreen::OnDisplayProgress(oCRenderWindowProgress& progress)
{
	if (!m_bActive)
		return;
	// Microseconds to seconds: 16000 becomes 0.016. Negative times count as 0 and long ones are
	// cut to the limit.
	float const dt = std::min(std::max(float(progress.m_iElapsed) * 1e-6f, 0.f), c_fMaxProgressFrame);
	if (!m_bFading)
	{
		_AnimateIcon(dt);
		// The music and sounds go on while the load blocks the frame.
		if (oCFModModule* audio = oCFModModule::GetCurrent())
			if (audio->GetEventSystem())
				oFMod::UpdateEventSystem(audio->GetEventSystem());
	}
	++m_uDisplayCount;
	if (m_pGauge && m_bShowProgressGauge)
	{
		// The reported total when there is one.
		float const total = progress.m_fTotal > 0.f ? progress.m_fTotal : c_fDefaultProgressTotal;
		// The gauge stays empty while the progress scale is 0. Otherwise 30 of a total of 120
		// gives 0.25, and progress beyond the total stays at 1.
		m_pGauge->SetValue(m_iProgressScale != 0 ? std::clamp(progress.m_fCurrent / total, 0.f, 1.f) : 0.f);
	}
	// Leaves out a single draw; the icon, the gauge and the animations still advance.
	if (m_bSkipNextDraw)
		m_bSkipNextDraw = false;
	else if (m_pWindow)
		_Draw(progress);
	// Only the screen's own windows move: the desktop's other updaters
	// belong to the scene being loaded.
	if (m_pWindow)
	{
		oSTime time;
		time.m_fDelta = dt;
		oK7Animate(*m_pWindow, time);
	}
}
