/*
 * Registers oIMapStorage and supplies the name under which data of a changed hierarchy loads.
 */
#include "Serialization/oMapStorage.h"

void oIMapStorage::StaticConstructor(oCMetaClass&) {}

bool oIMapStorage::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	info.m_sLoadedName = "oIMapStorage";
	++info.m_iSkip;
	return true;
}

oREGISTER_CLASS(oIMapStorage)
