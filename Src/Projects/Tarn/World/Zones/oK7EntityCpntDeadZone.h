#pragma once
// A kill volume: a chasm floor, a lava or water surface. Every entity step
// its entity's first collision volume detector hands it each touched
// entity, dealt with by kind:
//   - an enemy is killed by the zone's damage (in water only once its
//     position is 0.5 below the surface), with a splash on the surface,
//     one per enemy (a body lying in the zone, or falling into it dead,
//     is not killed again and splashes once);
//   - hero 1 or 2 outside water: the player's hero is killed (kill-hero
//     on) or faded back to its last valid position, the partner put back
//     at once; in water a hero deep enough swims and loses 2/1/0 hit
//     points on Hard/Medium/Easy once, as it starts;
//   - any other spawned entity is despawned once (not with ignore-others,
//     never the standing stone).
// The kill is a hit of the zone entity's damage component on the entity's
// hittable: a zone without a damage component kills nobody (the level
// check says so). The water level is the entity's height plus half its
// collision volume's height (scaled), and follows the entity's moves.
// No saved state; main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Math/Geometry/oBox.h"

#include <vector>

class oCCollisionData;
class oCEntityCpntCollisionVolumeDetector;

// Stored (1.3) after the settings base: ignore-others (minor 1), kill-hero
// and water (minor 2), the splash effect (minor 3).
class oCK7EntityCpntDeadZoneSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntDeadZoneSettings, oIEntityCpntSettings, 275931015)
public:
	static constexpr unsigned c_uMinor = 3;

	oCK7EntityCpntDeadZoneSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// Pre-start: a zone whose entity has no damage component kills nobody.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	// The editor's predicate: whether a reflected object is a water zone.
	static bool IsWaterZone(oISerializable const* object);

	bool m_bIgnoreOtherEntities = false;
	bool m_bKillHero = true;
	bool m_bIsWater = false;
	oCEntityCpntPicker m_oWaterFxCpnt; // effects only, none when empty
};

class oCK7EntityCpntDeadZone : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntDeadZone, oIEntityCpnt, 275931018)
public:
	static constexpr int c_iSplashSignalId = 306663900;
	static constexpr float c_fDrownDepth = 0.5f; // below the surface

	oCK7EntityCpntDeadZoneSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntDeadZoneSettings>(); }
	void Link() override;
	void Unlink() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	~oCK7EntityCpntDeadZone() override;

	// One touched owner's contacts, as the detector hands them every step.
	void OnContact(oCCollisionData const& data);
	void UpdateWaterLevel(oCVec3 const& position);
	float GetWaterLevel() const { return m_fWaterLevel; }
	oCBox3 const& GetBounds() const { return m_oBounds; }

	float m_fWaterLevel = 0.f;
	oCBox3 m_oBounds;
	oTEntityValueSignal m_oSplashSignal;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _Deal(oCEntity& entity);
	void _Kill(oCEntity& entity);
	void _Splash(oCEntity const& entity);
	void _OnSplashedDestroyed(oCEntity& entity);
	void _ForgetSplashed();

	oIEntityCpnt* m_pWaterFx = nullptr;
	oCEntityCpntCollisionVolumeDetector* m_pDetector = nullptr; // subscribed while active
	bool m_bFollowing = false;                                  // on the position signal
	std::vector<oCEntity*> m_apSplashed;                        // enemies that splashed, until destroyed
};
