#pragma once
// The entity-spawner component: each activation spawns a batch of entities
// of an entity model at a point of the owner's look, scattered in a volume,
// optionally hung under that point so they follow it, optionally pushed away
// by an impulse built from values siblings publish.
//
//     fire and forget (neither flag): the batch goes to the context's own
//         spawner and lives on; the component deactivates itself at once;
//     kept (m_bDespawnOnDeactivate): the component stays active and its
//         deactivation despawns the batch;
//     attached (m_bAttachToSpawner): the batch hangs under the spawn point,
//         which the component refreshes each post-update while any is left;
//         the batch goes when the component unlinks.
// Kept and attached entities belong to the component's own spawner, which
// the entity context serves in its despawn pass; unlinking despawns them.
//
// Every component draws its random positions from one generator seeded
// with 1, so two components spawning in one frame draw successive numbers.
// A batch is at most c_uMaxBatch entities (larger counts are cut and
// reported). Main thread only.

#include "Game/Objects/oSpawner.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntity.h"
#include "Math/Geometry/oExtentUnion.h"
#include "Render/Scene/o3dGraphNode.h"

class oCRandom;

struct oSEntitySpawnerEjection
{
	enum EType : int
	{
		None = 0,
		WorldDirection = 1,
		WorldImpactPos = 2,
		Count = 3,
	};
	static constexpr unsigned c_uClassId = 267629490;
	static constexpr unsigned c_uFirstValueId = 267629491;
	static oCTStr<char> GetLabel(int value);
};
oDECLARE_ENUM(oSEntitySpawnerEjection::EType, oSEntitySpawnerEjection::c_uClassId)

class oCEntityCpntEntitySpawnerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntEntitySpawnerSettings, oIEntityCpntSettings, 267629483)
public:
	static constexpr unsigned c_uMinor = 5;
	// Entities of one batch at most.
	static constexpr unsigned c_uMaxBatch = 256;

	oCEntityCpntEntitySpawnerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// Minor 5: the base, model, count, locator, volume, the two flags, the
	// ejection mode, its four values and two factors. Minors 1 to 4 (read
	// only): the base, model, locator, old fields dropped, count, the two
	// flags. An ejection mode out of range fails the read.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// False only while the model is bound but not registered yet.
	bool IsAllResolved() const override;

	oCTGoPtr<oCEntitySettingsGo> m_oEntitySettingsGo;
	unsigned m_uCount = 1;
	oC3dGraphicObjectCpntLocator m_oLocator;
	oCExtentUnion m_oSpawnExtent = oCExtentUnion(0.f);
	bool m_bAttachToSpawner = false;
	bool m_bDespawnOnDeactivate = false;
	oSEntitySpawnerEjection::EType m_eEjection = oSEntitySpawnerEjection::None;
	oCEntityCpntValuePicker m_oEjectionForce; // float 0
	oCEntityCpntValuePicker m_oImpactPos;     // vector (0, 0, 0)
	oCEntityCpntValuePicker m_oEjectionDir;   // vector (0, 0, 1)
	oCEntityCpntValuePicker m_oImpactRadius;  // float 1
	float m_fDirectionalFactor = 1.f;
	float m_fRadialFactor = 1.f;
};

class oCEntityCpntEntitySpawner : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntEntitySpawner, oIEntityCpnt, 267629480)
public:
	static constexpr int c_iPostUpdatePriority = 90;
	// Below this squared distance an entity counts as at the impact point.
	static constexpr float c_fMinImpactDistanceSq = 0.000003f;

	oCEntityCpntEntitySpawner() = default;
	void Link() override;
	void Unlink() override;
	void Destroy() override;
	void PostUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// The impulse of one entity spawned at spawnPos (its point in point).
	// "World Impact Pos" with a radius of 0 or less, or NaN, has no radial part.
	oCVec3 ComputeEjection(oCVec3 const& spawnPos, oCVec3 const& spawnPoint, oCVec3& point) const;

	oCSpawner const& GetOwnSpawner() const { return m_oSpawner; }
	oCWorldLocator const& GetLocator() const { return m_oLocator; }
	oCBasic3dGraphNode const& GetAttachNode() const { return m_oAttachNode; }
	bool IsInPostUpdate() const { return m_bInPostUpdate; }

	// Called with every entity the component spawns, once initialised.
	oCTCallSignal1<oCEntity&> m_oSpawnedSignal;

	// The generator every entity-spawner component draws from.
	static oCRandom& GrabRandom();

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCEntityCpntEntitySpawnerSettings const& _Settings() const { return GetSettingsAs<oCEntityCpntEntitySpawnerSettings>(); }
	bool _KeepsEntities() const { return _Settings().m_bAttachToSpawner || _Settings().m_bDespawnOnDeactivate; }
	void _Spawn();
	void _UpdateAttachNode();
	void _LeavePostUpdate();

	oCWorldLocator m_oLocator;
	oCBasic3dGraphNode m_oAttachNode;
	oCEntityCpntValueListener m_oForce;
	oCEntityCpntValueListener m_oImpactPos;
	oCEntityCpntValueListener m_oDirection;
	oCEntityCpntValueListener m_oRadius;
	oCSpawner m_oSpawner;
	bool m_bRegistered = false;
	bool m_bInPostUpdate = false;
};
