#pragma once
// oCK7CameraArenaGo ("Tarn Camera Arena"): the gameplay camera. It frames
// the hero of the first pad in solo play and both heroes in two-player
// play, follows them with a critically damped spring (put at rest on its
// target once within 0.1 mm and 1 mm/s), keeps its target on
// the allowed side of the scene's camera limit lines, can let small moves
// of the target pass inside no-move zones, and can run along a rail curve.
//
//     target S  = spring(W), W = the heroes' midpoint + m_v3TargetOffset,
//                 clamped by the limits and the no-move zones
//     camera E  = S + m_fNominalDist × (sin yaw cos pitch, sin pitch, cos yaw cos pitch)
//     look-at L = S; then the rail moves E (and L with it), then the roll
//                 and the camera-space offset
//
// In two-player play up to five trial placements narrow the framing from
// player 2's side until the segment between the players fits the view, so
// player 1 always stays in it. The scene's camera-teleport flag snaps the
// next placement. The camera context calls ApplyToCamera on the camera in
// use; the framing advances once per scene frame however many times it is
// asked. A scene without heroes leaves the camera inert. Main thread only.
//
// Stored form (minor 21), after the basic camera's part, each field from the
// minor in brackets: [0] reserved float, top target speed, reserved float,
// two reserved vec2, reserved interval, reserved vec3, two reserved floats,
// the distance interval, (minor 0 only: a dropped float), pitch, field of
// view, yaw, a reserved float, near, far, reserved points, reserved values;
// [2] a reserved bool; [4] target and camera offsets; [5] zoom speeds; [6]
// the rail; [7] a reserved bool (older data: true); [8] look-at with the
// rail; (9 and 10: four dropped curves; 10: four dropped limits); [11] use
// limits; (12: a dropped bool, the rail mode 0 or 1); [12] rail offset; [13]
// rail on the control line, projection angle, rail mode, smoothing, top rail
// speed; [14] the rail's no-move zone; [15] roll; [16] a reserved bool,
// spring stiffness, the no-move zone; [17] the held top speed; [18] the
// distance (older data: the distance interval's minimum); [19] the forced
// shadow near/far, extent and switch; [20] the far sectorization; [21] the
// shadow position offset and switch.

#include "Game/Cameras/oCameraGo.h"
#include "Game/Cameras/oCurve3dGo.h"
#include "Math/Geometry/oInterval.h"
#include "Math/Vectors/oVec.h"

class oCK7GameScene;
class oCLine3d;

// The framing's run-time state that a trial placement may change and a
// snapshot restores.
struct oSK7ArenaCameraState
{
	oCVec3 m_v3Wanted = oCVec3(0.f, 0.f, 0.f);         // W
	oCVec3 m_v3Unclamped = oCVec3(0.f, 0.f, 0.f);      // U: W before the clamps
	oCVec3 m_v3PrevUnclamped = oCVec3(0.f, 0.f, 0.f);  // U' of the previous placement
	oCVec3 m_v3Velocity = oCVec3(0.f, 0.f, 0.f);       // V [Units: m/s]
	oCVec3 m_v3Smoothed = oCVec3(0.f, 0.f, 0.f);       // S: the look-at point before rail and offsets
	oCVec3 m_v3ZoneCentre = oCVec3(0.f, 0.f, 0.f);     // Z: the target's no-move zone
	oCVec3 m_v3Mid = oCVec3(0.f, 0.f, 0.f);            // M: midpoint + target offset
	float m_fDist = 20.f;                              // d [Units: m]
	oCVec3 m_v3ControlNormal = oCVec3(0.f, 0.f, 0.f);  // Nc: the rail control line's average XZ normal
	oCVec3 m_v3CurveNormal = oCVec3(0.f, 0.f, 0.f);    // Nd: the rail curve's
	float m_fRailAbscissa = 0.f;                       // a [Units: m] along the rail curve
	oCVec3 m_v3RailZoneCentre = oCVec3(0.f, 0.f, 0.f); // R: the rail's no-move zone
	float m_fDamping = 0.f;                            // k = 2 √stiffness
	bool m_bHeld = false;                              // the last clamp put the target on a limit
};

