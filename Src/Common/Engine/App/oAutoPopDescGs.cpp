#include "Engine/App/oAutoPopDescGs.h"

#include <algorithm>

#include "Engine/Objects/o2dWindowDescGo.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oRenderModule.h"
#include "Threading/oScheduler.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindow.h"

void oCAutoPopDescGs::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCAutoPopDescGs)

oCAutoPopDescGs::oCAutoPopDescGs() { SetCursorWish(oCTriBool(false)); }

void oCAutoPopDescGs::OnEnter(oSTime const& time)
{
	oIAutoPopGs::OnEnter(time);
	oCUIDesktop* desktop = GetDesktop();
	if (desktop == nullptr)
	{
		AskPopThisStateRec();
		return;
	}
	m_pBackground = oNew<oCUIPicture>();
	desktop->AddChild(*m_pBackground);
	m_pBackground->FitToParent(true, 0);
	if (oIRenderModule* render = oIRenderModule::GetSingleton())
		m_pBackground->SetTexture(oCTResourcePtr<oCTexture>(render->GetConstantTexture(oSConstantTexture::Black)));
	m_pBackground->SetLayouter(*oIUILayouter::Null);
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
	m_fFadeInElapsed = m_fDisplayElapsed = m_fFadeOutElapsed = 0.f;
}

void oCAutoPopDescGs::OnExit(oSTime const& time)
{
	m_pWindow = nullptr;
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
	float const fadeIn = m_oInfo.m_fFadeInDuration > c_fAbsentDuration ? m_oInfo.m_fFadeInDuration : 0.f;
	float const display = m_oInfo.m_fDisplayDuration > c_fAbsentDuration ? m_oInfo.m_fDisplayDuration : 0.f;
	float const fadeOut = m_oInfo.m_fFadeOutDuration > c_fAbsentDuration ? m_oInfo.m_fFadeOutDuration : 0.f;
	if (m_fFadeInElapsed < fadeIn)
	{
		m_fFadeInElapsed += time.m_fDelta;
		m_pWindow->SetAlphaWhenVisible(std::min(1.f, m_fFadeInElapsed / fadeIn));
	}
	else if (m_fDisplayElapsed < display)
	{
		m_fDisplayElapsed += time.m_fDelta;
		m_pWindow->SetAlphaWhenVisible(1.f);
	}
	else if (m_fFadeOutElapsed < fadeOut)
	{
		m_fFadeOutElapsed += time.m_fDelta;
		m_pWindow->SetAlphaWhenVisible(std::max(0.f, 1.f - m_fFadeOutElapsed / fadeOut));
	}
	else if (!AskedForPop())
		AskPopThisStateRec();
}
