#pragma once
// Character move: turns a steering vector (a value picker: pad steering,
// go-to steering, the game's controllers) into walking. It keeps a ground
// speed between a minimum and a maximum, accelerates and turns under the
// steering, faces its travel or a look-at target (strafing), switches
// between Static and Move (activating the idle and move components) and
// publishes the animation play rate and speed ratio. It moves the entity by
// a velocity modifier of its own and sets the entity's orientation; it does
// not touch physics. Main thread, entity step phase (priority 900).
//
// Headings are atan2(x, z) about +Y (0 along +Z, pi/2 along +X), wrapped
// into [-pi, pi).

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "GameEntity/oEntityModifiers.h"
#include "Math/Vectors/oQuaternion.h"
#include "Spatial/Steering/oSteering.h"

// The heading of (x, z); +-pi/2 by the sign of x when |z| < 1e-6.
float oMoveHeading(float x, float z);
// Into [-pi, pi).
float oMoveWrapAngle(float angle);
// The rotation about +Y by the heading.
oCQuaternion oMoveHeadingRotation(float heading);
inline oCVec3 oMoveHeadingDirection(float heading) { return oCVec3(std::sin(heading), 0.f, std::cos(heading)); }

class oCEntityCpntCharacterMoveSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCharacterMoveSettings, oIEntityCpntSettings, 262099000)
public:
	static constexpr unsigned c_uMinor = 8;

	oCEntityCpntCharacterMoveSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	int GetDisplayPriority() const override { return 300; }
	// Speeds, turning speed before acceleration, then the pickers and
	// switches by the minor that brought each; minors up to 3 carry six
	// component pickers that are read and dropped.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;

	float m_fMinMoveSpeed = 1.f;     // [Limit: >= 0] [Units: m/s]
	float m_fMaxMoveSpeed = 1.f;     // [Limit: >= min] [Units: m/s]
	float m_fMoveAcceleration = 1.f; // [Units: m/s^2 per unit of speed steering]
	float m_fMoveTurningSpeed = 1.f; // [Units: rad/s per unit of turn steering]
	oCSteeringAngleSettings m_oTurnSettings;
	bool m_bOrientWithSpeed = true;
	bool m_bStrafe = false;
	oCEntityCpntValuePicker m_oUseLookAtValuePicker; // bool, true: off means a look-at of (0, 0, 0)
	oCEntityCpntValuePicker m_oLookAtValuePicker;    // vec3, (0, 0, 0): a direction to face
	oCEntityCpntValuePicker m_oSteeringValuePicker;  // vec3, (0, 0, 0)
	float m_fStaticToMoveSteering = 0.5f;            // speed steering that starts walking
	float m_fMoveToStaticSteering = -0.5f;           // speed steering below which it stops at the minimum
	oCEntityCpntPicker m_oGraphicObject;             // 3D graphic object settings: its scale divides the play rate
	float m_fSlowMoveAnimSpeed = 5.f;                // [Limit: > 0] [Units: m/s] the move animation's speed at the minimum
	float m_fFastMoveAnimSpeed = 5.f;                // [Limit: > 0] [Units: m/s] at the maximum
	oCEntityCpntPicker m_oLinkToIdleState;
	oCEntityCpntPicker m_oLinkToMoveState;
	bool m_bSliceVerticalRaycast = false;
};

class oCEntityCpntCharacterMove : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCharacterMove, oIEntityCpnt, 262099940)
public:
	static constexpr int c_iStepPriority = 900;
	static constexpr int c_iPreUpdatePriority = 1000;
	static constexpr int c_iMinSpeedSignalId = 263038138;
	static constexpr int c_iMaxSpeedSignalId = 263038139;
	static constexpr int c_iTurnSignalId = 306837792;
	static constexpr int c_iStrafeSignalId = 263038140;
	static constexpr int c_iPlayRateSignalId = 263038141;
	static constexpr int c_iSpeedRatioSignalId = 263038142;

	enum class EState
	{
		None,
		Static,
		Move
	};

	oCEntityCpntCharacterMove();
	oCEntityCpntCharacterMoveSettings const& Settings() const { return GetSettingsAs<oCEntityCpntCharacterMoveSettings>(); }

	void Link() override;
	void Unlink() override;
	void StepUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	void ApplySteering(oCVec3 const& steering);
	float ComputeSpeedSteering(oCVec3 const& steering) const;
	float ComputeTurnSteering(oCVec3 const& steering) const;
	void SetStaticLookAtAngle(float angle)
	{
		m_fStaticLookAtAngle = angle;
		m_bHasStaticLookAt = true;
	}
	void ResetStaticLookAtAngle() { m_bHasStaticLookAt = false; }
	// This base makes no ground query: the entity's own height (never the
	// lowest float, which would throw an entity placed on it out of the
	// world).
	virtual float GetGroundYPos(bool force);

	EState GetState() const { return m_eState; }
	float GetCurSpeed() const { return m_fCurSpeed; }
	oCVec3 const& GetVelocity() const { return m_oVelocity.m_v3Value; }
	float GetFacing() const { return m_oSteeringAngle.GetCurAngle(); }

