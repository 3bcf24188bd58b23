#include "Engine/Objects/oImmaterialGo.h"

#include "Math/Geometry/oBox.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

#include <cfloat>

void oIImmaterialGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Immaterial game object");
}
oREGISTER_CLASS(oIImmaterialGo)

oIImmaterialGo::oIImmaterialGo()
{
	oCGameObject::SetVisible(false);
	oCGameObject::SetPickAllowed(false);
	oCGameObject::SetImRVisible(false);
}

bool oIImmaterialGo::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (oCGameObject::OnLoadingChangedClassHierarchy(info))
		return true;
	// Objects stored before this class existed: their game-object part sits
	// where this class is expected. It reads as this class, at its current
	// minor version, and the stored part keeps its own version for
	// oCGameObject, which the walk then steps over.
	if (info.m_sLoadedName == oCGameObject::ClassName() && info.m_sCurrentName == ClassName())
	{
		oSClassInfo const stored = info.m_oVersion;
		oCVersion const current = oCTRegisterClass<oCGameObject>::MetaClass()->GetVersion();
		if (stored.m_uMajor != current.m_u16Major || stored.m_uMinor > current.m_u16Minor)
			return false;
		info.m_sLoadedName = ClassName();
		info.m_uStoredId = c_uClassId;
		info.m_oVersion.m_uMinor = oCTRegisterClass<oIImmaterialGo>::MetaClass()->GetVersion().m_u16Minor;
		info.m_oSerializer.AddLoadedClassInfo(oCGameObject::c_uClassId, oCGameObject::ClassName(), stored);
		info.m_oSerializer.RebuildBuildMetaClassInfoCache();
		++info.m_iSkip;
		return true;
	}
	return info.HandleClassNameChange("oIImmaterialGO", ClassName());
}

void oIImmaterialGo::GetWorldOBox(oCOBox3& box) const
{
	box.m_b3Box.m_v3Min = oCVec3(FLT_MAX, FLT_MAX, FLT_MAX);
	box.m_b3Box.m_v3Max = oCVec3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
}
