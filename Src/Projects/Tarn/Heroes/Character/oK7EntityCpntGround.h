#pragma once
// Two small ground components of walking characters.
//
// The ground calculator finds the ground below a point of the entity (a
// locator: the entity origin, or a node or bone of one of its graphic
// objects) with one vertical ray of 100, and publishes every frame, for the
// whole time it is linked, the offset from the entity to that ground point
// (value 265472356, a vector). Auto-deactivating (the default), it measures
// at link and at each activation and keeps publishing against the moving
// entity; otherwise it measures every frame while active.
//
// Stick-to-ground drops the entity, when activated, onto the ground within
// 100 below it and stands it upright with the same heading (a one-shot).
//
// Main thread only.

#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntityCpnt.h"
#include "Math/Vectors/oVec.h"
#include "Physics/oPhysicFilter.h"
#include "Render/Scene/oWorldLocator.h"

class oCK7EntityCpntGroundCalculatorSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntGroundCalculatorSettings, oIEntityCpntSettings, 289727385)
public:
	static constexpr unsigned c_uMinor = 1;

	oCK7EntityCpntGroundCalculatorSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool GetDefaultActivateOnStart() const override { return true; }
	bool GetDefaultAutoDeactivate() const override { return true; }
	// The locator, the filter (stored; the ray uses the game's ground filter).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oC3dGraphicObjectCpntLocator m_oLocator;
	oCPhysicFilter m_oPhysicFilter;
};

class oCK7EntityCpntGroundCalculator : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntGroundCalculator, oIEntityCpnt, 289727386)
public:
	static constexpr int c_iGroundOffsetSignalId = 265472356;
	static constexpr int c_iPostUpdatePriority = 99;
	static constexpr float c_fProbeLength = 100.f; // [Units: m]

	oCK7EntityCpntGroundCalculatorSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntGroundCalculatorSettings>(); }

	void Link() override;
	void Unlink() override;
	void PostUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	// One ray; without a hit the ground is forgotten.
	void _CalculateGroundPos();
	bool HasGround() const { return m_bGroundFound; }
	oCVec3 const& GetGroundPos() const { return m_v3GroundPos; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oTEntityValueSignal m_oGroundOffsetSignal;
	oCVec3 m_v3GroundPos = oCVec3(0.f, 0.f, 0.f);
	// Ground at the world origin is ground: the found flag, not the point,
	// says whether there is one.
	bool m_bGroundFound = false;
	oCWorldLocator m_oWorldLocator;
	bool m_bContinuous = false;
};

class oCK7EntityCpntStickToGroundSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntStickToGroundSettings, oIEntityCpntSettings, 283182856)
public:
	oCK7EntityCpntStickToGroundSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }
};

class oCK7EntityCpntStickToGround : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntStickToGround, oIEntityCpnt, 283182857)
public:
	static constexpr float c_fProbeLength = 100.f; // [Units: m]

protected:
	void InternActivate() override;
};
