/*
 * Takes a loading window through fading in, loading and fading out. StartLoading sets up a timer,
 * UpdateLoadProgress advances it and then runs the started callback, and _LoadingEnded hides the
 * window and runs the ended callback. m_bActive gates both the updates and the progress drawing,
 * so they do nothing before a start or after an end.
 */
#include "Engine/App/oGameLoadingScreen.h"

#include <algorithm>

#include "Engine/App/oIEngine.h"
#include "Engine/Objects/o2dWindowDescGo.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Module/oRenderWindow.h"
#include "Ui/oUIDrawer.h"
#include "Ui/oUILabel.h"
#include "Ui/oUIWindow.h"

oCGameLoadingScreen::oCGameLoadingScreen() : m_pClock(&oIEngineClock::GrabSystemClock()) {}

void oCGameLoadingScreen::SetClock(oIEngineClock* clock) { m_pClock = clock ? clock : &oIEngineClock::GrabSystemClock(); }

oCGameLoadingScreen::~oCGameLoadingScreen() = default;

oCUIWindow* oCGameLoadingScreen::GetWindow() const { return m_pWindow; }

void oCGameLoadingScreen::Init(oCUIWindow& parent)
{
	// A second Init replaces the earlier window instead of adding another beside it.
	Destroy();
	m_pWindow = oNew<oC2dWindowDescWindow>();
	parent.AddChild(*m_pWindow);
	m_pWindow->FitToParent(true, 0);
	m_pWindow->_SetVisible(false, true);
}

bool oCGameLoadingScreen::Init(oCUIWindow& parent, oCResourceRef const& level)
{
	Init(parent);
	if (!m_pWindow->LoadAndBuildFromLevel(level, oCTStr<char>()))
		return false;
	m_pWindow->_SetVisible(false, true);
	oCUIWindow* label = m_pWindow->FindChildByIdentifierAndTypeRec(m_sProgressLabelId, *oCTRegisterClass<oCUILabel>::MetaClass());
	// The search was restricted to the label class, which is what makes this cast valid; a level
	// without such a label gives null.
	m_pLabel = static_cast<oCUILabel*>(label);
	if (m_pLabel)
		m_pLabel->_SetVisible(false, true);
	return true;
}

void oCGameLoadingScreen::Destroy()
{
	if (m_pWindow)
		m_pWindow->DestroyAndDelete();
	m_pWindow = nullptr;
	m_pLabel = nullptr;
	m_bActive = false;
	m_bStarted = false;
}

void oCGameLoadingScreen::StartLoading(float fadeIn, bool async)
{
	m_bAsync = async;
	if (m_pWindow)
	{
		if (fadeIn != 0.f)
		{
			// Hidden at once first, so that the fade begins from nothing even if the window was
			// still showing.
			m_pWindow->_SetVisible(false, true);
			m_pWindow->SetFadeTime(fadeIn);
			m_pWindow->_SetVisible(true, false);
		}
		else
			m_pWindow->_SetVisible(true, true);
		m_pWindow->BringToFront();
	}
	oCRenderSettings::Grab().m_bShowLoadingProgress = true;
	m_fDisplayTime = fadeIn + c_fStartMargin;
	m_fElapsed = 0.f;
	m_bActive = true;
}

bool oCGameLoadingScreen::UpdateLoadProgress(oSTime const& time)
{
	if (!m_bActive)
		return false;
	m_fElapsed += time.m_fDelta;
	// Looks one frame ahead, so the load starts in the last frame that still fits. With a display
	// time of 0.6 and frames of 0.25, the second call has 0.5 elapsed, and 0.75 is past the limit.
	if (m_fElapsed + time.m_fDelta <= m_fDisplayTime)
		return false;
	if (m_bAsync)
	{
		_LoadingStarted();
		return true;
	}
	long long const start = m_pClock->GetUpTime();
	_LoadingStarted();
	long long const took = m_pClock->GetUpTime() - start;
	// A load of 200000 µs sleeps for the other 300000. A clock that ran backwards counts as 0, so
	// the sleep never exceeds the minimum time.
	if (took < m_iMinSyncDisplayTime)
		m_pClock->Sleep(m_iMinSyncDisplayTime - std::max(took, 0ll));
	_LoadingEnded();
	return true;
}

void oCGameLoadingScreen::OnDisplayProgress(oCRenderWindowProgress& progress)
{
	if (!m_bActive)
		return;
	float const frame = std::min(float(progress.m_iElapsed) * 1e-6f, c_fMaxProgressFrame);
	// The first call after an end would show the previous load's last frame.
	if (m_bSkipNextDraw)
		m_bSkipNextDraw = false;
	else if (m_pWindow)
		_Draw(progress);
	// The widgets advance even on the call whose drawing was skipped.
	if (oCUIDesktop* desktop = m_pWindow ? m_pWindow->GetDesktop() : nullptr)
	{
		oSTime time;
		time.m_fDelta = std::max(frame, 0.f);
		desktop->GrabUpdateSignal()(time);
	}
}

// Needs a window; OnDisplayProgress checks for one before calling.
void oCGameLoadingScreen::_Draw(oCRenderWindowProgress& progress)
{
	oCUInt2 const size = progress.m_rWindow.GetPixelSize();
	progress.m_rDrawer.Draw2DRect(oCVec2(0.f, 0.f), oCVec2(float(size.m_uX), float(size.m_uY)), oColors::Black);
	m_pWindow->SetAlphaWhenVisible(1.f);
	if (oCGfxView* view = progress.m_rWindow.GetGfxView())
	{
		oCUiDrawer drawer(progress.m_rDrawer.GetModule());
		drawer.RenderWindowToView(*m_pWindow, *view);
	}
	++m_uDraws;
}

void oCGameLoadingScreen::_LoadingStarted()
{
	if (!m_oLoadingStarted.IsEmpty())
		m_oLoadingStarted(oSTime());
	// Set after the callback, so IsStarted() is still false during its first run.
	m_bStarted = true;
}

void oCGameLoadingScreen::_LoadingEnded()
{
	if (m_pWindow)
	{
		m_pWindow->SetFadeTime(c_fFadeOutTime);
		m_pWindow->_SetVisible(false, false);
	}
	m_bActive = false;
	m_bStarted = false;
	m_bSkipNextDraw = true;
	oCRenderSettings::Grab().m_bShowLoadingProgress = false;
	// Comes last, with the state already reset, so the callback can call StartLoading again
	// without its settings being overwritten here.
	if (!m_oLoadingEnded.IsEmpty())
		m_oLoadingEnded(oSTime());
}
