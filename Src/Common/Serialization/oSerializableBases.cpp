/*
 * Registers two abstract bases and supplies the collection's load-time renaming and the string
 * pointer's stored form.
 */
#include "Serialization/oSerializableBases.h"

void oIApiObject::StaticConstructor(oCMetaClass&) {}

void oICollection::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Collection");
}

bool oICollection::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (info.m_sLoadedName == "oISerializable" && info.m_oVersion == oSClassInfo(1, 0))
	{
		info.m_sLoadedName = "oICollection";
		// The stored chain has no further entry, so the current oISerializable level must be
		// passed over.
		++info.m_iSkip;
		return true;
	}
	return false;
}

bool oIStringPtr::Serialize(oISerializer& s, char const*)
{
	int version = 1;
	return s.Serialize(version, nullptr) && s.Serialize(m_sName, nullptr);
}

oREGISTER_CLASS(oIApiObject)
oREGISTER_CLASS(oICollection)
