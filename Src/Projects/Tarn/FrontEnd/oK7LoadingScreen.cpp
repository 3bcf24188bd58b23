#include "Tarn/FrontEnd/oK7LoadingScreen.h"

#include "Engine/Objects/o2dWindowDescGo.h"

#include "Ui/oUIWindow.h"

oCK7LoadingScreen::oCK7LoadingScreen() { s_bNextIsBlack = false; }

void oCK7LoadingScreen::Init(oCUIWindow& parent, oCK7Game& game)
{
	oCGameLoadingScreen::Init(parent);
	m_pGame = &game;
}

void oCK7LoadingScreen::StartLoading(float fadeTime, oCResourceRef const* target, bool async)
{
	bool const black = s_bNextIsBlack;
	// The base fades in unless told 0; a black screen comes at once.
	oCGameLoadingScreen::StartLoading(black ? 0.f : fadeTime, async);
	m_bShown = false;
	m_bBlackBackground = black;
	s_bNextIsBlack = false;
	m_fStartDelay = fadeTime + c_fStartMargin;
	m_fElapsed = 0.f;
	m_bEnded = false;
	m_bFading = false;
	(void)target; // the background per level comes with the root settings object
}

bool oCK7LoadingScreen::UpdateLoadProgress(oSTime const& time)
{
	if (!m_bActive)
		return false;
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
		if (!m_bUseLaunchCall)
			_LoadingStarted();
		else if (!m_oLaunch.IsEmpty())
			m_oLaunch(time);
	}
	if (!m_bAsync && m_bReady)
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
	if (m_bUseLaunchCall)
		_LoadingStarted();
	_LoadingEnded();
}

void oCK7LoadingScreen::_LoadingEnded()
{
	m_bEnded = true;
	m_bFading = true;
	oCGameLoadingScreen::_LoadingEnded();
	if (m_bStayVisibleAfterEnd)
	{
		if (m_pWindow)
			m_pWindow->_SetVisible(true, true);
		m_bSkipOneFadeStep = true;
	}
}

void oCK7LoadingScreen::UpdateFading(oSTime const&)
{
	if (!m_bFading)
		return;
	if (m_bSkipOneFadeStep)
	{
		m_bSkipOneFadeStep = false;
		return;
	}
	if (m_pWindow)
	{
		m_pWindow->SetFadeTime(c_fFadeOutTime);
		m_pWindow->_SetVisible(false, false);
	}
	m_bFading = false;
}
