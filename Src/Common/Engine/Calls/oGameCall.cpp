#include "Engine/Calls/oGameCall.h"

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Objects/oGameObject.h"

oCGameCallSignalInfo::oCGameCallSignalInfo(oCGameObject& source) : oCGameCallSignalInfo(source, source.GetPos()) {}

oCGameCallSignalInfo::oCGameCallSignalInfo(oCGameObject& source, oCVec3 const& position)
	: m_pGame(source.GetGame()), m_pScene(source.GetScene()), m_pSource(&source), m_vPosition(position)
{
}

void oIGameCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
}
oREGISTER_CLASS(oIGameCall)

oIGameCall::~oIGameCall()
{
	if (m_pSignal)
		m_pSignal->_UnlinkCall(*this);
}

bool oIGameCall::Serialize(oISerializer& s)
{
	if (!oISerializableCall0::Serialize(s))
		return false;
	// Calls stored before delays existed run at once, whatever the object held.
	if (!s.IsSaving() && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() < 1)
	{
		m_fDelay = 0.0f;
		return true;
	}
	if (!s.Serialize(m_fDelay, "m_fDelay"))
		return false;
	// A negative or undefined delay would run before the signal fired.
	if (!(m_fDelay >= 0.0f))
		m_fDelay = 0.0f;
	return true;
}

void oIGameCall::AddedToSignal(oCSerializableCallSignal0 const& signal)
{
	if (signal.GetClassId() != oCGameCallSignal::c_uClassId)
		return;
	oCGameCallSignal& game = const_cast<oCGameCallSignal&>(static_cast<oCGameCallSignal const&>(signal));
	// A signal links its calls again after a read: once is enough.
	if (m_pSignal == &game)
		return;
	if (m_pSignal)
		m_pSignal->_UnlinkCall(*this);
	m_pSignal = &game;
	game._LinkCall(*this);
}

void oIGameCall::RemovingFromSignal(oCSerializableCallSignal0 const& signal)
{
	if (m_pSignal && m_pSignal == &signal)
		m_pSignal->_UnlinkCall(*this);
}

void oIGameCall::_Call(oCGameCallSignalInfo const& info)
{
	oCGameCallSignalInfo const* const outer = m_pRunningInfo;
	oCGameCallSignal* const signal = m_pSignal;
	oCGameCallSignalInfo const* const signalOuter = signal ? signal->GetRunningInfo() : nullptr;
	m_pRunningInfo = &info;
	if (signal)
		signal->_SetRunningInfo(&info);
	Call();
	m_pRunningInfo = outer;
	// The call may have left its signal while it ran.
	if (signal && m_pSignal == signal)
		signal->_SetRunningInfo(signalOuter);
}

oIGoPtrOwner* oIGameCall::GetActualOwner() const
{
	return m_pSignal ? m_pSignal->GetOwner() : nullptr;
}
