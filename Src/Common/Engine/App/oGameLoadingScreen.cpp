#include "Engine/App/oGameLoadingScreen.h"

#include "Ui/oUIWindow.h"

oCGameLoadingScreen::~oCGameLoadingScreen() = default;

void oCGameLoadingScreen::Init(oCUIWindow& parent)
{
	Destroy();
	m_pWindow = parent.AddWindow();
	if (!m_pWindow)
		return;
	m_pWindow->FitToParent(true, 0);
	m_pWindow->_SetVisible(false, true);
}

void oCGameLoadingScreen::Destroy()
{
	if (m_pWindow)
		m_pWindow->DestroyAndDelete();
	m_pWindow = nullptr;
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
			m_pWindow->_SetVisible(false, true);
			m_pWindow->SetFadeTime(fadeIn);
			m_pWindow->_SetVisible(true, false);
		}
		else
			m_pWindow->_SetVisible(true, true);
	}
	m_fDisplayTime = fadeIn + c_fStartMargin;
	m_fElapsed = 0.f;
	m_bActive = true;
}

bool oCGameLoadingScreen::UpdateLoadProgress(oSTime const& time)
{
	if (!m_bActive)
		return false;
	m_fElapsed += time.m_fDelta;
	if (m_fElapsed + time.m_fDelta <= m_fDisplayTime)
		return false;
	_LoadingStarted();
	if (!m_bAsync)
		_LoadingEnded();
	return true;
}

void oCGameLoadingScreen::_LoadingStarted()
{
	if (!m_oLoadingStarted.IsEmpty())
		m_oLoadingStarted(oSTime());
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
	if (!m_oLoadingEnded.IsEmpty())
		m_oLoadingEnded(oSTime());
}
