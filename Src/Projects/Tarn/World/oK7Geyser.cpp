#include "Tarn/World/oK7Geyser.h"

#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"

void oCK7EntityCpntGeyserControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Geyser"));
}
oREGISTER_CLASS(oCK7EntityCpntGeyserControllerSettings)

bool oCK7EntityCpntGeyserControllerSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	return s.IsSaving() || s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() <= c_uMinor;
}

oIMetaClass const* oCK7EntityCpntGeyserControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntGeyserController>::MetaClass();
}

void oCK7EntityCpntGeyserController::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntGeyserController)