protected:
	// What the motion runs on: the settings' values, which a game's
	// locomotion may scale (a move coefficient) before each step.
	struct oSMotion
	{
		float m_fMinSpeed = 1.f;     // [Limit: >= 0] [Units: m/s]
		float m_fMaxSpeed = 1.f;     // [Limit: >= min] [Units: m/s]
		float m_fAcceleration = 1.f; // [Units: m/s^2 per unit of speed steering]
		float m_fTurningSpeed = 1.f; // [Units: rad/s per unit of turn steering]
		float m_fSlowAnimSpeed = 5.f;
		float m_fFastAnimSpeed = 5.f;
		float m_fStaticToMoveSteering = 0.5f;
		float m_fMoveToStaticSteering = -0.5f;
		float m_fAntiWiggleSteeringScale = 1.f; // the unscaled maximum speed (1 below 1e-7)
		bool m_bStrafe = false;
		bool m_bOrientWithSpeed = true;
		// The heading never turns past the steering's direction in one step.
		bool m_bAntiWiggle = false;
		// The turn signal carries the heading's change per second, measured
		// in the pre-update (0 in a frame without time), instead of per step.
		bool m_bTurnRatePerSecond = false;
	};
	// For a game's locomotion with settings of its own: binds the inputs and
	// resolves the siblings (the use-look-at picker may be null: always on).
	void _LinkInputs(oCEntityCpntValuePicker const& steering, oCEntityCpntValuePicker const& lookAt, oCEntityCpntValuePicker const* useLookAt,
		oCEntityCpntPicker const& graphicObject, oCEntityCpntPicker const& idleState, oCEntityCpntPicker const& moveState,
		oCSteeringAngleSettings const& turn);
	void InternActivate() override;
	void InternDeactivate() override;
	void PreUpdate(oSTime const& time) override;

	oSMotion m_oMotion;
	oTEntityValueSignal m_oMinSpeedSignal;
	oTEntityValueSignal m_oMaxSpeedSignal;
	oTEntityValueSignal m_oTurnSignal;
	oTEntityValueSignal m_oStrafeSignal;
	oTEntityValueSignal m_oPlayRateSignal;
	oTEntityValueSignal m_oSpeedRatioSignal;
	oTEntityValueSignal m_oStaticSignal; // true while static
	float m_fLastYaw = 0.f;
	// The play rate published when the reference speed times the base
	// scale is zero.
	float m_fZeroDivisorPlayRate = 1.f;

private:
	void _ChangeState(EState state);
	void _Enter(EState state);
	void _Exit(EState state);
	void _UpdateStatic(float dt, oSTime const& time);
	void _UpdateMove(float dt, oSTime const& time);
	// Advances the facing, raises the turn and orients the entity.
	void _Face(oSTime const& time);
	void _OnEntityTeleport(oCEntity& entity);
	float _AntiWiggle(float heading) const;
	float _EntityFacing() const;

	EState m_eState = EState::None;
	oIEntityCpnt* m_pGraphicObject = nullptr;
	oIEntityCpnt* m_pIdleState = nullptr;
	oIEntityCpnt* m_pMoveState = nullptr;
	oCEntityVec3Modifier m_oVelocity; // [Units: m/s]
	oCEntityCpntValueListener m_oSteeringListener;
	oCEntityCpntValueListener m_oUseLookAtListener;
	oCEntityCpntValueListener m_oLookAtListener;
	float m_fSpeedSteering = 0.f;
	float m_fTurnSteering = 0.f;
	float m_fCurSpeed = 0.f;
	oCSteeringAngle m_oSteeringAngle;
	bool m_bHasStaticLookAt = false;
	bool m_bUseLookAtAlways = false;
	float m_fStaticLookAtAngle = 0.f;
};
