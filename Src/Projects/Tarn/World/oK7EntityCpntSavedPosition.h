#pragma once
// oCK7EntityCpntSavedPosition: a persistent place for an entity. Its save
// record holds a position and an orientation; when the entity is
// initialised with a record that holds a place, the entity is teleported
// there. The entity teleport writes the record (SetSavePosition).
//
//     record.SetSavePosition(p, q);   // the entity teleport, on the moved entity
//     ... save, reload, respawn ...
//     Init: entity->Teleport(p, q)
//
// Stored record (1.1): the base record, the position, then (from minor 1)
// the orientation and whether a place was recorded. Records of 1.0 stored
// the position only: they read back with the identity orientation, and a
// position of exactly (0, 0, 0) counts there as nothing recorded. From 1.1
// the recorded flag decides, so a place at the world origin is kept.
//
// Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"

class oCK7EntityCpntSavedPositionPersistentData : public oCEntityCpntPersistentData
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntSavedPositionPersistentData, oCEntityCpntPersistentData, 296484924)
public:
	static constexpr unsigned c_uMinor = 1;

	oCK7EntityCpntSavedPositionPersistentData() = default;
	bool Serialize(oISerializer& s) override;

	void SetSavePosition(oCVec3 const& position, oCQuaternion const& orientation);
	void ClearSavePosition();
	bool HasSavedPosition() const { return m_bRecorded; }

	oCVec3 m_v3SavedPos = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qSavedRot = oCQuaternion::Identity;
	bool m_bRecorded = false;
};

class oCK7EntityCpntSavedPositionSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntSavedPositionSettings, oIEntityCpntSettings, 296484925)
public:
	static constexpr unsigned c_uMinor = 1;

	oCK7EntityCpntSavedPositionSettings() { SetSavable(true); }
	oIMetaClass const* GetCpntMetaClass() const override;
	bool GetDefaultSavable() const override { return true; }
	int GetDisplayPriority() const override { return 1000; }
	oCEntityCpntPersistentData* NewPersistentData() const override;
};

class oCK7EntityCpntSavedPosition : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntSavedPosition, oIEntityCpnt, 296484923)
public:
	oCK7EntityCpntSavedPosition() = default;
	// Base initialisation, then the entity goes to its recorded place.
	void Init(oCEntity& entity) override;
};
