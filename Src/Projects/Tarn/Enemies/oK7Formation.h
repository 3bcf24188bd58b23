#pragma once
// A formation: the slots of a group of enemies, each naming the entity
// model spawned in it and where it lies relative to the formation's entity
// (a locator on one of the entity's 3D graphic objects, or its own node,
// with an offset). It spawns nothing and has no per-frame work; the patrol
// path (oK7PatrolPath.h) spawns one enemy per slot and keeps them on their
// slots. Both transform queries give one matrix per slot, in slot order,
// also for slots whose model is not resolved:
//
//     formation.ComputeFormationWorldTransforms(slots);   // slots[i]: slot i
//
// Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntity.h"
#include "Kernel/Containers/oVector.h"

class oCK7EntityCpntFormation;
class oCK7EntityCpntFormationSettings;

class oCK7FormationPositioningSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7FormationPositioningSettings, oISerializable, 288780717)
public:
	oCK7FormationPositioningSettings() = default;
	// The model, then the locator.
	bool Serialize(oISerializer& s) override;
	// Rebuilds the model pointer with the formation settings as its owner
	// and gives them the locator's picker; clearing only forgets it.
	void SetOwner(oCK7EntityCpntFormationSettings& owner);
	void ClearOwner() { m_pOwner = nullptr; }
	oCK7EntityCpntFormationSettings* GetOwner() const { return m_pOwner; }
	void OnGameRegister();
	void OnPostGameRegister() { m_oEntityModel.SceneChanged(); }
	void OnGameUnregister();

	oCTGoPtr<oCEntitySettingsGo> m_oEntityModel;
	oC3dGraphicObjectCpntLocator m_oLocator;

private:
	oCK7EntityCpntFormationSettings* m_pOwner = nullptr; // not owned
};

class oCK7EntityCpntFormationSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntFormationSettings, oIEntityCpntSettings, 288716239)
public:
	oCK7EntityCpntFormationSettings() = default;
	~oCK7EntityCpntFormationSettings() override;
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	// The slots as a vector of owned objects.
	bool Serialize(oISerializer& s) override;
	bool GetHasPostLoad() const override { return true; }
	void OnPostLoad(oISerializerPostLoad&) override { AdoptSlots(); }
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// Drops the entries a load never filled; every slot without an owner
	// gets this one.
	void AdoptSlots();

	oCTVector<oCK7FormationPositioningSettings*> m_apSlots; // owned, in order
};

// The run-time record of one slot.
class oCK7FormationPositioning
{
	oREFLECTED_CLASS(oCK7FormationPositioning, oCNullClass, 288780718)
public:
	oCK7FormationPositioning() = default;
	oCK7FormationPositioning(oCK7FormationPositioning const&) = delete;
	oCK7FormationPositioning& operator=(oCK7FormationPositioning const&) = delete;

	void Init(oCK7EntityCpntFormation& formation, oCK7FormationPositioningSettings const& settings);
	void Destroy();
	// Relative to the locator's node (the formation's entity when nothing is
	// picked), offset included.
	void ComputeFormationLocalTransform(oCMatrix4& out) const { m_oLocator.ComputeLocalMatrix(out); }
	void ComputeFormationWorldTransform(oCMatrix4& out) const { m_oLocator.ComputeWorldMatrix(out); }

	oCK7FormationPositioningSettings const* m_pSettings = nullptr; // not owned
	oCWorldLocator m_oLocator;
	oCK7EntityCpntFormation* m_pFormation = nullptr; // not owned
};

class oCK7EntityCpntFormation : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntFormation, oIEntityCpnt, 288716240)
public:
	oCK7EntityCpntFormationSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntFormationSettings>(); }

	void Link() override;
	void Unlink() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	void ComputeFormationLocalTransforms(oCTVector<oCMatrix4>& out) const;
	void ComputeFormationWorldTransforms(oCTVector<oCMatrix4>& out) const;
	oCTVector<oCK7FormationPositioning> const& GetSlots() const { return m_aSlots; }

private:
	oCTVector<oCK7FormationPositioning> m_aSlots;
};
