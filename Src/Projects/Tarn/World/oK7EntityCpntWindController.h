#pragma once
// oCK7EntityCpntWindController: blows everything inside a box-shaped ghost
// volume along the entity's forward (Z) axis. Dynamic bodies get an
// impulse every frame; characters are moved directly, a player-driven hero
// at full strength and a computer-driven one at the partner share (enemies
// at full strength). An entity sheltered behind an obstacle, seen from the
// box's upwind face, is not blown. While a hero is blown a picked sibling
// stays active.
//
//     wind box: the ghost box about the entity's origin; any other shape
//               (or no active volume) gives an empty box, whose upwind
//               face is the plane through the origin
//
// It blows only while strength > minimum strength; a NaN strength or
// factor never blows. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Math/Geometry/oBox.h"
#include "Tarn/World/Hazards/oK7TouchedCpnts.h"

class oCEntityCpntCollisionVolume;

// Stored (minor 3), without names: strength, the collision volume, then by
// the minor that brought them the pushing-hero component (1), the minimum
// strength (2), the partner factor (3).
class oCK7EntityCpntWindControllerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntWindControllerSettings, oIEntityCpntSettings, 290253482)
public:
	static constexpr unsigned c_uMinor = 3;

	oCK7EntityCpntWindControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	bool GetDefaultAutoDeactivate() const override { return false; }
	bool IsAutoDeactivateLocked() const override { return true; }
	int GetDisplayPriority() const override { return 1000; }

	oCEntityCpntValuePicker m_oStrengthValuePicker;      // float, 2 [Units: m/s, impulse/s]
	oCEntityCpntPicker m_oCollisionVolumeCpnt;           // the trigger volume
	oCEntityCpntPicker m_oPushingHeroCpnt;               // active while a hero is blown
	oCEntityCpntValuePicker m_oMinStrengthValuePicker;   // float, 0.1: blows only above it
	oCEntityCpntValuePicker m_oPartnerFactorValuePicker; // float, 0.1: a computer-driven hero's share
};

class oCK7EntityCpntWindController : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntWindController, oIEntityCpnt, 290253483)
public:
	static constexpr int c_iPrePriority = 1000;
	static constexpr int c_iDebugDrawFlagId = 22044925;
	static constexpr float c_fShelterRayLift = 1.f; // [Units: m] both ends of the shelter ray, above the feet

	oCK7EntityCpntWindControllerSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntWindControllerSettings>(); }

	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	bool IsPushingHero() const { return m_bIsPushingHero; }
	// The wind box in the entity's frame.
	oCBox3 ComputeLocalBox() const;
	// The entity's Z axis.
	oCVec3 ComputeDirection() const;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	bool _IsSheltered(oCVec3 const& position, oCBox3 const& box) const;
	void _SetIsPushingHero(bool pushing);

	oCEntityCpntValueListener m_oStrengthListener, m_oMinStrengthListener, m_oPartnerFactorListener;
	oCEntityCpntCollisionVolume* m_pCollisionVolume = nullptr; // not owned
	bool m_bIsPushingHero = false;
	oIEntityCpnt* m_pPushingHeroCpnt = nullptr; // not owned
	oCK7TouchedCpnts m_oTouched;                // the box's touched components, asked each frame
};
