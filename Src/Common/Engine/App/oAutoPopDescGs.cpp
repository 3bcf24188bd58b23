/*
 * Entry builds the widgets, each update turns elapsed time into the window's alpha, and exit tears
 * the widgets down. A failed entry leaves the window pointer null, so updates do nothing here
 * while the requested pop is pending.
 */
#include "Engine/App/oAutoPopDescGs.h"

#include "Engine/Objects/o2dWindowDescGo.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oTexture.h"
#include "Threading/oScheduler.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindow.h"

void oCAutoPopDescGs::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCAutoPopDescGs)

oCAutoPopDescGs::oCAutoPopDescGs() { SetCursorWish(oCTriBool(false)); }

void oCAutoPopDescGs::OnEnter(oSTime const& time)
{
	oIAutoPopGs::OnEnter(time);
	m_pBackground = _AddBlackBackground();
	if (m_pBackground == nullptr)
	{
		AskPopThisStateRec();
		return;
	}
	oC2dWindowDescWindow* window = oNew<oC2dWindowDescWindow>();
	m_pBackground->AddChild(*window);
	window->FitToParent(true, 0);
	if (!window->LoadAndBuildFromLevel(m_oInfo.m_oDesc, oCTStr<char>()))
	{
		AskPopThisStateRec();
		return;
	}
	window->_SetVisible(true, false);
	window->SetAlphaWhenVisible(0.f);
	m_pWindow = window;
	m_oPhases.Reset();
}

void oCAutoPopDescGs::OnExit(oSTime const& time)
{
	m_pWindow = nullptr;
	// The window needs no delete of its own: it was added as a child of this background.
	if (m_pBackground)
		m_pBackground->DestroyAndDelete();
	m_pBackground = nullptr;
	oIAutoPopGs::OnExit(time);
}

void oCAutoPopDescGs::PreUpdate(oSTime const& time)
{
	oIAutoPopGs::PreUpdate(time);
	if (!_CanAct() || m_pWindow == nullptr)
		return;
	float alpha = 0.f;
	// False means all three phases have run out. The base update may already have asked for the
	// pop in this same call, hence the check.
	if (m_oPhases.Advance(time.m_fDelta, m_oInfo.m_fFadeInDuration, m_oInfo.m_fDisplayDuration, m_oInfo.m_fFadeOutDuration, alpha))
		m_pWindow->SetAlphaWhenVisible(alpha);
	else if (!AskedForPop())
		AskPopThisStateRec();
}
