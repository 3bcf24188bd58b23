#pragma once
// The push-out solver of an entity: each frame, after the entity moved, it
// takes the penetrating contacts of the entity's ghost collision volume with
// the groups the volume interacts with and moves the entity out of them in a
// few relaxation passes. It also cuts long horizontal moves with a ray
// against the volume's filter, so a fast entity does not pass through walls.
//
// Weights of the touched volumes: hard volumes push everyone and are pushed
// by no soft one; soft volumes push each other from equal or higher
// extraction priority down; a volume of the same entity never pushes.
//
// At most the settings' iterations of collision passes a frame, each followed
// by a pick over the few contacts (quadratic in them); the loop stops as soon
// as a pass finds nothing. The hero controller calls PostUpdate itself to
// force an extraction. Main thread only.

#include "GameEntity/Body/oEntityCpntCollisionVolume.h"

class oCEntityCpntCollisionVolumeExtractionSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCollisionVolumeExtractionSettings, oIEntityCpntSettings, 262537998)
public:
	static constexpr unsigned c_uMinor = 4;
	static char const* const c_szOldClassName; // "oCEntityCpntCollisionExtractionSettings"

	oCEntityCpntCollisionVolumeExtractionSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool GetDefaultActivateOnStart() const override { return true; }
	int GetDisplayPriority() const override { return 600; }
	// Minor 3 carries one more bool, read and dropped.
	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntPicker m_oCollisionVolume;
	uint32_t m_uIterations = 4;
	float m_fStepFactor = 0.5f;
	float m_fMinRaycastDistance = 0.5f; // world units, horizontal
	bool m_bRaycastMoves = true;
};

class oCEntityCpntCollisionVolumeExtraction : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCollisionVolumeExtraction, oIEntityCpnt, 262538217)
public:
	static constexpr int c_iPostUpdatePriority = 95;

	oCEntityCpntCollisionVolumeExtractionSettings const& Settings() const
	{
		return GetSettingsAs<oCEntityCpntCollisionVolumeExtractionSettings>();
	}

	void Link() override;
	void Unlink() override;
	// Moves the entity (SetPosition: no move signal) by the push of its
	// volume's interacts mask; deactivates without an active volume.
	void PostUpdate(oSTime const& time) override;

	oCEntityCpntCollisionVolume* GetVolume() const { return m_pVolume; }
	oCVec3 _ComputeExtractionWith(uint16_t mask, unsigned iterations, float factor);
	// The volume's object is placed at its start plus the push so far before
	// each pass; the push of all passes.
	oCVec3 _ComputeExtractionWith(oCTBuffer<uint16_t const> const& masks, unsigned iterations, float factor);
	oCVec3 _ComputeExtractionStepWith(oCTBuffer<uint16_t const> const& masks);
	// 0 or 1: how much one contact pushes this volume.
	float _ComputeExtractionRatio(oCGhostCollisionData const* contact) const;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnEntityMove(oCVec3 const& from, oCVec3& to);

	oCEntityCpntCollisionVolume* m_pVolume = nullptr;
	// Reused by every step so a frame allocates only while it grows.
	oCCollisionList m_oWork;
};

// The volume a contact touched, when it is an entity collision volume.
oCEntityCpntCollisionVolume const* oTouchedCollisionVolume(oCGhostCollisionData const& contact);
