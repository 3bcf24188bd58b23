/*
 * Keeps calls in an ordered vector, fires them by index and saves them through it. Whether a call
 * is created, added, cloned or loaded, the call is notified first and the signal second; removal
 * notifies in reverse order while the entry is still listed. Reading only fills the vector, so
 * PostLoad must follow to send those notifications.
 */
#include "Serialization/oSerializableCall.h"

#include "Reflection/oRegisterMember.h"

void oISerializableCall0::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	oREGISTER_ATTRIBUTE(meta, oISerializableCall0, m_bEnable, 5234);
}

bool oISerializableCall0::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// Data of version 1.0 holds no flag, so m_bEnable keeps its value.
	if (s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() >= 1)
		return s.Serialize(m_bEnable, nullptr);
	return true;
}

void oCSerializableCallSignal0::StaticConstructor(oCMetaClass&) {}

oREGISTER_CLASS(oISerializableCall0)
oREGISTER_CLASS(oCSerializableCallSignal0)

void oCSerializableCallSignal0::Call()
{
	// The length is read on each pass, so a call appended by a running call still fires this
	// round.
	for (unsigned i = 0; i < m_vpCalls.GetLength(); ++i)
		if (m_vpCalls[i])
			m_vpCalls[i]->Call();
}

oISerializableCall0* oCSerializableCallSignal0::CreateCall(oIMetaClass const& meta)
{
	oIMetaClass const* base = oCTRegisterClass<oISerializableCall0>::MetaClass();
	// The cast below is valid only for classes derived from oISerializableCall0.
	if (!base || !meta.IsKindOf(*base))
		return nullptr;
	oISerializableCall0* call = static_cast<oISerializableCall0*>(oISerializable::CreateObjectOfClass(meta));
	if (call)
		AddCall(*call, true);
	return call;
}

void oCSerializableCallSignal0::AddCall(oISerializableCall0& call, bool flag)
{
	m_vpCalls.AddCopy(&call);
	call._AddedToSignal(*this);
	AddedCall(call, flag);
}

oISerializableCall0* oCSerializableCallSignal0::CloneCall(unsigned index)
{
	if (index >= m_vpCalls.GetLength())
		return nullptr;
	oISerializable* copy = nullptr;
	if (!oISerializable::CloneObject(*m_vpCalls[index], copy) || !copy)
		return nullptr;
	oISerializableCall0* call = static_cast<oISerializableCall0*>(copy);
	// The copy goes right behind its source: cloning index 1 of three puts it at 2 and moves the
	// old 2 to 3.
	m_vpCalls.InsertCopy(index + 1, call);
	call->_AddedToSignal(*this);
	AddedCall(*call, false);
	return call;
}

oISerializableCall0* oCSerializableCallSignal0::_RemoveCall(unsigned index)
{
	if (index >= m_vpCalls.GetLength())
		return nullptr;
	oISerializableCall0* call = m_vpCalls[index];
	// An aborted read clears the entries of the calls it destroyed.
	if (call)
	{
		RemovingCall(*call);
		call->_RemovingFromSignal(*this);
	}
	m_vpCalls.Remove(index);
	return call;
}

void oCSerializableCallSignal0::DestroyCall(unsigned index)
{
	// A bad index or cleared entry yields null, which DestroyObject ignores.
	oISerializable::DestroyObject(_RemoveCall(index));
}

void oCSerializableCallSignal0::Clear()
{
	while (!m_vpCalls.IsEmpty())
		DestroyCall(m_vpCalls.GetLength() - 1);
}

void oCSerializableCallSignal0::PostLoad()
{
	for (unsigned i = 0; i < m_vpCalls.GetLength(); ++i)
		if (m_vpCalls[i])
		{
			m_vpCalls[i]->_AddedToSignal(*this);
			AddedCall(*m_vpCalls[i], false);
		}
}

bool oCSerializableCallSignal0::Serialize(oISerializer& s, char const*)
{
	unsigned version = 1;
	// Files up to minor version 7 have no version word; reading one would consume the start of the
	// vector.
	if (s.IsSaving() || s.GetFileVersion().m_u16Minor > 7)
		if (!s.Serialize(version, nullptr))
			return false;
	return oSerializeOwnedPtrVector(s, m_vpCalls, nullptr);
}
