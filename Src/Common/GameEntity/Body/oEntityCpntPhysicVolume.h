#pragma once
// The physic volume makes the entity a dynamic rigid body of the scene's
// physics world while active: the body is built at activation at the
// entity's pose (a new body: no velocity is kept), writes its pose back to
// the entity after every physics step, and takes the entity's impulses.
// Main thread only.

#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntityCpnt.h"
#include "Math/Geometry/oExtentUnion.h"
#include "Physics/oPhysicFilter.h"

class oCBox3;
class oIDynamicBody;
class oIPhysicWorld;

class oCEntityCpntPhysicVolumeSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntPhysicVolumeSettings, oIEntityCpntSettings, 277748646)
public:
	static constexpr unsigned c_uMinor = 3;

	oCEntityCpntPhysicVolumeSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool GetDefaultActivateOnStart() const override { return true; }
	int GetDisplayPriority() const override { return 600; }
	// Mass, friction, restitution and the two dampings (minor 1 on), start
	// asleep (minor 2 on), filter, extent, locator, the three rotation
	// locks (minor 3 on).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	float m_fMass = 1.f;            // [Limit: > 0] [Units: kg]
	float m_fFriction = 0.5f;       // [Limit: >= 0]
	float m_fRestitution = 0.f;     // [Limit: 0..1]
	float m_fLinearDamping = 0.f;   // [Limit: 0..1]
	float m_fAngularDamping = 0.5f; // [Limit: 0..1]
	bool m_bStartAsleep = false;
	oCPhysicFilter m_oFilter;
	oCExtentUnion m_oExtent;                 // a box of half sizes (1, 1, 1)
	oC3dGraphicObjectCpntLocator m_oLocator; // the body relative to the entity
	bool m_bLockRotationX = false;
	bool m_bLockRotationY = false;
	bool m_bLockRotationZ = false;
};

class oCEntityCpntPhysicVolume : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntPhysicVolume, oIEntityCpnt, 277748644)
public:
	static constexpr int c_iPostUpdatePriority = 200;

	oCEntityCpntPhysicVolumeSettings const& Settings() const { return GetSettingsAs<oCEntityCpntPhysicVolumeSettings>(); }

	void Link() override;
	void Unlink() override;
	// The body's pose onto the entity.
	void PostUpdate(oSTime const& time) override;
	// Active and asked (its own request or the "Physic" flag): the body.
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	void SetFilter(oCPhysicFilter const& filter);
	oCPhysicFilter GetFilter() const;
	void SetBelongFlag(unsigned flag, bool on);
	void SetInteractsFlag(unsigned flag, bool on);

	oIDynamicBody* GetBody() const { return m_pBody; }
	// The body's box in the entity's frame, kept around the box's centre; on
	// the locator offset's translation when the locator is bound.
	void _GetLocalOBox(oCBox3& box) const;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _CreateDynamicObject();
	void _UpdateStartTransform();
	void _OnEntityImpulse(oCVec3 const& impulse, oCVec3 const& point);

	oIDynamicBody* m_pBody = nullptr; // owned, through its world
	oIPhysicWorld* m_pWorld = nullptr;
	oCWorldLocator m_oWorldLocator;
	oCPhysicFilter m_oFilterCopy; // the filter in use, settings' until changed
};
