#pragma once
// oCK7ArenaCameraGo ("Tarn Arena Camera (old, deprecated)"): the arena
// camera of older levels. It is no camera object of its own: two modifiers
// under the camera context's root drive the scene camera, a position
// modifier that blends in while m_bEnabled is set and the heroes' midpoint
// M stands over the area (the rectangle m_v2AreaSize centred on the object,
// y within ±100), and a near/far modifier that runs from start to stop.
//
//     goal G    = the weighted midpoint of the heroes, the extra point and
//                 the points (a weight counts when it is 0 or at least 1)
//     target T += gain (G − T) dt, at most the top speed, damped by the
//                 absorber in the area's outer band
//     camera C  = T + look-at offset + dist (cos pitch heading, sin pitch)
//     dist      = the distance interval over the heroes' spread (two-player)
//
// and the camera and the target are clamped so that the camera stays over
// the area. The scene's camera-teleport flag jumps the target to the goal.
// A point weight list shorter than the points leaves the extra points out;
// values that are not numbers make the camera inert (the level check says
// so). Main thread only.
//
// Stored form (minor 12), after the dynamic placed object's part, each from
// the minor in brackets: [0] enabled; [5] target gain; (to 6: a dropped
// float); [0] top target speed; [7] absorber's least factor; (to 6: a
// dropped float); [1] area size; [6] absorber ratios; [11] spread interval;
// [2] extra point; [3] its weight; (to 7: four dropped pairs of an object
// and a float); [0] heroes' weight; (to 10: a dropped float); [11] distance
// interval; [0] blend time, pitch, field of view, yaw, look-at offset, near,
// far; [10] the points and their weights; [12] use the extra point.

#include "Basis/oCameraModifier.h"
#include "Game/Objects/oPosRotGo.h"
#include "Math/Geometry/oInterval.h"
#include "Math/Vectors/oVec.h"

class oCK7GameScene;
struct oSTime;

class oCK7ArenaCameraGo : public oCDynPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7ArenaCameraGo, oCDynPosRotGo, 271760310)
public:
	static constexpr unsigned c_uMinor = 12;
	static constexpr int c_iStepPriority = 60;
	static constexpr int c_iDebugDrawFlagId = 302440771; // the cameras' debug flag
	// Midpoints outside this height band are not over the area.
	static constexpr float c_fAreaHalfHeight = 100.f; // [Units: m]

	oCK7ArenaCameraGo();
	oCK7ArenaCameraGo(oCK7ArenaCameraGo const&) = delete;
	oCK7ArenaCameraGo& operator=(oCK7ArenaCameraGo const&) = delete;
	~oCK7ArenaCameraGo() override;

	bool Serialize(oISerializer& s) override;
	// Values that are not numbers (the camera inert), fewer weights than
	// points (the extra ones left out).
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	// Goal and target at the midpoint, the modifiers under the camera
	// context's root (none without a context), one placement, the step.
	void GameStart() override;
	void GameStop() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	// The current placement around the local box.
	void GetWorldOBox(oCOBox3& box) const override;

	// The per-frame step.
	void _GameUpdate(oSTime const& time);
	// The weighted midpoint into out; out untouched when no hero holds the
	// first pad.
	void ComputeMidPoint(oCVec3& out, bool heroesOnly) const;
	void ComputeCurNominalDist();
	void MoveCamTargetPos(oCVec3 const& camera, oCVec3 const& halfArea, float maxSpeed, float gain, float dt);
	// Damps the target's X and Z speed while the camera is in the area's
	// outer band and the target moves outwards.
	void ComputeAbsorberCoeff(oCVec3 const& camera, oCVec3 const& halfArea);
	// c + (c − 1) depth / zone, kept within [0, 1] (1 for a zone of no width).
	float ComputeAbsorberCoeff(float zone, float depth) const;
	// The camera over the area, the target where a camera at the nominal
	// distance would be; the target stays for an offset of no length.
	void ClampCamera(oCVec3& camera, oCVec3 const& halfArea, oCVec3 const& offset);
	void _ApplyCurParamToCam(oSTime const& time);
	// Weights of 0 or at least 1 count.
	static bool IsWeightCounted(float weight) { return weight == 0.f || weight >= 1.f; }
	// All the stored numbers are numbers.
	bool AreValuesSound() const;

	oCPositionCameraModifier const& GetPositionModifier() const { return m_oPositionModifier; }
	oCNearFarCameraModifier const& GetNearFarModifier() const { return m_oNearFarModifier; }
	bool IsInert() const { return m_bInert; }

	// Stored fields, in stored order.
	bool m_bEnabled = false;
	float m_fTargetGain = 1.f;
	float m_fTargetMaxSpeed = 5.f;                                 // [Units: m/s]
	float m_fAbsorberMinCoeff = 0.5f;                              // [Limit: 0..1] the speed factor at the band's inner edge
	oCVec2 m_v2AreaSize = oCVec2(1.f, 1.f);                        // [Units: m] on X and Z, centred on the object
	oCVec2 m_v2AbsorberRatio = oCVec2(1.f, 1.f);                   // inner part of the half size free of damping
	oCFloatInterval m_oSpreadInterval = oCFloatInterval(0.f, 1.f); // [Units: m]
	oCVec3 m_v3ExtraPoint = oCVec3(0.f, 0.f, 0.f);
	float m_fExtraPointWeight = 1.f;
	float m_fHeroesWeight = 1.f;
	oCFloatInterval m_oDistanceInterval = oCFloatInterval(20.f, 20.f); // [Units: m]
	float m_fBlendDuration = 1.f;                                      // [Units: s]
	float m_fPitch = 0.1f;                                             // [Units: rad] above the look-at point
	float m_fFov = 70.f;                                               // [Units: degrees] before the desktop correction
	float m_fYaw = 0.7853982f;                                         // [Units: rad] heading from the look-at point to the camera
	float m_fLookAtOffset = 0.f;                                       // [Units: m] along the heading
	float m_fNear = 1.f;                                               // [Units: m]
	float m_fFar = 100.f;                                              // [Units: m]
	oCTVector<oCVec3> m_aPoints;
	oCTVector<float> m_aPointWeights;
	bool m_bUseExtraPoint = false;

	// Run-time state.
	oCVec3 m_v3Goal = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3Target = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3TargetSpeed = oCVec3(0.f, 0.f, 0.f);
	float m_fCurNominalDist = 20.f;

private:
	oCK7GameScene* _Scene() const;

	oCPositionCameraModifier m_oPositionModifier;
	oCNearFarCameraModifier m_oNearFarModifier;
	bool m_bInert = false;
	bool m_bStepped = false;
};
