#pragma once
// Look-at: turns its entity about +Y toward a target position or along a
// direction, under the turn settings' speed and acceleration limits. Every
// step the orientation becomes a pure heading (pitch and roll dropped). A
// zero direction, or a target at the entity, keeps turning toward the last
// valid heading. Main thread, entity step phase (priority 900).

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Spatial/Steering/oSteering.h"

class oCEntityCpntLookAtSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntLookAtSettings, oIEntityCpntSettings, 266060904)
public:
	oCEntityCpntLookAtSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// Target position, use-target, direction, turn settings.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntValuePicker m_oLookDirection;     // vec3, (0, 0, 0): only X and Z count
	oCEntityCpntValuePicker m_oTargetPosition;    // vec3, (0, 0, 0) [Units: m]
	oCEntityCpntValuePicker m_oUseTargetPosition; // bool, false
	oCSteeringAngleSettings m_oTurnSettings;
};

class oCEntityCpntLookAt : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntLookAt, oIEntityCpnt, 266060901)
public:
	static constexpr int c_iStepPriority = 900;

	oCEntityCpntLookAt();
	oCEntityCpntLookAtSettings const& Settings() const { return GetSettingsAs<oCEntityCpntLookAtSettings>(); }

	void Link() override;
	void Unlink() override;
	void StepUpdate(oSTime const& time) override;
	oCSteeringAngle const& GetTurn() const { return m_oTurn; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCEntityCpntValueListener m_oDirectionListener;
	oCEntityCpntValueListener m_oTargetListener;
	oCEntityCpntValueListener m_oUseTargetListener;
	oCSteeringAngle m_oTurn;
};
