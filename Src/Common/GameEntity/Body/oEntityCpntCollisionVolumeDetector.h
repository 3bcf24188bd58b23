#pragma once
// Two small components of an entity's body.
//
// The collision volume detector turns a ghost collision volume into an event
// source: every entity step it runs a collision pass, keeps one sibling
// active exactly while the volume touches anything, and hands the contacts,
// grouped by touched owner, to the calls on its contact signal (grouping is
// skipped when nobody listens). Contacts with level geometry count for the
// sibling but form no group: they have no owner.
//
// The entity raycast keeps a moving entity from tunnelling: a move longer
// than its minimum distance (3D) is cut at the first hit of a ray from the
// current position to the target.
// Main thread only.

#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "Kernel/Runtime/oSignal.h"

class oCEntityCpntCollisionVolumeDetectorSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCollisionVolumeDetectorSettings, oIEntityCpntSettings, 271696720)
public:
	oCEntityCpntCollisionVolumeDetectorSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool GetDefaultActivateOnStart() const override { return true; }
	int GetDisplayPriority() const override { return 600; }
	bool Serialize(oISerializer& s) override;

	oCEntityCpntPicker m_oCollisionVolume;       // first found when empty
	oCEntityCpntPicker m_oActivateWhileTouching; // any component, none when empty
};

class oCEntityCpntCollisionVolumeDetector : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCollisionVolumeDetector, oIEntityCpnt, 271696722)
public:
	static constexpr int c_iStepPriority = 199;

	oCEntityCpntCollisionVolumeDetectorSettings const& Settings() const
	{
		return GetSettingsAs<oCEntityCpntCollisionVolumeDetectorSettings>();
	}

	void Link() override;
	void Unlink() override;
	void StepUpdate(oSTime const& time) override;

	oCEntityCpntCollisionVolume* GetVolume() const { return m_pVolume; }

	// One call per touched owner and step, in first-contact order.
	oCTCallSignal1<oCCollisionData const&> m_oContactSignal;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCEntityCpntCollisionVolume* m_pVolume = nullptr;
	oIEntityCpnt* m_pOnTouch = nullptr;
	oCTVector<oCCollisionData> m_aGroups; // reused each step
};

class oCEntityCpntCollisionEntityRaycastSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCollisionEntityRaycastSettings, oIEntityCpntSettings, 283863960)
public:
	oCEntityCpntCollisionEntityRaycastSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool GetDefaultActivateOnStart() const override { return true; }
	int GetDisplayPriority() const override { return 600; }
	bool Serialize(oISerializer& s) override;

	float m_fMinDistance = 0.5f; // world units
	oCPhysicFilter m_oFilter;
};

class oCEntityCpntCollisionEntityRaycast : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCollisionEntityRaycast, oIEntityCpnt, 283864219)
public:
	oCEntityCpntCollisionEntityRaycastSettings const& Settings() const
	{
		return GetSettingsAs<oCEntityCpntCollisionEntityRaycastSettings>();
	}

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnEntityMove(oCVec3 const& from, oCVec3& to);
};
