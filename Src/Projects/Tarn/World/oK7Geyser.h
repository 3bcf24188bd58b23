#pragma once
// The geyser: a water column rising and falling on a fixed cycle. It
// publishes the column's height (height, offset, top position, ratio) for
// the presentation components of its entity, gives dynamic bodies touching
// its collision volume an upward impulse each frame and lifts hero 1 (and
// hero 2 where the level allows it) with a speed that builds up in the
// column and decays after it. Enemies are never lifted. A falling hero's
// shadow ray also looks for the column (oK7HeroControllerSwim.cpp).
//
//     if (entity.FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntGeyserController>::MetaClass(), oCHashId(), false))
//         ... // a geyser
//
// A period of 0 or less switches the component off; a NaN period, height
// or strength is refused at activation (reported) the same way. Main
// thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Curves/oControlPointCurve.h"
#include "Tarn/World/Hazards/oK7TouchedCpnts.h"

class oCEntity;
class oCEntityCpntCollisionVolume;
class oCEntityCpnt3dGraphicObject;
class oCK7EntityCpntPhysic;

// Stored (minor 4), without names: the height curve, max height, period,
// start time, then by the minor that brought them push strength and the
// collision volume (1), the graphic object (2), max lift speed and
// lift-hero-2 (3), lift deceleration (4).
class oCK7EntityCpntGeyserControllerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntGeyserControllerSettings, oIEntityCpntSettings, 289818201)
public:
	static constexpr unsigned c_uMinor = 4;

	oCK7EntityCpntGeyserControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	bool GetDefaultAutoDeactivate() const override { return false; }
	bool IsAutoDeactivateLocked() const override { return true; }
	int GetDisplayPriority() const override { return 1000; }

	oCControlPointCurve m_oHeightCurve;                     // height factor against the cycle's phase (0 to 1)
	oCEntityCpntValuePicker m_oMaxHeightValuePicker;        // float, 2 [Units: m]
	oCEntityCpntValuePicker m_oPeriodValuePicker;           // float, 2 [Units: s]
	oCEntityCpntValuePicker m_oStartTimeValuePicker;        // float, 0 [Units: s]
	oCEntityCpntValuePicker m_oPushStrengthValuePicker;     // float, 2 [Units: impulse/s, m/s²]
	oCEntityCpntPicker m_oCollisionVolumeCpnt;              // the column's trigger volume
	oCEntityCpntPicker m_o3dGraphicObjectCpnt;              // the column's graphic object
	oCEntityCpntValuePicker m_oMaxLiftSpeedValuePicker;     // float, 5 [Units: m/s]
	oCEntityCpntValuePicker m_oLiftGorvaldValuePicker;      // bool, false: hero 2 lifted too
	oCEntityCpntValuePicker m_oLiftDecelerationValuePicker; // float, 2 [Units: m/s²] once out of the column
};

// One lifted hero.
struct oSK7PhysicGeyserEffect
{
	oCEntity* m_pEntity = nullptr;             // not owned
	float m_fSpeed = 0.f;                      // [Units: m/s]
	bool m_bInside = true;                     // touched since the last lift step
	oCK7EntityCpntPhysic* m_pPhysic = nullptr; // not owned; may be null
};

class oCK7EntityCpntGeyserController : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntGeyserController, oIEntityCpnt, 289818202)
public:
	static constexpr int c_iHeightSignalId = 289822508;       // float
	static constexpr int c_iHeightOffsetSignalId = 289822509; // vector: world Y × height
	static constexpr int c_iTopPositionSignalId = 289822510;  // vector: position + world Y × height
	static constexpr int c_iHeightRatioSignalId = 298474705;  // float: height / max height
	static constexpr int c_iPrePriority = 1000;

	oCK7EntityCpntGeyserController() = default;
	oCK7EntityCpntGeyserControllerSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntGeyserControllerSettings>(); }

	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	float GetCurrentTime() const { return m_fCurrentTime; }
	float GetCurrentHeight() const { return m_fCurrentHeight; }
	oCTVector<oSK7PhysicGeyserEffect> const& GetEffects() const { return m_aEffects; }
	// The cycle's time after advancing t by dt: in [0, period) for any
	// finite t, however large against the period.
	static float WrapTime(float t, float period);

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnStartTimeChange(oCEntityValueUnion const& value);
	void _Push(float dt);
	void _Lift(float dt);
	void _AddEffect(oCEntity& entity);
	void _Release(oCEntity& entity);
	void _OnEntityDestroyed(oCEntity& entity) { _Release(entity); }
	void _SetInGeyser(oCEntity& entity, bool on);
	float _Float(oCEntityCpntValueListener const& l) const { return l.GetValue().GetFloat(); }

	oCEntityCpntValueListener m_oMaxHeightListener, m_oPeriodListener, m_oStartTimeListener;
	float m_fCurrentTime = 0.f;   // [Units: s] in [0, period)
	float m_fCurrentHeight = 0.f; // [Units: m]
	oCEntityCpntValueListener m_oPushStrengthListener;
	oCEntityCpntCollisionVolume* m_pCollisionVolume = nullptr; // not owned
	oCEntityCpntValueListener m_oMaxLiftSpeedListener, m_oLiftGorvaldListener, m_oLiftDecelerationListener;
	oTEntityValueSignal m_oHeightSignal, m_oHeightOffsetSignal, m_oTopPositionSignal, m_oHeightRatioSignal;
	oCEntityCpnt3dGraphicObject* m_p3dGraphicObject = nullptr; // not owned
	oCTVector<oSK7PhysicGeyserEffect> m_aEffects;
	oCK7TouchedCpnts m_oTouched; // the column's touched components, asked each frame
};
