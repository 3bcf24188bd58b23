#pragma once
// oCK7EntityCpntPlatformController: a moving platform. It shuttles between
// its placed position and a world target, turns by fixed steps about one of
// its local axes, or travels back and forth along a curve, pausing at each
// end; heroes standing on it are carried (a moving board, see
// oK7MovingBoard.h), sub-stepped with their extraction in dynamic mode.
//
//     active          the cycle: pause (wait time), move, pause, ...
//     deactivated     with return-when-deactivated, heads home (back to the
//                     start, or angle 0) and stays there; else freezes
//
// The curve kind keeps moving while inactive. A rotation axis out of 0..2
// is clamped at load (reported); a stored kind out of range refuses the
// record. Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"
#include "Tarn/World/oK7MovingBoard.h"

class oCCurve3dGo;

struct oSK7EntityCpntPlatformKind
{
	enum EType : int32_t
	{
		GoBackAndForth = 0, // "Go back & Forth"
		Rotating = 1,
		CurveFollow = 2,
		Count = 3,
	};
	// "Go back & Forth", "Rotating", "Curve Follow"; empty past them.
	static oCTStr<char> GetLabel(int value);
};

// Stored (minor 8), without names, after the settings base: the legacy
// local target (minors 3 and below, read only), speed, wait time,
// wait-first, return, rotation step, speed and alternation, then by the
// minor that brought them the kind (2), curve and the two state pickers (3),
// world target (4), rotation axis (5), orient-along-curve (6), the moving
// board's five fields (7), pad vibration (8).
class oCK7EntityCpntPlatformControllerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPlatformControllerSettings, oIEntityCpntSettings, 282987347)
public:
	static constexpr unsigned c_uMinor = 8;

	oCK7EntityCpntPlatformControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }

	oSK7EntityCpntPlatformKind::EType m_eKind = oSK7EntityCpntPlatformKind::GoBackAndForth;
	oCVec3 m_v3LegacyLocalTarget = oCVec3(0.f, 0.f, 0.f); // relative to the entity, old data only
	bool m_bLegacyTargetLoaded = false;                   // not stored; the component converts it
	oCVec3 m_v3WorldTarget = oCVec3(0.f, 0.f, 0.f);       // Go back & Forth's second position
	oCEntityCpntValuePicker m_oRotationStep;              // float, π/2 [Units: rad]
	oCEntityCpntValuePicker m_oRotationSpeed;             // float, π/4 [Units: rad/s]
	oCEntityCpntValuePicker m_oAlternateRotation;         // bool, false
	int32_t m_iRotationAxis = 1;                          // 0 X, 1 Y, 2 Z, local
	oCTGoPtr<oCCurve3dGo> m_oCurve;
	bool m_bOrientAlongCurve = false;
	oCEntityCpntValuePicker m_oWaitTime;              // float, 2 [Units: s]
	oCEntityCpntValuePicker m_oWaitBeforeFirstMove;   // bool, true
	oCEntityCpntValuePicker m_oSpeed;                 // float, 1 [Units: m/s]
	oCEntityCpntValuePicker m_oReturnWhenDeactivated; // bool, true
	oCEntityCpntPicker m_oMovingStatePicker;          // any class
	oCEntityCpntPicker m_oStoppedStatePicker;         // any class
	bool m_bMovingBoardDynamicCollisionMode = false;
	float m_fMovingBoardSubStep = 1.f / 60.f; // [Units: s] clamped to 1 ms when run
	float m_fHeroNearXZ = 8.f;                // [Units: m]
	float m_fHeroNearMinY = -1.f;             // [Units: m] relative to the platform
	float m_fHeroNearMaxY = 3.f;              // [Units: m]
	bool m_bVibratePadsWhileMoving = false;
};

class oCK7EntityCpntPlatformController : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntPlatformController, oIEntityCpnt, 282987346)
public:
	static constexpr int c_iPrePriority = 1001;
	static constexpr int c_iHeroOnBoardSignal = 305128732;
	// Targets closer than this to the start on X (or Z) take its X (or Z).
	static constexpr float c_fSnap = 0.1f; // [Units: m]

	oCK7EntityCpntPlatformController() = default;
	oCK7EntityCpntPlatformControllerSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntPlatformControllerSettings>(); }

	void Link() override;
	void Unlink() override;
	void PreUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	void MoveToDesiredPosition(oCVec3 const& desired);

	bool IsStopped() const { return m_bStopped; }
	bool IsForward() const { return m_bForward; }
	float GetAngle() const { return m_fAngle; }
	float GetTargetAngle() const { return m_fTargetAngle; }
	float GetCurveFraction() const { return m_fCurveFraction; }
	oCVec3 const& GetStart() const { return m_v3Start; }
	oCVec3 const& GetEnd() const { return m_v3End; }
	bool IsHeroNear() const { return m_bHeroNear; }

	// An angle brought into (−π, π].
	static float Wrap(float angle);

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	enum EListener : unsigned
	{
		RotationStep,
		RotationSpeed,
		Alternate,
		WaitTime,
		Return,
		WaitFirst,
		Speed,
		ListenerCount,
	};
	float _Float(EListener i) const { return m_aoListeners[i].GetValue().GetFloat(); }
	bool _Bool(EListener i) const { return m_aoListeners[i].GetValue().GetBool(); }
	void _SetStopped(bool stopped);
	void _PlatformUpdate(oSTime const& time);
	void _UpdateBackAndForth(float dt);
	void _UpdateRotating(float dt);
	void _UpdateCurve(float dt);
	// The pause: true when it ended this frame.
	bool _Pause(float dt);

	bool m_bStopped = true;
	bool m_bForward = false;
	float m_fWaitTimer = 0.f; // [Units: s]
	oCVec3 m_v3Start = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3End = oCVec3(0.f, 0.f, 0.f);
	oCEntityCpntValueListener m_aoListeners[ListenerCount];
	oCQuaternion m_qInitialOrientation = oCQuaternion::Identity;
	float m_fAngle = 0.f;       // [Units: rad] in (−π, π]
	float m_fTargetAngle = 0.f; // [Units: rad]
	oCCurve3dGo const* m_pCurve = nullptr;
	float m_fCurveFraction = 0.f;
	oTEntityValueSignal m_oHeroOnBoardSignal;
	oIEntityCpnt* m_pMovingState = nullptr;  // not owned
	oIEntityCpnt* m_pStoppedState = nullptr; // not owned
	oCK7MovingBoard m_oBoard;
	bool m_bHeroNear = false;
	bool m_bHeroNearSent = false;
};
