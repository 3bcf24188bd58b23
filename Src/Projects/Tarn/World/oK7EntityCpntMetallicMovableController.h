#pragma once
// oCK7EntityCpntMetallicMovableController: a metal object (cart, gate,
// beam) that the standing stone's Magnetic slam pushes. Only a game damage
// of element Magnetic whose attacking component's entity holds a stone
// controller moves it: the closer the stone (its settings' effect radius
// interval), the faster, towards the stone, along one of four paths:
//
//     Binary Mono Directional  between its placed position and the local target
//     Analog                   freely, bouncing off walls its detector touches
//     Curve Follow             along a curve's smooth line
//     Line Follow              one control-line segment per push
//
// It slows down by its deceleration and stops; heroes on it are carried (a
// moving board, oK7MovingBoard.h). A stored kind out of range refuses the
// record; a line start point past the curve's points is clamped at Link
// (reported). Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Math/Vectors/oVec.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"
#include "Tarn/World/oK7MovingBoard.h"

class oCCollisionData;
class oCCurve3dGo;
class oCEntityCpntCollisionVolumeDetector;
struct oCGhostCollisionData;

struct oSK7EntityCpntMetallicMovableKind
{
	enum EType : int32_t
	{
		BinaryMonoDirectional = 0,
		Analog = 1,
		CurveFollow = 2,
		LineFollow = 3,
		Count = 4,
	};
	// "Binary Mono Directional", "Analog", "Curve Follow", "Line Follow".
	static oCTStr<char> GetLabel(int value);
};

// Stored (minor 9), without names, after the hittable settings: the local
// target, min and max speed, deceleration, the detector, then by the minor
// that brought them the kind (3), bounce damping (4), curve and start
// fraction (5), return time (6), line start point (7), the two state
// pickers (8), the moving board's five fields (9).
class oCK7EntityCpntMetallicMovableControllerSettings : public oCK7EntityCpntHittableSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntMetallicMovableControllerSettings, oCK7EntityCpntHittableSettings, 286128767)
public:
	static constexpr unsigned c_uMinor = 9;

	oCK7EntityCpntMetallicMovableControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }
	oCCurve3dGo const* GetCurveGo() const { return m_oCurve.Get(); }

	oSK7EntityCpntMetallicMovableKind::EType m_eKind = oSK7EntityCpntMetallicMovableKind::BinaryMonoDirectional;
	oCVec3 m_v3LocalTarget = oCVec3(0.f, 0.f, 0.f); // from the placed position
	oCEntityCpntValuePicker m_oReturnTime;          // float, 0 [Units: s] above 0: back after arriving
	oCEntityCpntPicker m_oCollisionDetectorPicker;  // Analog's collision volume detector
	oCTGoPtr<oCCurve3dGo> m_oCurve;
	float m_fCurveStartFraction = 0.f;
	uint32_t m_uLineStartPointIndex = 0;
	oCEntityCpntValuePicker m_oMinSpeed;      // float, 1 [Units: m/s]
	oCEntityCpntValuePicker m_oMaxSpeed;      // float, 2 [Units: m/s]
	oCEntityCpntValuePicker m_oDeceleration;  // float, 0.5 [Units: m/s²]
	oCEntityCpntValuePicker m_oBounceDamping; // float, 0.3
	oCEntityCpntPicker m_oMovingStatePicker;  // oCEntityCpntState
	oCEntityCpntPicker m_oStoppedStatePicker; // oCEntityCpntState
	bool m_bMovingBoardDynamicCollisionMode = false;
	float m_fMovingBoardSubStep = 1.f / 60.f; // [Units: s] clamped to 1 ms when run
	float m_fHeroNearXZ = 8.f;                // [Units: m]
	float m_fHeroNearMinY = -1.f;             // [Units: m] relative to the object
	float m_fHeroNearMaxY = 3.f;              // [Units: m]
};

class oCK7EntityCpntMetallicMovableController : public oCK7EntityCpntHittable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntMetallicMovableController, oCK7EntityCpntHittable, 286128775)
public:
	static constexpr int c_iPrePriority = 1001;
	// Analog's anti-tunnelling ray runs only on frames longer than this.
	static constexpr float c_fLongFrame = 0.04f; // [Units: s]
	// Where that ray hits, the object stops this far past the hit point.
	static constexpr float c_fWallMargin = 0.025f; // [Units: m]

	oCK7EntityCpntMetallicMovableControllerSettings const& Settings() const
	{
		return GetSettingsAs<oCK7EntityCpntMetallicMovableControllerSettings>();
	}

	void Link() override;
	void Unlink() override;
	void Hit(oCEntityHitData const& hit) override;
	bool ConnectToPreupdate() const override { return false; }
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	void MoveToDesiredPosition(oCVec3 const& desired) { m_oBoard.Move(GrabEntity(), desired); }
	void SetAtAndPositionFromLerp(float fraction, bool onControlLine);
	// Analog: walls among the contacts reflect the push (damped once a frame).
	void OnContacts(oCGhostCollisionData const* contacts, unsigned count);

	bool IsMoving() const { return m_bIsMoving; }
	float GetSpeed() const { return m_fSpeed; }
	bool IsTowardsEnd() const { return m_bTowardsEnd; }
	oCVec3 const& GetPushDirection() const { return m_v3PushDirection; }
	float GetCurveFraction() const { return m_fCurveFraction; }
	int GetLinePointIndex() const { return m_iLinePointIndex; }
	oCVec3 const& GetHalfExtent() const { return m_v3HalfExtent; }
	bool IsHeroNear() const { return m_bHeroNear; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;
	void PreUpdate(oSTime const& time) override;

private:
	enum EListener : unsigned
	{
		ReturnTime,
		BounceDamping,
		MinSpeed,
		MaxSpeed,
		Deceleration,
		ListenerCount,
	};
	float _Float(EListener i) const { return m_aoMoverListeners[i].GetValue().GetFloat(); }
	void _SetIsMoving(bool moving);
	void _PlatformUpdate(float dt);
	void _UpdateBinary(float dt);
	void _UpdateAnalog(float dt);
	void _UpdateCurve(float dt);
	void _UpdateLine(float dt);
	void _ConnectAnalogToCollisionVolume();
	void _DisconnectAnalogToCollisionVolume();
	void _OnCollisionDetected(oCCollisionData const& data);
	float _LineFraction(int index) const;

	bool m_bIsMoving = false;
	float m_fSpeed = 0.f; // [Units: m/s]
	oCVec3 m_v3Start = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3End = oCVec3(0.f, 0.f, 0.f);
	float m_fStartEndDistance = 0.f;
	oCEntityCpntValueListener m_aoMoverListeners[ListenerCount];
	oCVec3 m_v3PushDirection = oCVec3(0.f, 0.f, 0.f);
	oCEntityCpntCollisionVolumeDetector* m_pCollisionDetector = nullptr; // not owned
	bool m_bConnectedToDetector = false;
	bool m_bBouncedThisFrame = false;
	oCCurve3dGo const* m_pCurve = nullptr;
	float m_fCurveFraction = 0.f;
	int m_iLinePointIndex = 0;
	bool m_bAtLinePoint = true;
	bool m_bTowardsEnd = true;
	bool m_bReturning = false;
	oCK7MovingBoard m_oBoard;
	oIEntityCpnt* m_pMovingState = nullptr;  // not owned
	oIEntityCpnt* m_pStoppedState = nullptr; // not owned
	oCVec3 m_v3HalfExtent = oCVec3(1.f, 1.f, 1.f);
	bool m_bHeroNear = false;
};
