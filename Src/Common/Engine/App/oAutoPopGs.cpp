/*
 * Timed screens get their fade arithmetic, their early exit and their black backdrop from here.
 * Entry records the start time, and each update after the first tests for an exit once the minimum
 * duration has passed.
 */
#include "Engine/App/oAutoPopGs.h"

#include <algorithm>

#include "Input/oInputModule.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oTexture.h"
#include "Render/Module/oRenderModule.h"
#include "Threading/oScheduler.h"
#include "Ui/oUILayouter.h"
#include "Ui/oUIPicture.h"
#include "Ui/oUIWindow.h"

// One call advances one phase, and time beyond its end is dropped: with fadeIn 1 and dt 0.4 the
// alphas are 0.4, 0.8 and 1, and display then starts from zero, not 0.2. When it returns false,
// alpha is untouched.
bool oSAutoPopPhases::Advance(float dt, float fadeIn, float display, float fadeOut, float& alpha)
{
	if (fadeIn > c_fAbsentDuration && m_fFadeInElapsed < fadeIn)
	{
		m_fFadeInElapsed += dt;
		alpha = std::min(1.f, m_fFadeInElapsed / fadeIn);
	}
	else if (display > c_fAbsentDuration && m_fDisplayElapsed < display)
	{
		m_fDisplayElapsed += dt;
		alpha = 1.f;
	}
	else if (fadeOut > c_fAbsentDuration && m_fFadeOutElapsed < fadeOut)
	{
		m_fFadeOutElapsed += dt;
		alpha = std::max(0.f, 1.f - m_fFadeOutElapsed / fadeOut);
	}
	else
		return false;
	return true;
}

oREGISTER_CLASS(oIAutoPopGs)

void oIAutoPopGs::StaticConstructor(oCMetaClass& meta) { meta.AddFlags(oSMetaFlags::Abstract); }

oIAutoPopGs::oIAutoPopGs()
{
	for (oSInputKey::EType key : {oSInputKey::Escape, oSInputKey::Space, oSInputKey::Return, oSInputKey::MouseButtonLeft})
		m_aExitKeys.AddCopy(key);
	// The first pad's four face buttons and its Start button.
	for (unsigned button : {0u, 1u, 2u, 3u, 9u})
		m_aExitKeys.AddCopy(oSInputKey::EType(oSInputKey::FirstPadButton0 + button));
}

void oIAutoPopGs::OnEnter(oSTime const& time)
{
	m_fEntryTime = time.m_fCurrent;
	m_bSkipFirstUpdate = true;
}

void oIAutoPopGs::PreUpdate(oSTime const& time)
{
	if (m_bSkipFirstUpdate)
	{
		// Only the exit test is skipped; a derived update carries on after this return.
		m_bSkipFirstUpdate = false;
		return;
	}
	// ShouldPop comes last, so an installed test is not called before the minimum duration or
	// after a pop was asked.
	if (time.m_fCurrent - m_fEntryTime >= m_fMinDuration && !AskedForPop() && ShouldPop())
		AskPopThisStateRec();
}

bool oIAutoPopGs::ShouldPop()
{
	// An installed test replaces the exit keys entirely.
	if (m_oPopTest.IsValid())
		return m_oPopTest.Call();
	oCInputModule const* input = oCInputModule::GetSingleton();
	if (!input)
		return false;
	for (oSInputKey::EType key : m_aExitKeys)
	{
		oCInputKeyState const& state = input->GetKeyState(key);
		if (state.IsJustStroke() && !state.IsEaten())
			return true;
	}
	return false;
}

// Returns null without a desktop, so callers must check; they also destroy the picture on exit.
oCUIPicture* oIAutoPopGs::_AddBlackBackground()
{
	oCUIDesktop* desktop = GetDesktop();
	if (desktop == nullptr)
		return nullptr;
	oCUIPicture* background = oNew<oCUIPicture>();
	desktop->AddChild(*background);
	background->FitToParent(true, 0);
	if (oIRenderModule* render = oIRenderModule::GetSingleton())
		background->SetTexture(oCTResourcePtr<oCTexture>(render->GetConstantTexture(oSConstantTexture::Black)));
	background->SetLayouter(*oIUILayouter::Null);
	return background;
}
