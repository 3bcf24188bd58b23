#pragma once
// oCBasicHeroGo: the engine's self-contained playable character, a level
// object a designer places to walk a level with the pad's stick or the
// arrow keys. Every frame it turns the stick into a facing angle and a
// forward speed, moves its body (through its character component when
// physics is on, by plain integration otherwise), jumps on Space or the
// pad's A, and picks one of five animations. Holding Ctrl or the right
// shoulder shows the aim camera instead of the normal one (both
// oCBasicCamGo), places a marker where a ray from the game camera hits,
// and lets the player trigger the first visible detector on that ray.
// Scripts and oCBasicHeroAiMoveCall send it to a place, where it arrives,
// turns to a wanted facing and fires its move-done signal:
//
//     hero.AiMove(door.GetPos(), door.GetRot());   // the stick is ignored meanwhile
//     ... frames ...
//     hero.Sc_AiIsMoving();                        // false once arrived and turned
//
// Steering: camera-relative by default (the stick asks for a direction in
// the camera's flat frame; the hero turns at the turn speed and walks
// forward by how much it already faces it, turning on the spot for a
// direction behind it); tank steering turns with x and walks with y. Dot
// products within 0.1 count as 0. A hero hidden at start gets no body and
// never updates.
//
// The embedded components are "Animated body" (a skinned geometry blends
// the chosen animation over 0.25 s; a plain mesh shows as it is), "Stick"
// and "Character".
//
// Stored form (minor 14), after the placed-object part: body, idle and walk
// animations, walk and turn speeds, stick, character, the physics switch;
// from 2 tank steering; 3 air and run animations and the run speed; 4 body
// visibility and the stick smoothing rates; 5 stick control; 6 the normal
// and aim cameras and the aim marker; 7 the turn animation; 8 the detector
// reach; 9 the detector-aimed, detector-lost, detector-used and jump
// signals; 10 the run threshold; 11 the extra animations; 12 the control
// probe; 13 the aim-started and aim-ended signals; 14 the move-done signal.
// Values that are not finite are refused. Main thread only.

#include "Engine/Calls/oGameCall.h"
#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Calls/oGameProbe.h"
#include "Game/Meshes/oGoCptGeometryAnim.h"
#include "Game/Objects/oGoCptVirtualStick.h"
#include "Game/Objects/oPosRotGo.h"
#include "PhysicsGame/oBasicCamGo.h"
#include "PhysicsGame/oPhysicCharacterGoCpt.h"

class oCTypedPtr;
class oCDetectorGo;

class oCBasicHeroGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicHeroGo, oCPosRotGo, 41709178)
public:
	static constexpr unsigned c_uMinor = 14;
	static constexpr int c_iStepPriority = 40;
	// Dot products this small count as 0.
	static constexpr float c_fDeadDot = 0.1f;
	static constexpr float c_fBlendTime = 0.25f;

	oCBasicHeroGo();
	oCBasicHeroGo(oCBasicHeroGo const&) = delete;
	oCBasicHeroGo& operator=(oCBasicHeroGo const&) = delete;
	~oCBasicHeroGo() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	void GameStart() override;
	void GameStop() override;
	void SetVisible(bool visible) override;
	void GetWorldOBox(oCOBox3& box) const override;
	oCAxisFreedom GetPosFreedom() const override { return oCAxisFreedom::All; }
	oCAxisFreedom GetRotFreedom() const override { return oCAxisFreedom::Y; }
	// Before the start the body follows.
	void SetInitialPos(oCVec3 const& pos) override;
	void SetInitialRot(oCQuaternion const& rot) override;
	oCVec3 GetPos() const override { return m_v3CurPos; }
	void SetPos(oCVec3 const& pos) override;
	oCQuaternion GetRot() const override { return m_qCurRot; }
	void SetRot(oCQuaternion const& rot) override;

	// --- move orders and animation requests ----------------------------------------
	// A position or rotation that is not finite is refused.
	void AiMove(oCVec3 const& position, oCQuaternion const& rotation);
	void Sc_AiMoveTo(oCTypedPtr target);
	void Sc_AiLookAt(oCTypedPtr target);
	void Sc_AiMoveToAndPlayExtraAnim(oCTypedPtr target, unsigned index, bool loop);
	bool Sc_AiIsMoving() const { return m_bMoving; }
	void Sc_AiStop() { m_bMoving = false; }
	// An index past the end is ignored.
	void Sc_PlayExtraAnim(unsigned index, bool loop);
	bool Sc_IsPlayingExtraAnim() const { return m_pExtraAnim != nullptr; }
	void Sc_StopExtraAnim() { m_pExtraAnim = nullptr; }
	bool Sc_IsHeroVisible() const { return IsVisible(); }
	void Sc_ToggleHeroVisibility() { SetVisible(!IsVisible()); }
	void Sc_HideHero() { SetVisible(false); }
	void Sc_ShowHero() { SetVisible(true); }

	void _GameUpdate(oSTime const& time);

	// The facing about +Y, 0 along +Z, in [−π, π).
	float GetYaw() const { return m_fYaw; }
	// The yaw a rotation faces.
	static float ComputeYaw(oCQuaternion const& q);
	oCGoCptGeometryAnim& GrabBody() { return m_oBody; }
	oCGoCptVirtualStick& GrabStick() { return m_oStick; }
	oCPhysicCharacterGoCpt& GrabCharacter() { return m_oCharacter; }
	// The animation the last update chose (null: none available), whether
	// or not it could be blended.
	oCTResourceRef<oCAnimation> const* GetChosenAnimation() const { return m_pChosenAnim; }
	oCDetectorGo* GetAimedDetector() const { return m_pAimedDetector; }
	// Last update's forward and turn inputs.
	float GetForward() const { return m_fForward; }
	float GetTurn() const { return m_fTurn; }

	// --- stored fields ----------------------------------------------------------------------
	oCTResourceRef<oCAnimation> m_rIdleAnim, m_rWalkAnim, m_rAirAnim, m_rRunAnim, m_rTurnAnim;
	oCTVector<oCTResourceRef<oCAnimation>> m_arExtraAnims;
	float m_fWalkSpeed = 1.f;                     // m/s
	float m_fTurnSpeed = 1.5707964f;              // rad/s at full turn
	float m_fRunSpeed = 2.f;                      // m/s
	float m_fRunThreshold = 0.6f;                 // stick deflection
	float m_fDetectorReach = 10.f;                // m
	oCVec2 m_v2StickSmoothing = oCVec2(0.f, 0.f); // per axis; 0: none
	bool m_bUsePhysicCharacter = false;
	bool m_bTankSteering = false;
	bool m_bBodyVisible = true;
	bool m_bStickControl = true;
	oCTGoPtr<oCBasicCamGo> m_pNormalCamera{*this, oSGoPtrContext::Default};
	oCTGoPtr<oCBasicCamGo> m_pAimCamera{*this, oSGoPtrContext::Default};
	oCTGoPtr<oCGameObject> m_pAimMarker{*this, oSGoPtrContext::Default};
	oCGameCallSignal m_oDetectorAimedSignal{*this};
	oCGameCallSignal m_oDetectorLostSignal{*this};
	oCGameCallSignal m_oDetectorUsedSignal{*this};
	oCGameCallSignal m_oJumpSignal{*this};
	oCGameCallSignal m_oAimStartedSignal{*this};
	oCGameCallSignal m_oAimEndedSignal{*this};
	oCGameCallSignal m_oMoveDoneSignal{*this};
	oCGameProbe m_oControlProbe{*this};

