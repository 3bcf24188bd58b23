#include "GameEntity/Spawning/oEntityCpnt3dGraphicObject.h"

#include "GameEntity/oEntityDefinitions.h"
#include "Reflection/oMetaClass.h"

void oCEntityCpnt3dGraphicObjectSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("3d graphic object");
	meta.SetHelp(oCTStrLiteral<char>("While activated, display a 3D mesh"));
	meta.SetIcon("Editor/Icon/icon_entitycpnt_geometry_16.png");
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Graphic());
}
oREGISTER_CLASS(oCEntityCpnt3dGraphicObjectSettings)

oCEntityCpnt3dGraphicObjectSettings::oCEntityCpnt3dGraphicObjectSettings() { SetActivateOnStart(true); }

oIMetaClass const* oCEntityCpnt3dGraphicObjectSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpnt3dGraphicObject>::MetaClass();
}

void oCEntityCpnt3dGraphicObject::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpnt3dGraphicObject)
