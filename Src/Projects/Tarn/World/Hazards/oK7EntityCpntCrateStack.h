#pragma once
// oCK7EntityCpntCrateStack: a pile of crates that breaks one crate a blow.
// The crates come from an enemy spawner on the same entity and are stacked
// here (bottom first, each a crate size above the last, turned a random
// quarter turn with a little jitter); the stack entity stays centred on the
// pile and publishes its half extents for a collision volume to follow. A
// hit destroys the crate at the blow's height (raising "OBJECT_DESTROYED",
// or "OBJECT_DESTROYED_BY_MAGNETIC" for a Magnetic blow, on the crate,
// whose own components break it); the crates above fall into the freed
// places under gravity. The last one gone, the empty component plays.
//
//     index = (contact height - bottom) / crate size Y, truncated;
//     below 0 (a blow more than one crate below the bottom) or past the top: the top crate
//
// The stack itself takes no damage. A crate size Y of 0 or a blow height
// that is not a number picks the top crate. Main thread only.

#include "GameEntity/oEntityCpntPicker.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oVec.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"

class oCEntity;
class oCEntityCpntCollisionVolume;
class oCK7EntityCpntEnemySpawner;

// Stored (minor 2), without names, after the hittable settings: the
// collision volume, gravity, crate size, crate spawner, then rotation
// jitter (1), the empty component (2). Files whose direct base was the
// plain component settings load with the hittable inserted.
class oCK7EntityCpntCrateStackSettings : public oCK7EntityCpntHittableSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCrateStackSettings, oCK7EntityCpntHittableSettings, 293554338)
public:
	static constexpr unsigned c_uMinor = 2;

	oCK7EntityCpntCrateStackSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	// The hittable inserted under a file that names the component settings
	// as the direct base.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }

	oCEntityCpntPicker m_oCollisionVolumeCpnt;       // oCEntityCpntCollisionVolume, not used further
	float m_fGravity = 9.81f;                        // [Units: m/s²]
	oCVec3 m_v3CrateSize = oCVec3(1.2f, 1.2f, 1.2f); // [Units: m] Y: the step between crates
	oCEntityCpntPicker m_oCrateSpawnerCpnt;          // oCK7EntityCpntEnemySpawner
	float m_fRotationJitter = 0.1f;                  // [Units: rad] either way
	oCEntityCpntPicker m_oEmptyCpnt;                 // played when the last crate goes

private:
	bool m_bStoredWithoutHittable = false; // set while an old record is read
};

class oCK7EntityCpntCrateStack : public oCK7EntityCpntHittable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCrateStack, oCK7EntityCpntHittable, 293554339)
public:
	static constexpr int c_iExtentSignalId = 293621818; // vector: half extents of the pile

	struct oCK7Crate
	{
		oCEntity* m_pEntity = nullptr; // not owned
		float m_fFallSpeed = 0.f;      // [Units: m/s] 0 when resting
		float m_fTargetHeight = 0.f;   // [Units: m] above the pile's bottom
		bool m_bFalling = false;
	};

	oCK7EntityCpntCrateStackSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntCrateStackSettings>(); }

	// The crates outlive the stack (they belong to the scene): it stops
	// listening to them.
	void Destroy() override;
	void Link() override;
	void Unlink() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	// Destroys the crate at the blow's height; the stack takes no damage.
	void Hit(oCEntityHitData const& hit) override;

	// The crate a blow at that height picks (the number of crates: the top).
	unsigned ComputeCrateIndex(float contactHeight) const;
	// An index at or past the number of crates picks the top one.
	void DestroyCrate(unsigned index, bool byMagnet);

	oCTVector<oCK7Crate> const& GetCrates() const { return m_aCrates; }
	bool IsFalling() const { return m_bFalling; }
	float GetHalfHeight() const { return m_fHalfHeight; }
	float GetBaseHeight() const { return m_fBaseHeight; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;
	void PreUpdate(oSTime const& time) override;

private:
	void _SpawnCrates();
	void _UpdateColliderSize();
	void _StartFall();
	void _Fall(float dt);
	void _RecomputeFalling();
	void _RemoveCrateFromList(oCEntity& entity);
	static float _RandomTurn(float jitter);

	oCTVector<oCK7Crate> m_aCrates;                            // bottom first
	oCK7EntityCpntEnemySpawner* m_pCrateSpawner = nullptr;     // not owned
	oIEntityCpnt* m_pEmptyCpnt = nullptr;                      // not owned
	oCEntityCpntCollisionVolume* m_pCollisionVolume = nullptr; // not owned
	bool m_bFalling = false;
	oTEntityValueSignal m_oExtentSignal;
	float m_fHalfHeight = 0.f; // [Units: m]
	float m_fBaseHeight = 0.f; // [Units: m] the pile's bottom, taken at the first link
};