private:
	void _Fire(oCGameCallSignal& signal) { signal.Call(oCGameCallSignalInfo(*this)); }
	// The first visible detector with detection on that the segment meets,
	// when the meeting point is within reach.
	oCDetectorGo* _FindAimedDetector(oCVec3 const& from, oCVec3 const& to) const;
	void _Aim(oCVec3 const& from, oCVec3 const& to, bool allowed);
	void _LoseDetector();

	oCGoCptGeometryAnim m_oBody;
	oCGoCptVirtualStick m_oStick;
	oCPhysicCharacterGoCpt m_oCharacter;

	oCVec3 m_v3CurPos = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qCurRot = oCQuaternion::Identity;
	float m_fYaw = 0.f; // [Units: rad] about +Y
	oCVec2 m_v2SmoothedStick = oCVec2(0.f, 0.f);
	oCVec3 m_v3MoveTargetPos = oCVec3(0.f, 0.f, 0.f);
	oCQuaternion m_qMoveTargetRot = oCQuaternion::Identity;
	bool m_bMoving = false;
	float m_fArrivalDistance = 0.8f; // [Units: m] a move call ends this close to its target
	bool m_bPreviousAim = false;
	bool m_bDetectorAimed = false;
	bool m_bExtraAnimLoop = false;
	bool m_bInStep = false;
	float m_fForward = 0.f;
	float m_fTurn = 0.f;
	oCAnimGraphic3dObject* m_pAnimObject = nullptr;
	oCTResourceRef<oCAnimation> const* m_pCurrentAnim = nullptr;
	oCTResourceRef<oCAnimation> const* m_pChosenAnim = nullptr;
	oCTResourceRef<oCAnimation> const* m_pExtraAnim = nullptr;
	oCDetectorGo* m_pAimedDetector = nullptr;
	oCTVector<oIPhysicObject*> m_apCharacterBodies;
};

// A game call that sends a basic hero to where an object is, turned as it
// is: "Ai Move <hero> to <destination>". Either pointer unresolved: nothing.
// Not copyable, through its metaclass either (a copy is refused: null).
class oCBasicHeroAiMoveCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCBasicHeroAiMoveCall, oIGameCall, 116074117)
public:
	static constexpr unsigned c_uHeroAttributeId = 0xE41D5CE;
	static constexpr unsigned c_uDestinationAttributeId = 0xE41D5CD;

	oCBasicHeroAiMoveCall() = default;
	oCBasicHeroAiMoveCall(oCBasicHeroAiMoveCall const&) = delete;
	oCBasicHeroAiMoveCall& operator=(oCBasicHeroAiMoveCall const&) = delete;

	// The call's part, the hero, the destination.
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override;
	void Call() override;
	// Check type 0: both pointers' own checks, an empty or missing hero
	// ("Ai Move Call hero ptr"), a missing destination ("Ai Move Call dest
	// ptr"; an empty one is valid).
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	void OnGameUnregister() override;

	oCTGoPtrImpl<oCBasicHeroGo> m_pHero{*this, oSGoPtrContext::Default};
	oCTGoPtrImpl<oCGameObject> m_pDestination{*this, oSGoPtrContext::Default};
};
