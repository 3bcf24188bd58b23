#pragma once
// oCK7CameraRailGo ("Tarn Camera Rail (old, deprecated)"): older levels'
// rail camera. It moves one designer camera object (oCCameraGameObject)
// along a chain of cubic Bezier rails, each object-relative with one
// free-movement size per rail. Every frame:
//
//     M  = the heroes' midpoint, pulled by up to four weighted gizmos
//          ((heroes × m_fHeroesWeight + gizmos) / (m_fHeroesWeight + 1))
//     t  = M's nearest fraction on the current rail's chord; past an end
//          the next rail (the parameter then taken from the camera)
//     box = the free-movement rectangles across the rail at t and t ± 0.01
//     a  = towards the sphere of radius m_v2KeepDistance.x around M, |L − R|
//     v += a dt gain, less the friction, at most the top speed
//     C += v dt, within the box; the camera object is moved there and
//          looks at M
//
// and at the first rail's start or the last rail's end the scene's camera
// is handed to the previous or next camera object. A rail list that is
// empty, a rail that has not four points or fewer sizes than rails, and
// values that are not numbers leave the camera where it is (the load and
// the level check say so). Main thread only.
//
// Stored form (minor 10), after the dynamic placed object's part, each from
// the minor in brackets: [1] active camera; [2] debug segments; [0]
// previous, rail and next camera, start offset, acceleration; [7] top
// speed; [8] friction; [10] keep distance; [0] four gizmos and their
// weights, the heroes' weight, the rails; [1] the free-movement sizes.

#include "Engine/Pointers/oGoPtr.h"
#include "Game/Cameras/oCameraGo.h"
#include "Game/Objects/oPosRotGo.h"
#include "Math/Curves/oBezier.h"
#include "Math/Vectors/oVec.h"

class oCK7GameScene;
struct oSTime;

class oCK7CameraRailGo : public oCDynPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7CameraRailGo, oCDynPosRotGo, 270640867)
public:
	static constexpr unsigned c_uMinor = 10;
	static constexpr int c_iStepPriority = 60;
	static constexpr int c_iDebugDrawFlagId = 302440771; // the cameras' debug flag
	static constexpr unsigned c_uGizmos = 4;
	// The rectangles beside the rail point, in rail parameter.
	static constexpr float c_fClampStep = 0.01f;
	// A camera this near a chain end hands over.
	static constexpr float c_fHandOverDistance = 0.5f; // [Units: m]

	oCK7CameraRailGo();
	oCK7CameraRailGo(oCK7CameraRailGo const&) = delete;
	oCK7CameraRailGo& operator=(oCK7CameraRailGo const&) = delete;
	~oCK7CameraRailGo() override;

	// The rails' origins follow a read or a write; a read of rails the
	// camera cannot follow is reported (and kept).
	bool Serialize(oISerializer& s) override;
	// The pointers; rails that cannot be followed; values that are not numbers.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	void GameStart() override;
	void GameStop() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	void GetWorldOBox(oCOBox3& box) const override;
	// The rails' origins follow.
	void SetInitialPos(oCVec3 const& pos) override;
	void SetPos(oCVec3 const& pos) override;

	void _GameUpdate(oSTime const& time);
	// False (out untouched) without a hero.
	bool ComputeMidPoint(oCVec3& out);
	bool ComputeHerosMidPoint(oCVec3& out) const;
	// False when the resolved gizmos' weights add up to 0.
	bool ComputeGizmosMidPoint(oCVec3& out);
	void SmoothCamPos(oSTime const& time);
	// Towards the sphere of radius R around the midpoint from camera;
	// zero at the midpoint itself.
	oCVec3 ComputeAccel(oCVec3 const& camera) const;
	void ChangeCamera();
	// Tangent, up and side of a rail direction.
	static void CreateLocalPos(oCVec3 const& direction, oCVec3 (&axes)[3]);
	// The closed loop of the free-movement rectangle across the rail at a
	// world point.
	static void ComputeRectPointsWorld(oCVec3 const& point, oCVec2 const& size, oCVec3 const (&axes)[3], oCVec3 (&out)[5]);
	// The current rail's size at t (the last rail's is its own at both ends).
	oCVec2 ComputeFreeMovementLerp(float t) const;
	// The box of the rectangles at t and t ± 0.01 (world); min and max untouched without a current rail.
	void ComputeWorldClampArea(float t, oCVec3& min, oCVec3& max) const;
	void StartCamera(oCTGoPtr<oICameraInterfaceGo>& camera);
	// Joins each pair of consecutive rails at the midpoint of their meeting ends.
	void SC_ConnectRails();
	void ResolveAllGizmos();
	void UnresolveAllGizmos();
	// A rail list the smoothing can follow: not empty, four points a rail,
	// a size for each rail, numbers everywhere.
	bool AreRailsSound() const;
	bool AreValuesSound() const;

	unsigned GetCurRail() const { return m_uCurRail; }
	oCVec3 const& GetMidPoint() const { return m_v3MidPoint; }
	oCVec3 const& GetCamPos() const { return m_v3CamPos; }
	oCVec3 const& GetSpeed() const { return m_v3Speed; }
	oCVec3 const& GetClampMin() const { return m_v3ClampMin; }
	oCVec3 const& GetClampMax() const { return m_v3ClampMax; }
	bool IsInert() const { return m_bInert; }

	// Stored fields, in stored order.
	bool m_bActiveCamera = false;
	unsigned m_uDebugSegmentCount = 20;
	oCTGoPtr<oICameraInterfaceGo> m_oPreviousCamera{*this, oSGoPtrContext::Default};
	oCTGoPtr<oCCameraGameObject> m_oRailCamera{*this, oSGoPtrContext::Default};
	oCTGoPtr<oICameraInterfaceGo> m_oNextCamera{*this, oSGoPtrContext::Default};
	oCVec3 m_v3StartOffset = oCVec3(0.f, 0.f, 0.f);
	float m_fAcceleration = 10.f;
	float m_fMaxSpeed = 10.f;                   // [Units: m/s]
	float m_fFriction = 5.f;                    // [Units: m/s²] along the velocity
	oCVec2 m_v2KeepDistance = oCVec2(5.f, 1.f); // [Units: m] x kept from the midpoint; y drawn
	oCTGoPtr<oCGameObject> m_aoGizmos[c_uGizmos]{
		{*this, oSGoPtrContext::Default}, {*this, oSGoPtrContext::Default}, {*this, oSGoPtrContext::Default}, {*this, oSGoPtrContext::Default}};
	float m_afGizmoWeights[c_uGizmos] = {1.f, 1.f, 1.f, 1.f};
	float m_fHeroesWeight = 1.f;
	oCTVector<oCBezierSpline> m_aRails;
	oCTVector<oCVec2> m_aFreeMoveSizes; // per rail: x across, y up

	// Run-time state (tests set it).
	unsigned m_uCurRail = 0;
	oCVec3 m_v3MidPoint = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3CamPos = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3Speed = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3Accel = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3RailPoint = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_aLocalAxes[3] = {oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f), oCVec3(0.f, 0.f, 1.f)};
	oCVec3 m_v3ClampMin = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3ClampMax = oCVec3(0.f, 0.f, 0.f);

private:
	void _SetRailOrigins(oCVec3 const& origin);

	bool m_bInert = false;
	bool m_bStepped = false;
};