class oCK7CameraArenaGo : public oCBasicCameraGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7CameraArenaGo, oCBasicCameraGo, 278945440)
public:
	static constexpr unsigned c_uMinor = 21;
	static constexpr int c_iDebugDrawFlagId = 302440771; // the cameras' debug flag
	// The spring's longest sub-step.
	static constexpr float c_fMaxSpringStep = 0.033333335f; // [Units: s]
	// The spring is put at rest on its target within these.
	static constexpr float c_fSettleDistance = 1e-4f; // [Units: m]
	static constexpr float c_fSettleSpeed = 1e-3f;    // [Units: m/s]
	// How much the unclamped target's own motion may raise the speed limit.
	static constexpr float c_fTargetFollowFactor = 1.15f;
	// Trial placements of one two-player frame at most.
	static constexpr unsigned c_uMaxTrials = 5;
	// How far each player is pushed out of the segment tested against the view.
	static constexpr float c_fPlayersMargin = 0.7f; // [Units: m]
	// Player 1's extra margin grows and decays at this rate up to its top.
	static constexpr float c_fPlayer1MarginRate = 2.f; // [Units: m/s]
	static constexpr float c_fPlayer1MarginMax = 2.f;  // [Units: m]

	struct oSRailMode
	{
		enum EType : unsigned
		{
			ViewLine = 0,      // along the camera's horizontal view line
			AverageNormal = 1, // along the rail's average normal
			FixedAngle = 2,    // along m_fRailProjectionAngle
			Nearest = 3,       // the rail's nearest point
		};
	};

	oCK7CameraArenaGo();
	oCK7CameraArenaGo(oCK7CameraArenaGo const&) = delete;
	oCK7CameraArenaGo& operator=(oCK7CameraArenaGo const&) = delete;
	~oCK7CameraArenaGo() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	// The base's, the rail's, and bad values (an empty rail, a distance
	// interval upside down, values that are not numbers).
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	// Stage inactive, rail normals, run-time state initialised.
	void GameStart() override;
	void GameStop() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	oCAxisFreedom GetRotFreedom() const override { return oCAxisFreedom::None; }
	// The initial rotation follows the position.
	void SetInitialPos(oCVec3 const& pos) override;

	// One framing update of the scene's frame (two-player or solo); a later
	// call in the same frame gives the same view. Nothing without heroes.
	void ApplyToCamera(oCCamera& camera) override;
	// Without a hero in the scene the camera turns inert; otherwise true
	// initialises and frames once with re-initialisation on a scratch camera.
	void SetCameraStageActive(bool active) override;
	// The forced shadow values (not in a cinematic) and the far
	// sectorization into the camera context's shared values.
	void OnSetActiveCb() override;

	bool HasFarSectorizationDistance() const { return m_fFarSectorizationActivatorsDistance > 0.f; }
	bool IsCameraStageActive() const { return m_bStageActive; }
	bool AreHeroesPresent() const { return m_bHeroesPresent; }
	oSK7ArenaCameraState const& GetState() const { return m_oState; }
	float GetPlayer1Margin() const { return m_fPlayer1Margin; }
	// Trial placements of the last two-player update.
	unsigned GetLastTrialCount() const { return m_uLastTrials; }
	// The rail curve, when resolved.
	oCCurve3dGo const* GetRail() const { return m_oRail.Get(); }

	// The framing steps, each as its own piece (trial placements call them).
	void _InitState();
	void _ReinitFrom(oCVec3 const& target);
	void _GameUpdate1PlayerMode(oSTime const& time, oCCamera& camera, bool reinit);
	void _GameUpdate2PlayersMode(oSTime const& time, oCCamera& camera, bool reinit);
	void _ApplyCurParamToCam(oSTime const& time, oCCamera& camera, bool reinit);
	// The heroes' midpoint plus the target offset; a and b when given and
	// both heroes are in two-player play.
	oCVec3 _ComputeMidPoint(oCVec3 const* a, oCVec3 const* b) const;
	void _ClampCameraTargetWithK7Limits(oCVec3& target);
	void _UpdateCameraTargetPositionAndSpeed(oCVec3 const& wanted, oCVec3& smoothed, oCVec3& velocity, float dt);
	void _StickCameraPositionToRail(oCVec3& lookAt, oCVec3& position, float& abscissa, float dt, bool jump);
	bool _ComputeCameraPositionOnRail(oCVec3 const& lookAt, oCVec3 const& position, oCVec3& onRail, float& abscissa) const;
	bool _TryToComputePlayer1AndPlayer2PositionsIf2PlayersMode(oCVec3& p1, oCVec3& p2, float margin) const;
	// Cuts the segment a–b to the camera's view volume; false when nothing
	// needs cutting.
	bool _CheckLineIntersectionWithCameraFrustum(oCCamera const& camera, oCVec3 const& a, oCVec3 const& b, oCVec3& cutA,
		oCVec3& cutB, bool& aCut) const;
	void _ComputeRailNormals();
	// 2 atan(tan(fov / 2) × desktop height / UI root height); the last valid
	// ratio while a height is 0 (a minimized window).
	float _ComputeFovInRadians();
	// The rotation looking from position to lookAt with up +Y (identity
	// when they coincide or the view is vertical).
	static oCQuaternion ComputeViewRotation(oCVec3 const& position, oCVec3 const& lookAt);
	// The weighted average XZ normal of a polyline (zero for fewer than two points).
	static oCVec3 ComputeAverageNormalXZ(oCLine3d const& line);

	// Stored fields, in stored order.
	float m_fReservedA = 1.f;
	float m_fMaxTargetSpeed = 5.f; // [Limit: > 0] [Units: m/s]
	float m_fReservedB = 0.5f;
	oCVec2 m_v2ReservedC = oCVec2(1.f, 1.f);
	oCVec2 m_v2ReservedD = oCVec2(1.f, 1.f);
	oCFloatInterval m_oReservedInterval = oCFloatInterval(0.f, 1.f);
	oCVec3 m_v3ReservedE = oCVec3(0.f, 0.f, 0.f);
	float m_fReservedF = 1.f;
	float m_fReservedG = 1.f;
	oCFloatInterval m_oDistInterval = oCFloatInterval(20.f, 20.f); // [Units: m] its minimum is the distance of old data
	float m_fPitch = 0.1f;                                         // [Units: rad] elevation seen from the target
	float m_fFov = 1.2217305f;                                     // [Limit: 0..pi] [Units: rad] vertical, before the window correction
	float m_fYaw = 0.7853982f;                                     // [Units: rad] heading of the target-to-camera direction
	float m_fReservedH = 0.f;
	float m_fNear = 1.f;  // [Limit: > 0] [Units: m]
	float m_fFar = 100.f; // [Limit: > near] [Units: m]
	oCTVector<oCVec3> m_av3ReservedPoints;
	oCTVector<float> m_afReservedValues;
	bool m_bReservedI = false;
	oCVec3 m_v3TargetOffset = oCVec3(0.f, 0.f, 0.f); // [Units: m] added to the heroes' midpoint
	oCVec3 m_v3CamOffset = oCVec3(0.f, 0.f, 0.f);    // [Units: m] left, up, back in camera axes
	float m_fZoomInSpeed = 4.f;
	float m_fZoomOutSpeed = 4.f;
	oCTGoPtr<oCCurve3dGo> m_oRail{*this, oSGoPtrContext::Default};
	bool m_bReservedJ = false;
	bool m_bMoveLookAtWithRail = true;
	bool m_bUseLimits = true;
	float m_fRailOffset = 0.f; // [Units: m] added to the rail abscissa
	bool m_bRailUseControlLine = true;
	float m_fRailProjectionAngle = 0.f;          // [Units: rad] heading of rail mode 2
	unsigned m_eRailMode = oSRailMode::ViewLine; // [Limit: 0..3] (other values: no rail position)
	bool m_bRailSmooth = false;
	float m_fRailMaxSpeed = 6.f; // [Limit: >= 0] [Units: m/s]
	bool m_bRailNoMoveZone = false;
	float m_fRailNoMoveZoneHalfX = 4.f; // [Limit: >= 0] [Units: m]
	float m_fRailNoMoveZoneHalfZ = 4.f; // [Limit: >= 0] [Units: m]
	float m_fRoll = 0.f;                // [Units: rad] about the view direction
	bool m_bReservedK = true;
	float m_fSpringStiffness = 70.f; // [Limit: > 0] [Units: 1/s²]
	bool m_bNoMoveZone = false;
	float m_fNoMoveZoneHalfXZ = 0.2f;        // [Limit: >= 0] [Units: m]
	float m_fNoMoveZoneBelow = 0.5f;         // [Limit: >= 0] [Units: m]
	float m_fNoMoveZoneAbove = 0.f;          // [Limit: >= 0] [Units: m]
	float m_fLimitedMaxTargetSpeed = 4.45f;  // [Limit: > 0] [Units: m/s] while a limit holds the target
	float m_fNominalDist = 20.f;             // [Limit: > 0] [Units: m] target to camera
	oCVec2 m_v2NearFar = oCVec2(1.f, 100.f); // [Units: m] the forced shadow camera's
	oCVec2 m_v2Extent = oCVec2(50.f, 50.f);  // [Units: m] the forced shadow extent
	bool m_bForceExtentValues = false;
	float m_fFarSectorizationActivatorsDistance = 0.f; // [Limit: >= 0] [Units: m]
	bool m_bFarSectorizationActivators = false;
	oCVec2 m_v2PosOffset = oCVec2(0.f, 0.f); // [Units: m] added to the shadow camera's position
	bool m_bForcePosOffset = false;

private:
	oCK7GameScene* _Scene() const;
	bool _HasHeroes() const;
	oCLine3d const* _RailQueryLine() const;
	// The values a placement uses are sound (finite distance, stiffness,
	// speeds, angles, a rail with points when one is set).
	bool _IsPlacementSound() const;

	oSK7ArenaCameraState m_oState;
	float m_fPlayer1Margin = 0.f; // m [Units: m]
	bool m_bStageActive = false;
	bool m_bHeroesPresent = true;
	unsigned m_uLastTrials = 0;
	float m_fLastRatio = 1.f;
	// The view of the last framing update and its scene time.
	oCCamera m_oLastView;
	float m_fLastFramingTime = -1.f;
	bool m_bHasLastView = false;
};
