/*
 * Reads and writes a call's delay and lends Call() the record of the firing.
 */
#include "Engine/oGameCall.h"

void oIGameCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
}
oREGISTER_CLASS(oIGameCall)

	bool oIGameCall::Serialize(oISerializer& s)
{
	if (!oISerializableCall0::Serialize(s))
		return false;
	// Data from before 1.1 holds no delay, so m_fDelay stays as it is.
	if (!s.IsSaving() && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() < 1)
		return true;
	if (!s.Serialize(m_fDelay, "m_fDelay"))
		return false;
	// A negative or undefined delay would run before the signal fired.
	if (!(m_fDelay >= 0.0f))
		m_fDelay = 0.0f;
	return true;
}

void oIGameCall::_Call(oCGameCallSignalInfo const& info)
{
	// A nested _Call on this object hands the outer record back.
	oCGameCallSignalInfo const* const outer = m_pRunningInfo;
	m_pRunningInfo = &info;
	Call();
	m_pRunningInfo = outer;
}
