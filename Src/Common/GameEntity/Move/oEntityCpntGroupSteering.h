#pragma once
// Group steering: one classic steering behaviour of the entity's node
// against the nodes a sibling detector sees, published as a steering vector
// every entity step. Without a detector or a node it is inert (zero) and the
// level check says so. Main thread, entity step phase (priority 1000).

#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Spatial/Steering/oSteering.h"

class oCEntityCpntGpn;

struct oSSteeringType
{
	enum EType : int
	{
		Flee = 0,
		Seek = 1,
		Arrival = 2,
		ArrivalAtSpeed = 3,
		Evade = 4,
		Separation = 5,
		Cohesion = 6,
		Alignment = 7,
		Count
	};
	// Any value outside 1 to 7 reads "Flee".
	static char const* GetLabel(int type);
	static EType Effective(int type) { return type >= 1 && type < Count ? EType(type) : Flee; }
};

class oCEntityCpntGroupSteeringSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGroupSteeringSettings, oIEntityCpntSettings, 272972125)
public:
	static constexpr unsigned c_uMinor = 1;

	oCEntityCpntGroupSteeringSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	// Detector, node, type, definition; minor 0 then holds a float and a
	// vector that are dropped, minor 1 on the speed and velocity pickers.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// Pre-start: a detector and a node component must be found.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;

	oCEntityCpntPicker m_oDetectorPicker; // empty: the first detector
	oCEntityCpntPicker m_oGpnPicker;      // empty: the first node component
	oCSteeringDef m_oSteeringDef;
	oCEntityCpntValuePicker m_oSpeed;    // float [Units: m/s] for the single-target behaviours
	oCEntityCpntValuePicker m_oVelocity; // vec3 [Units: m/s] for "Arrival At Speed"
	int m_eSteeringType = oSSteeringType::Flee;
};

class oCEntityCpntGroupSteering : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntGroupSteering, oIEntityCpnt, 272972128)
public:
	static constexpr int c_iSteeringSignalId = 272972647;
	static constexpr int c_iStepPriority = 1000;

	oCEntityCpntGroupSteeringSettings const& Settings() const { return GetSettingsAs<oCEntityCpntGroupSteeringSettings>(); }

	void Link() override;
	void Unlink() override;
	void StepUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	oCVec3 const& GetSteering() const { return m_v3Steering; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCEntityCpntGpnDetector* m_pDetector = nullptr;
	oCEntityCpntGpn* m_pGpn = nullptr;
	oCEntityCpntValueListener m_oSpeedListener;
	oCEntityCpntValueListener m_oVelocityListener;
	oTEntityValueSignal m_oSteeringSignal;
	oCVec3 m_v3Steering = oCVec3(0.f, 0.f, 0.f);
	oCEntityCpntGpnDetector::oTNodes m_aNeighbours; // reused
};
