#pragma once
// The 3D graphic-object component: the look of an entity, one graphic
// object in the scene graph. Other components find it by picker to place
// things on its mesh (locators) or to learn its skeleton.
//
// Only its anchor is here: the component holds the object it shows, null
// until one is created (_SetGraphicObject), and owns nothing else yet; its
// settings store the component-settings base only. Main thread only.

#include "GameEntity/oEntityCpnt.h"

class oCGraphic3dObject;

class oCEntityCpnt3dGraphicObjectSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpnt3dGraphicObjectSettings, oIEntityCpntSettings, 262619161)
public:
	// Activated on start.
	oCEntityCpnt3dGraphicObjectSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool GetDefaultActivateOnStart() const override { return true; }
	int GetDisplayPriority() const override { return 1100; }
};

class oCEntityCpnt3dGraphicObject : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpnt3dGraphicObject, oIEntityCpnt, 262619173)
public:
	oCEntityCpnt3dGraphicObject() = default;

	// The object shown for the entity; null until created.
	oCGraphic3dObject* GetGraphicObject() const { return m_pGraphicObject; }
	// Not owned here yet: whoever creates it keeps it until the component unlinks.
	void _SetGraphicObject(oCGraphic3dObject* object) { m_pGraphicObject = object; }

private:
	oCGraphic3dObject* m_pGraphicObject = nullptr;
};
