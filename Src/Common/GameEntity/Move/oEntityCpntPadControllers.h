#pragma once
// Player input into entity behaviour without game code: the key controller
// keeps one component active exactly while a key is held; the basic pad
// controller does so for the first pad's four face buttons and publishes
// both sticks as camera-relative flat directions; pad steering turns such a
// direction into a steering vector for character move (a slow or fast
// speed by the input's strength, minus the entity's velocity). Main thread;
// the controllers in the entity pre-update, pad steering in the step
// (priority 1000 each). Deactivating a controller leaves its components as
// they are.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Input/oInputKey.h"
#include "Input/oInputKeyAction.h"
#include "Input/oInputPad.h"

class oCCamera;

class oCEntityCpntKeyControllerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntKeyControllerSettings, oIEntityCpntSettings, 267467142)
public:
	oCEntityCpntKeyControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	// The key as a 32-bit code, then the component.
	bool Serialize(oISerializer& s) override;

	uint32_t m_eKey = oSInputKey::FirstPadButton0;
	oCEntityCpntPicker m_oActivatedCpnt;
};

class oCEntityCpntKeyController : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntKeyController, oIEntityCpnt, 267467139)
public:
	static constexpr int c_iPriority = 1000;
	oCEntityCpntKeyControllerSettings const& Settings() const { return GetSettingsAs<oCEntityCpntKeyControllerSettings>(); }
	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCInputKeyAction m_oAction;
	oIEntityCpnt* m_pCpnt = nullptr;
};

class oCEntityCpntBasicPadControllerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntBasicPadControllerSettings, oIEntityCpntSettings, 268064246)
public:
	oCEntityCpntBasicPadControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	bool Serialize(oISerializer& s) override;

	oCEntityCpntPicker m_oQuadDownCpnt;
	oCEntityCpntPicker m_oQuadRightCpnt;
	oCEntityCpntPicker m_oQuadLeftCpnt;
	oCEntityCpntPicker m_oQuadUpCpnt;
};

class oCEntityCpntBasicPadController : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntBasicPadController, oIEntityCpnt, 268066322)
public:
	static constexpr int c_iPriority = 1000;
	static constexpr int c_iLeftStickSignalId = 268064144;
	static constexpr int c_iRightStickSignalId = 268064132;
	static constexpr float c_fDeadZone = 0.1f; // of the stick's length

	oCEntityCpntBasicPadController();
	oCEntityCpntBasicPadControllerSettings const& Settings() const { return GetSettingsAs<oCEntityCpntBasicPadControllerSettings>(); }
	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	// The stick p (x right, y down) as a flat direction for a camera's flat
	// forward and left: -p.y forward - p.x left, zero within the dead zone.
	static oCVec3 ComputeStickDirection(oCVec2 const& p, oCVec3 const& forward, oCVec3 const& left);
	oCInputVirtualStickState& GrabLeftStick() { return m_oLeftStick; }
	oCInputVirtualStickState& GrabRightStick() { return m_oRightStick; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	static constexpr unsigned c_uButtons = 4;
	oCInputVirtualStickState m_oLeftStick;
	oCInputVirtualStickState m_oRightStick;
	oCInputKeyAction m_aActions[c_uButtons];
	oIEntityCpnt* m_apCpnts[c_uButtons] = {};
	oTEntityValueSignal m_oLeftSignal;
	oTEntityValueSignal m_oRightSignal;
};

class oCEntityCpntPadSteeringSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntPadSteeringSettings, oIEntityCpntSettings, 262108354)
public:
	static constexpr unsigned c_uMinor = 3;

	oCEntityCpntPadSteeringSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	// Slow speed, input, fast speed, (minor 2: a dropped bool), the unread
	// float and both thresholds; the fields before minor 3 except the fast
	// speed keep their defaults.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntValuePicker m_oInputDirValuePicker;  // vec3, (0, 0, 0)
	oCEntityCpntValuePicker m_oSlowSpeedValuePicker; // float, 2 [Units: m/s]
	oCEntityCpntValuePicker m_oFastSpeedValuePicker; // float, 5 [Units: m/s]
	float m_fUnread = 0.5f;                          // stored, not used
	float m_fSlowInputThreshold = 0.3f;              // [Limit: 0..1] input length at or below which the slow speed holds
	float m_fFastInputThreshold = 0.9f;              // [Limit: 0..1] at or above which the fast speed holds
};

class oCEntityCpntPadSteering : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntPadSteering, oIEntityCpnt, 262108351)
public:
	static constexpr int c_iPriority = 1000;
	static constexpr int c_iSteeringSignalId = 265455012;

	oCEntityCpntPadSteeringSettings const& Settings() const { return GetSettingsAs<oCEntityCpntPadSteeringSettings>(); }
	void Link() override;
	void Unlink() override;
	void StepUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// The wanted speed for an input of that flat length: slow up to the
	// slow threshold, fast from the fast one, linear between (fast when the
	// thresholds leave no range; an input that is not a number is slow).
	float ComputeSpeed(float inputLength) const;
	oCVec3 const& GetSteering() const { return m_v3Steering; }

protected:
	// For a game's pad steering with settings of its own.
	void _LinkInputs(oCEntityCpntValuePicker const& input, oCEntityCpntValuePicker const& slow, oCEntityCpntValuePicker const& fast,
		float const& slowThreshold, float const& fastThreshold);
	void InternActivate() override;
	void InternDeactivate() override;

	oTEntityValueSignal m_oSteeringSignal;

private:
	oCEntityCpntValueListener m_oInputListener;
	oCEntityCpntValueListener m_oSlowListener;
	oCEntityCpntValueListener m_oFastListener;
	float const* m_pSlowThreshold = nullptr; // the settings' (read live: editors change them)
	float const* m_pFastThreshold = nullptr;
	oCVec3 m_v3Steering = oCVec3(0.f, 0.f, 0.f);
};
