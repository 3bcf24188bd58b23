#include "Engine/App/oAutoPopGs.h"

#include "Input/oInputModule.h"
#include "Reflection/oMetaClass.h"
#include "Threading/oScheduler.h"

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
		m_bSkipFirstUpdate = false;
		return;
	}
	if (time.m_fCurrent - m_fEntryTime >= m_fMinDuration && !AskedForPop() && ShouldPop())
		AskPopThisStateRec();
}

bool oIAutoPopGs::ShouldPop()
{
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
