#pragma once
// The game's locomotion of walking characters and its stick steering, over
// the engine's character move and pad steering (whose motion they run):
//
// - oCK7EntityCpntCharacterMove adds a move coefficient (a value picker:
//   the heroes' potion and slopes) that scales the speeds, the acceleration,
//   the turning (unless m_bDoNotApplyMoveCoeffToTurningSpeed) and the
//   animation reference speeds at once; it publishes the minimum and maximum
//   speeds times max(1, the entity's time scale), the turn rate per second
//   (0 in a frame without time, such as a hit-stop) and a static flag; the
//   heading never turns past the steering's direction in one step.
// - oCK7EntityCpntPadSteering publishes the wanted velocity at a speed
//   between slow and fast by the stick's deflection, minus the entity's
//   velocity, over that speed.
//
// Stored positionally; character move from minor 0 (a dropped bool at minor
// 0 only; the two minimum times from 2, the reserved flag from 3, the
// turning switch from 4), pad steering at minor 0. Main thread: pad
// steering in the step (priority 1000), character move in the pre-update
// (1000, the turn rate) and the step (900).

#include "GameEntity/Move/oEntityCpntCharacterMove.h"
#include "GameEntity/Move/oEntityCpntPadControllers.h"

class oCK7EntityCpntCharacterMoveSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCharacterMoveSettings, oIEntityCpntSettings, 274779332)
public:
	static constexpr unsigned c_uMinor = 4;

	oCK7EntityCpntCharacterMoveSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 300; }
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	float m_fMinMoveSpeed = 1.f;                    // [Limit: >= 0] [Units: m/s] when moving starts, and the lowest
	float m_fMaxMoveSpeed = 1.f;                    // [Limit: >= min] [Units: m/s]
	float m_fMoveTurningSpeed = 1.f;                // [Units: rad/s per unit of turn steering]
	float m_fMoveAcceleration = 1.f;                // [Units: m/s^2 per unit of speed steering]
	oCEntityCpntValuePicker m_oSteeringValuePicker; // vec3 (0, 0, 0): its length is the demand
	oCEntityCpntValuePicker m_oLookAtValuePicker;   // vec3 (0, 0, 0): none
	bool m_bStrafe = false;
	bool m_bOrientWithSpeed = true;
	float m_fStaticToMoveSteering = 0.5f;  // speed steering from which it starts moving
	float m_fMoveToStaticSteering = -0.5f; // below which a slowest move stops
	oCSteeringAngleSettings m_oTurnSettings;
	float m_fSlowMoveAnimSpeed = 5.f;    // [Limit: > 0] [Units: m/s] the move animation's speed at the minimum
	float m_fFastMoveAnimSpeed = 5.f;    // [Limit: > 0] [Units: m/s] at the maximum
	oCEntityCpntPicker m_oGraphicObject; // 3D graphic object settings: its base scale divides the play rate
	oCEntityCpntPicker m_oLinkToIdleState;
	oCEntityCpntPicker m_oLinkToMoveState;
	oCEntityCpntValuePicker m_oMoveCoeffValuePicker; // float 1
	float m_fStaticStateMinimumTime = 0.f;           // [Units: s] carried, not read
	float m_fMoveStateMinimumTime = 0.f;             // [Units: s] carried, not read
	bool m_bReservedFlag = false;                    // carried, not read
	bool m_bDoNotApplyMoveCoeffToTurningSpeed = false;
};

class oCK7EntityCpntCharacterMove : public oCEntityCpntCharacterMove
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntCharacterMove, oCEntityCpntCharacterMove, 274779337)
public:
	static constexpr int c_iMinSpeedSignalId = 274779318;
	static constexpr int c_iMaxSpeedSignalId = 274779321;
	static constexpr int c_iTurnRateSignalId = 306837792;
	static constexpr int c_iStrafeSignalId = 274779324;
	static constexpr int c_iAnimSpeedSignalId = 274779327;
	static constexpr int c_iSpeedRatioSignalId = 274779329;
	static constexpr int c_iStaticSignalId = 292326961;

	oCK7EntityCpntCharacterMove();
	oCK7EntityCpntCharacterMoveSettings const& K7Settings() const { return GetSettingsAs<oCK7EntityCpntCharacterMoveSettings>(); }
	void Link() override;
	void Unlink() override;
	void EndOfStarting() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	float GetMoveCoeff() const { return m_fMoveCoeff; }
	float GetCurMinSpeed() const { return m_oMotion.m_fMinSpeed; }
	float GetCurMaxSpeed() const { return m_oMotion.m_fMaxSpeed; }
	float GetCurTurningSpeed() const { return m_oMotion.m_fTurningSpeed; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _UpdateWithMoveCoeff(oCEntityValueUnion const& value);
	void _InitializeValueSignals();

	oCEntityCpntValueListener m_oMoveCoeffListener;
	float m_fMoveCoeff = 1.f;
};

class oCK7EntityCpntPadSteeringSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPadSteeringSettings, oIEntityCpntSettings, 288174273)
public:
	static constexpr unsigned c_uMinor = 0;

	oCK7EntityCpntPadSteeringSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 1000; }
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	oCEntityCpntValuePicker m_oSlowSpeedValuePicker; // float 2 [Units: m/s]
	oCEntityCpntValuePicker m_oStickValuePicker;     // vec3 (0, 0, 0)
	oCEntityCpntValuePicker m_oFastSpeedValuePicker; // float 5 [Units: m/s]
	float m_fMinStickLength = 0.3f;                  // [Limit: 0..1] flat input length where the speed starts to rise
	float m_fMaxStickLength = 0.9f;                  // [Limit: 0..1] where it reaches the fast speed
};

class oCK7EntityCpntPadSteering : public oCEntityCpntPadSteering
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPadSteering, oCEntityCpntPadSteering, 288174277)
public:
	static constexpr int c_iSteeringSignalId = 288176019;

	void Link() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
};
