/*
 * Drives a playable character: each scheduler step turns the stick or a stored move order into one
 * forward and one turn value, from which the yaw, the flat velocity and the usual animation
 * follow. Registration loads animations and resolves pointers, GameStart takes the initial pose
 * and joins the step, GameStop leaves it, and unregistration releases what registration took. Move
 * orders and extra animations are only recorded by their methods and take effect in a later
 * update. The yaw is the master of the facing, and the rotation is rebuilt from it in each update.
 * A small game call at the end hands an object's pose to a hero as a move order.
 */
#include "PhysicsGame/oBasicHeroGo.h"

#include <cmath>

#include "Engine/App/oGame.h"
#include "Engine/Pointers/oGoPtrMetaClass.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/Objects/oDetectorGo.h"
#include "Game/Objects/oGameLibDefinitions.h"
#include "Input/oInputModule.h"
#include "Kernel/Numbers/oMath.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oFormat.h"
#include "Math/Geometry/oBox.h"
#include "Physics/oPhysicWorld.h"
#include "PhysicsGame/oPhysicsGameDefinitions.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Threading/oScheduler.h"

namespace
{
	// The scheduler calls _GameUpdate through this step. GameStart registers the hero and GameStop
	// unregisters it, paired by m_bInStep.
	typedef oCTGameAtomArrayScheduleStep<oCBasicHeroGo, &oCBasicHeroGo::_GameUpdate, oCBasicHeroGo::c_iStepPriority, oCBasicHeroGo::c_uClassId,
		false>
		oTBasicHeroStep;

	constexpr float c_fHeroPi = 3.1415927f;
	constexpr float c_fHeroTwoPi = 6.2831855f;
	// Metres. Length of the aim ray; detectors are further limited by m_fDetectorReach.
	constexpr float c_fHeroAimLength = 100.f;
	// Compared with a squared length, so it stands for about 0.0017 m.
	constexpr float c_fHeroUnitDirection = 3.0000001e-06f;

	// Null without an input module, which the two helpers below read as "not pressed".
	oCInputKeyState const* oHeroKey(oCInputModule const* input, unsigned key)
	{
		return input ? &input->GetKeyState(oSInputKey::EType(key)) : nullptr;
	}
	bool oHeroDown(oCInputModule const* input, unsigned key)
	{
		oCInputKeyState const* state = oHeroKey(input, key);
		return state && state->IsPressed();
	}
	bool oHeroStroke(oCInputModule const* input, unsigned key)
	{
		oCInputKeyState const* state = oHeroKey(input, key);
		return state && state->IsJustStroke();
	}
	// Keys of the hero: oSInputKey values.
	constexpr unsigned c_uKeyReturn = oSInputKey::Return, c_uKeyCtrl = oSInputKey::Ctrl, c_uKeySpace = oSInputKey::Space;
	// Pad button 0 both jumps and uses a detector. The two cannot clash: a jump needs aim to be
	// off, a detector needs it on.
	constexpr unsigned c_uKeyPadA = oSInputKey::FirstPadButton0, c_uKeyPadShoulderRight = oSInputKey::FirstPadButton0 + 5;

	// The limit itself counts as dead: 0.1 gives 0, 0.11 stays 0.11 with no rescaling.
	float oHeroDead(float dot) { return std::fabs(dot) <= oCBasicHeroGo::c_fDeadDot ? 0.f : dot; }


	bool oHeroAnimAvailable(oCTResourceRef<oCAnimation> const* ref) { return ref && ref->Get(); }
} // namespace

// --- oCBasicHeroGo -------------------------------------------------------------------------

void oCBasicHeroGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Basic hero");
	// Serialize writes this minor and reads by it, so a new stored field needs a higher c_uMinor
	// and its own from() group.
	meta.SetVersion(oCVersion(1, c_uMinor));
	oSGoClassIcon::Set(meta, oIcons::Character);
}
oREGISTER_CLASS(oCBasicHeroGo)

oCBasicHeroGo::oCBasicHeroGo()
{
	AddExistingComponent(m_oBody, oCTStrLiteral<char>("Animated body"));
	AddExistingComponent(m_oStick, oCTStrLiteral<char>("Stick"));
	AddExistingComponent(m_oCharacter, oCTStrLiteral<char>("Character"));
}

// The components are members, destroyed once this body has run but before the base class. They are
// removed here, in reverse order of adding, so that the base does not outlive them while still
// listing them.
oCBasicHeroGo::~oCBasicHeroGo()
{
	RemoveComponent(m_oCharacter);
	RemoveComponent(m_oStick);
	RemoveComponent(m_oBody);
}

// The order of the calls is the stored format, so new fields go at the end under a higher minor.
// Loading a minor 5 block reads up to m_bStickControl, and the cameras and all later fields keep
// their current values.
bool oCBasicHeroGo::Serialize(oISerializer& s)
{
	if (!oCPosRotGo::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	auto const anim = [&](oCTResourceRef<oCAnimation>& ref, char const* name) { return oSTSerialize<oCTResourceRef<oCAnimation>>::Serialize(s, ref, name); };
	// Saving writes every group; loading takes only the groups the stored minor already had.
	auto const from = [&](unsigned minor) { return saving || m >= minor; };
	if (!s.Serialize(static_cast<oISerializable&>(m_oBody), "Animated body") || !anim(m_rIdleAnim, "m_rIdleAnim") || !anim(m_rWalkAnim, "m_rWalkAnim") ||
		!s.Serialize(m_fWalkSpeed, "m_fWalkSpeed") || !s.Serialize(m_fTurnSpeed, "m_fTurnSpeed") || !s.Serialize(static_cast<oISerializable&>(m_oStick), "Stick") ||
		!s.Serialize(static_cast<oISerializable&>(m_oCharacter), "Character") || !s.Serialize(m_bUsePhysicCharacter, "m_bUsePhysicCharacter"))
		return false;
	if (from(2) && !s.Serialize(m_bTankSteering, "m_bTankSteering"))
		return false;
	if (from(3) && (!anim(m_rAirAnim, "m_rAirAnim") || !anim(m_rRunAnim, "m_rRunAnim") || !s.Serialize(m_fRunSpeed, "m_fRunSpeed")))
		return false;
	if (from(4) && (!s.Serialize(m_bBodyVisible, "m_bBodyVisible") || !oSTSerialize<oCVec2>::Serialize(s, m_v2StickSmoothing, "m_v2StickSmoothing")))
		return false;
	if (from(5) && !s.Serialize(m_bStickControl, "m_bStickControl"))
		return false;
	if (from(6) && (!m_pNormalCamera.Serialize(s, "m_pNormalCamera") || !m_pAimCamera.Serialize(s, "m_pAimCamera") || !m_pAimMarker.Serialize(s, "m_pAimMarker")))
		return false;
	if (from(7) && !anim(m_rTurnAnim, "m_rTurnAnim"))
		return false;
	if (from(8) && !s.Serialize(m_fDetectorReach, "m_fDetectorReach"))
		return false;
	if (from(9) && (!m_oDetectorAimedSignal.Serialize(s, "m_oDetectorAimedSignal") || !m_oDetectorLostSignal.Serialize(s, "m_oDetectorLostSignal") ||
					   !m_oDetectorUsedSignal.Serialize(s, "m_oDetectorUsedSignal") || !m_oJumpSignal.Serialize(s, "m_oJumpSignal")))
		return false;
	if (from(10) && !s.Serialize(m_fRunThreshold, "m_fRunThreshold"))
		return false;
	if (from(11) && !oSTSerialize<oCTVector<oCTResourceRef<oCAnimation>>>::Serialize(s, m_arExtraAnims, "m_arExtraAnims"))
		return false;
	if (from(12) && !s.Serialize(static_cast<oISerializable&>(m_oControlProbe), "m_oControlProbe"))
		return false;
	if (from(13) && (!m_oAimStartedSignal.Serialize(s, "m_oAimStartedSignal") || !m_oAimEndedSignal.Serialize(s, "m_oAimEndedSignal")))
		return false;
	if (from(14) && !m_oMoveDoneSignal.Serialize(s, "m_oMoveDoneSignal"))
		return false;
	// Tested after all groups, and on loading only. An infinite turn speed, for one, would make
	// the yaw infinite, and the wrapping loops in _GameUpdate would then never end.
	if (!saving && !(std::isfinite(m_fWalkSpeed) && std::isfinite(m_fTurnSpeed) && std::isfinite(m_fRunSpeed) && std::isfinite(m_fRunThreshold) &&
					   std::isfinite(m_fDetectorReach) && std::isfinite(m_v2StickSmoothing.m_fX) && std::isfinite(m_v2StickSmoothing.m_fY)))
	{
		oReportError("PhysicsGame", "Basic hero: a speed, threshold, reach or smoothing rate is not finite");
		return false;
	}
	return true;
}

void oCBasicHeroGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	// Shows the body at its placed pose before the game starts; SetInitialPos and SetInitialRot
	// keep it there when the placement changes.
	m_oBody.SetTranslation(m_v3InitialPos);
	m_oBody.SetRotation(m_qInitialRot);
	// A hero hidden at start, or one without physics, gets no body.
	m_oCharacter.m_bPhysicEnabled = IsVisibleOnStart() && m_bUsePhysicCharacter;
	for (oCTResourceRef<oCAnimation>* ref : {&m_rIdleAnim, &m_rWalkAnim, &m_rAirAnim, &m_rRunAnim, &m_rTurnAnim})
		if (!ref->IsEmpty())
			oLoadTypedResourceRef(*ref);
	for (oCTResourceRef<oCAnimation>& ref : m_arExtraAnims)
		if (!ref.IsEmpty())
			oLoadTypedResourceRef(ref);
	oCGameScene& scene = *GetScene();
	m_oDetectorAimedSignal.OnGameRegister(scene);
	m_oDetectorLostSignal.OnGameRegister(scene);
	m_oDetectorUsedSignal.OnGameRegister(scene);
	m_oJumpSignal.OnGameRegister(scene);
	m_oControlProbe.OnGameRegister();
	m_oAimStartedSignal.OnGameRegister(scene);
	m_oAimEndedSignal.OnGameRegister(scene);
	m_oMoveDoneSignal.OnGameRegister(scene);
	// A target that is not in the scene yet stays unresolved here and gets another chance in
	// OnPostGameRegister.
	m_pNormalCamera._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_pAimCamera._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_pAimMarker._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCBasicHeroGo::OnPostGameRegister()
{
	oCPosRotGo::OnPostGameRegister();
	for (oCGameCallSignal* signal : {&m_oDetectorAimedSignal, &m_oDetectorLostSignal, &m_oDetectorUsedSignal, &m_oJumpSignal, &m_oAimStartedSignal,
			 &m_oAimEndedSignal, &m_oMoveDoneSignal})
		signal->OnPostGameRegister();
	m_oControlProbe.OnPostGameRegister();
	// Objects of later levels are in the scene now.
	for (oIGoPtr* pointer : {static_cast<oIGoPtr*>(&m_pNormalCamera), static_cast<oIGoPtr*>(&m_pAimCamera), static_cast<oIGoPtr*>(&m_pAimMarker)})
		pointer->SceneChanged();
}

// Mirrors OnGameRegister, with the base class last because it was registered first.
void oCBasicHeroGo::OnGameUnregister()
{
	for (oCTResourceRef<oCAnimation>* ref : {&m_rIdleAnim, &m_rWalkAnim, &m_rAirAnim, &m_rRunAnim, &m_rTurnAnim})
		ref->Unload();
	for (oCTResourceRef<oCAnimation>& ref : m_arExtraAnims)
		ref.Unload();
	m_pNormalCamera.Unresolve();
	m_pAimCamera.Unresolve();
	m_pAimMarker.Unresolve();
	m_oDetectorAimedSignal.OnGameUnregister();
	m_oDetectorLostSignal.OnGameUnregister();
	m_oDetectorUsedSignal.OnGameUnregister();
	m_oJumpSignal.OnGameUnregister();
	m_oControlProbe.OnGameUnregister();
	m_oAimStartedSignal.OnGameUnregister();
	m_oAimEndedSignal.OnGameUnregister();
	m_oMoveDoneSignal.OnGameUnregister();
	oCPosRotGo::OnGameUnregister();
}

void oCBasicHeroGo::GameStart()
{
	oCPosRotGo::GameStart();
	// Starting from "not aiming" means that an aim key already held in the first update counts as
	// a change and fires the aim-started signal, if both cameras are set.
	m_bPreviousAim = false;
	m_pExtraAnim = nullptr;
	// A width of 0.4 m gives 0.8 m. Since _GameUpdate runs only beyond three widths, 1.2 m here,
	// the last 0.4 m before arrival is walked.
	m_fArrivalDistance = 2.f * m_oCharacter.m_fWidth;
	// A hero hidden at start leaves before taking a pose or joining the step, so showing it later
	// does not make it update.
	if (!IsVisibleOnStart())
		return;
	m_v3CurPos = GetInitialPos();
	m_qCurRot = GetInitialRot();
	// Only the yaw survives from the initial rotation: the first update rebuilds the rotation from
	// it, without pitch or roll.
	m_fYaw = ComputeYaw(m_qCurRot);
	m_pAnimObject = m_oBody.GetAnim3dObject();
	if (m_pAnimObject && oHeroAnimAvailable(&m_rIdleAnim))
	{
		// Set directly, as there is nothing to blend from. Recording it as current keeps the first
		// update from blending idle into itself.
		m_pAnimObject->SetAnimation(m_rIdleAnim.m_pResource, true, oSRootMotion::None);
		m_pCurrentAnim = &m_rIdleAnim;
	}
	m_oBody.SetVisible(IsVisible() && m_bBodyVisible);
	m_oCharacter.SetPos(m_v3CurPos);
	m_oCharacter.SetRot(m_qCurRot);
	if (oCGameScene* scene = GetScene())
	{
		oTBasicHeroStep::Register(scene->GrabScheduler(), *this);
		// Remembers that the step was joined, since a hidden hero or one without a scene has
		// nothing to unregister.
		m_bInStep = true;
	}
}

void oCBasicHeroGo::GameStop()
{
	// These point to bodies owned by the heroes' character components, so they are not kept past
	// the run; the next run gathers them again.
	m_apCharacterBodies.Clear();
	m_pAimedDetector = nullptr;
	if (m_bInStep)
	{
		m_pCurrentAnim = nullptr;
		m_pAnimObject = nullptr;
		if (oCGameScene* scene = GetScene())
			oTBasicHeroStep::Unregister(scene->GrabScheduler(), *this);
		m_bInStep = false;
	}
	oCPosRotGo::GameStop();
}

void oCBasicHeroGo::SetVisible(bool visible)
{
	oCPosRotGo::SetVisible(visible);
	// With m_bBodyVisible off only the mesh is hidden: the hero itself still counts as visible and
	// goes on updating.
	m_oBody.SetVisible(visible && m_bBodyVisible);
}

void oCBasicHeroGo::GetWorldOBox(oCOBox3& box) const
{
	// The body's box is already in world space, so the transform must add nothing.
	box.m_m4Transform = oCMatrix4::Identity;
	box.m_b3Box = m_oBody.GetWorldBox();
}

void oCBasicHeroGo::SetInitialPos(oCVec3 const& pos)
{
	// Once the game has started, _GameUpdate places the body, and a new initial position no longer
	// moves it.
	oCPosRotGo::SetInitialPos(pos);
	if (!IsGameStarted())
		m_oBody.SetTranslation(pos);
}

void oCBasicHeroGo::SetInitialRot(oCQuaternion const& rot)
{
	oCPosRotGo::SetInitialRot(rot);
	if (!IsGameStarted())
		m_oBody.SetRotation(rot);
}

void oCBasicHeroGo::SetPos(oCVec3 const& pos)
{
	// Both copies are needed: the update starts from the character's position with physics and
	// from m_v3CurPos without. The body follows in the next update.
	m_v3CurPos = pos;
	m_oCharacter.SetPos(pos);
}

void oCBasicHeroGo::SetRot(oCQuaternion const& rot)
{
	m_qCurRot = rot;
	// Without this the next update would rebuild the rotation from the old yaw and undo the
	// change.
	m_fYaw = ComputeYaw(rot);
	m_oCharacter.SetRot(rot);
}

float oCBasicHeroGo::ComputeYaw(oCQuaternion const& q)
{
	oCVec3 const f = q.ComputeAt();
	// Facing along X is settled without the division angle: +X gives π/2, −X gives −π/2. A
	// rotation facing straight up, with x and z both 0, also gives π/2.
	if (std::fabs(f.m_fZ) < 9.9999997e-07f)
		return f.m_fX >= 0.f ? 1.5707964f : -1.5707964f;
	return std::atan2(f.m_fX, f.m_fZ);
}

void oCBasicHeroGo::AiMove(oCVec3 const& position, oCQuaternion const& rotation)
{
	if (!oPhysicsIsFinite(position) || !oPhysicsIsFinite(rotation))
		return;
	// Replaces an order still under way. Nothing moves here: _GameUpdate first walks to the place,
	// then turns to the rotation.
	m_v3MoveTargetPos = position;
	m_qMoveTargetRot = rotation;
	m_bMoving = true;
}

void oCBasicHeroGo::Sc_AiMoveTo(oCTypedPtr target)
{
	oCVec3 pos;
	if (FindScriptPosFromParameter(target, pos) && oPhysicsIsFinite(pos))
	{
		m_v3MoveTargetPos = pos;
		m_bMoving = true;
	}
}

void oCBasicHeroGo::Sc_AiLookAt(oCTypedPtr target)
{
	oCVec3 pos;
	if (FindScriptPosFromParameter(target, pos) && oPhysicsIsFinite(pos))
	{
		// The direction is fixed at the time of the call, so a target that moves afterwards is not
		// followed.
		m_qMoveTargetRot = oCQuaternion::FromAtAndUp(pos - m_v3CurPos, oCVec3::UnitY);
		m_bMoving = true;
	}
}

void oCBasicHeroGo::Sc_AiMoveToAndPlayExtraAnim(oCTypedPtr target, unsigned, bool)
{
	oCVec3 pos;
	oCQuaternion rot = oCQuaternion::Identity;
	if (FindScriptPosRotFromParameter(target, pos, rot))
		AiMove(pos, rot);
}

void oCBasicHeroGo::Sc_PlayExtraAnim(unsigned index, bool loop)
{
	if (index >= m_arExtraAnims.GetLength())
		return;
	// Points into m_arExtraAnims, so the array must not be resized while this is set. Looping or
	// not, the animation stays chosen until Sc_StopExtraAnim or the next GameStart.
	m_pExtraAnim = &m_arExtraAnims[index];
	m_bExtraAnimLoop = loop;
}

oCDetectorGo* oCBasicHeroGo::_FindAimedDetector(oCVec3 const& from, oCVec3 const& to) const
{
	for (oCGameObject* go : GetScene()->GetGameObjects())
	{
		// The class id must match exactly, which makes the cast below valid and leaves out classes
		// derived from the detector.
		if (!go->IsVisible() || go->GetClassId() != oCDetectorGo::c_uClassId)
			continue;
		oCDetectorGo* detector = static_cast<oCDetectorGo*>(go);
		if (!detector->IsDetectionEnabled())
			continue;
		oCMatrix4 const frame = detector->ComputeLocalMatrix();
		// The segment is brought into the detector's frame, where its extent is an axis-aligned
		// box. Distances keep their length there because the frame is treated as orthonormal.
		oCVec3 const a = frame.OrthoInvTransformPoint(from), b = frame.OrthoInvTransformPoint(to);
		oCVec3 hit;
		// The scene's list order decides, not the distance: with a reach of 10 m, a first hit 12 m
		// away ends the search with null.
		if (detector->GetExtent().IntersectsRay(a, b, hit))
			return hit.GetDistance(a) < m_fDetectorReach ? detector : nullptr; // the first one met decides
	}
	return nullptr;
}

// Called in each update without aim or without a detector on the ray; the flag limits the signal
// to once per loss.
void oCBasicHeroGo::_LoseDetector()
{
	m_pAimedDetector = nullptr;
	if (!m_bDetectorAimed)
		return;
	m_bDetectorAimed = false;
	_Fire(m_oDetectorLostSignal);
}

// Two independent results: the marker comes from a physics ray, the detector from box tests along
// the same segment.
void oCBasicHeroGo::_Aim(oCVec3 const& from, oCVec3 const& to, bool allowed)
{
	if (oCGameObject* marker = m_pAimMarker.Get())
	{
		oIPhysicWorld* world = GetScene()->GetPhysicWorld();
		oCVec3 hit;
		if (world && world->RayCast(oCPhysicFilter::All, from, to, m_apCharacterBodies, &hit, nullptr, nullptr))
		{
			marker->SetCurPos(hit);
			// Turns the marker from the hit point towards the hero.
			marker->SetCurRot(oCQuaternion::FromAtAndUp(m_v3CurPos - hit, oCVec3::UnitY));
			marker->SetVisible(true);
		}
		else
			marker->SetVisible(false);
	}
	oCDetectorGo* const detector = _FindAimedDetector(from, to);
	if (!detector)
	{
		_LoseDetector();
		return;
	}
	m_pAimedDetector = detector;
	// The flag tells whether a detector is aimed at, not which one, so the signal fires when
	// aiming at one begins and not in each update.
	if (!m_bDetectorAimed)
	{
		m_bDetectorAimed = true;
		_Fire(m_oDetectorAimedSignal);
	}
	oCInputModule const* input = oCInputModule::GetSingleton();
	// Strokes rather than held keys, so one press uses the detector once. The aimed signal has
	// already fired by then, even when both happen in one update.
	if (allowed && (oHeroStroke(input, c_uKeyReturn) || oHeroStroke(input, c_uKeyPadA)))
	{
		detector->_TargetEnters();
		_Fire(m_oDetectorUsedSignal);
	}
}

// Runs in a fixed order: input or move order to forward f and turn t, then yaw and velocity,
// movement, cameras and aiming, the stored pose, and last the animation, which depends on all of
// it. A hidden hero skips the whole update, so its move order waits.
void oCBasicHeroGo::_GameUpdate(oSTime const& time)
{
	if (!IsVisible())
		return;
	float const dt = time.m_fDelta;
	oCGameScene* const scene = GetScene();
	oCInputModule const* input = oCInputModule::GetSingleton();
	// Asked once per update; the answer gates the jump and the use of a detector.
	bool const allowed = m_oControlProbe.Ask(true);
	// Gathered on the first update rather than in GameStart, when other heroes may not have
	// started yet. Derived heroes count too. While no hero has a physics body the list stays empty
	// and the search repeats.
	if (m_apCharacterBodies.IsEmpty())
		for (oCGameObject* go : scene->GetGameObjects())
			if (go->GetMetaClass()->IsKindOf(*oCTRegisterClass<oCBasicHeroGo>::MetaClass()))
				if (oIPhysicObject* body = static_cast<oCBasicHeroGo*>(go)->m_oCharacter.TryGetPhysicObject())
					m_apCharacterBodies.AddCopy(body);
	bool const aim = oHeroDown(input, c_uKeyPadShoulderRight) || oHeroDown(input, c_uKeyCtrl);
	// Aiming takes the stick away, leaving f and t at 0 unless a move order sets them.
	bool const steering = m_bStickControl && !aim;
	oCVec3 const forward = m_qCurRot.ComputeAt(), right = m_qCurRot.ComputeRight();
	// Forward and turn of a wanted direction: a direction behind turns on
	// the spot at full rate.
	auto const towards = [&](oCVec3 const& d, float& f, float& t) {
		f = oHeroDead(d.Dot(forward));
		t = oHeroDead(d.Dot(right));
		// Without this a direction straight behind would give t = 0 and the hero would never turn.
		// A direction 120 degrees to the right gives f = -0.5 and t = 0.87, which become 0 and 1;
		// straight behind turns with t = 1.
		if (f < 0.f)
		{
			f = 0.f;
			t = t >= 0.f ? 1.f : -1.f;
		}
	};
	float f = 0.f, t = 0.f;
	bool run = false;
	if (steering && !m_bMoving)
	{
		// The smoothed stick feeds on its own last value, so a single NaN let in here would stay
		// in it.
		oCVec2 stick = m_oStick.GetAbsolutePosition();
		if (!std::isfinite(stick.m_fX) || !std::isfinite(stick.m_fY))
			stick = oCVec2(0.f, 0.f);
		m_v2SmoothedStick = oSmoothTimeLerp(m_v2SmoothedStick, stick, m_v2StickSmoothing, dt, 0.01f);
		if (m_bTankSteering)
		{
			// Tank values bypass towards(), with neither its dead zone nor its clamp: a stick
			// pulled back gives a negative f, and the hero walks backwards.
			t = -m_v2SmoothedStick.m_fX;
			f = -m_v2SmoothedStick.m_fY;
		}
		else
		{
			oIGame* game = GetGame();
			// The free camera takes over when it is on, so directions match the view it gives.
			// Without a game there is no camera, and f and t stay 0.
			oCCamera const* cam = game ? (game->IsFreeCamEnabled() ? &game->GrabFreeCamera() : &game->GrabGameCamera()) : nullptr;
			// Negative stick y means ahead, positive x means right. The sum is not normalized, so
			// f also carries the deflection: half a push straight ahead gives f = 0.5, half the
			// speed.
			if (cam)
				towards(cam->GetAtDirFlat() * -m_v2SmoothedStick.m_fY - cam->GetLeftDirFlat() * m_v2SmoothedStick.m_fX, f, t);
		}
	}
	oCVec3 d(0.f, 0.f, 0.f);
	if (m_bMoving)
	{
		d = m_v3MoveTargetPos - m_v3CurPos;
		// A unit direction makes f and t a cosine and a sine. A target closer than about 0.0017 m
		// keeps its raw difference, which avoids dividing by almost nothing.
		if (d.GetSquareNorm() > c_fHeroUnitDirection)
			d = d.GetNormalized();
		float const dist = m_v3CurPos.GetDistance(m_v3MoveTargetPos);
		if (dist < m_fArrivalDistance)
		{
			// The sine of the angle between the current and the wanted facing, used as the turn
			// rate, so the turn slows as it closes: 0.5 at 30 degrees. The order ends once it
			// drops below c_fDeadDot.
			float const g = right.Dot(m_qMoveTargetRot.ComputeAt());
			f = 0.f;
			t = g;
			if (std::fabs(g) < c_fDeadDot)
			{
				// Cleared before the signal fires, so that a handler can give the next move order
				// without having it wiped.
				m_bMoving = false;
				t = 0.f;
				_Fire(m_oMoveDoneSignal);
			}
		}
		else
		{
			run = dist > 3.f * m_oCharacter.m_fWidth;
			towards(d, f, t);
			if (f >= 0.f && t == 0.f)
				f = m_fWalkSpeed;
		}
	}
	// Without the physics character the hero always counts as grounded, so the air animation is
	// not chosen.
	bool const onGround = m_bUsePhysicCharacter ? m_oCharacter.IsOnGround() : true;
	// Only a stick that was read decides: a move order keeps its own run.
	if (steering && !m_bMoving)
		run = std::fabs(m_v2SmoothedStick.m_fY) > m_fRunThreshold;
	float const speed = run ? m_fRunSpeed : m_fWalkSpeed;
	// The velocity below is flat, so without physics this is what brings a moving hero to its
	// target's height.
	if (!m_bUsePhysicCharacter && m_bMoving)
		m_v3CurPos.m_fY += d.m_fY * speed * dt;

	m_fYaw += m_fTurnSpeed * t * dt;
	// Keeps the yaw in [-π, π): 3.2 becomes -3.083.
	while (m_fYaw >= c_fHeroPi)
		m_fYaw -= c_fHeroTwoPi;
	while (m_fYaw < -c_fHeroPi)
		m_fYaw += c_fHeroTwoPi;
	// A turn about +Y built from the half angle: a yaw of π/2 gives (0, 0.707, 0, 0.707).
	oCQuaternion const q(0.f, std::sin(m_fYaw * 0.5f), 0.f, std::cos(m_fYaw * 0.5f));
	// In the air the run speed applies even to a walking hero. The velocity follows the yaw just
	// updated, not the facing the update began with.
	float const s = run || !onGround ? m_fRunSpeed : m_fWalkSpeed;
	oCVec3 const v = oCVec3(std::sin(m_fYaw), 0.f, std::cos(m_fYaw)) * (s * f);

	oCVec3 p;
	if (m_bUsePhysicCharacter)
	{
		// Read before Move, so the body and GetPos show where earlier moves led; this one shows in
		// a later update.
		p = m_oCharacter.GetPos();
		m_oCharacter.SetRot(q);
		m_oCharacter.Move(v, dt);
		// A jump needs ground contact and no aiming. A running move order does not prevent it.
		if (steering && onGround && allowed && (oHeroStroke(input, c_uKeySpace) || oHeroStroke(input, c_uKeyPadA)))
		{
			_Fire(m_oJumpSignal);
			m_oCharacter.Jump(dt, 1.f);
		}
	}
	else
		p = m_v3CurPos + v * dt;

	oCBasicCamGo* normal = m_pNormalCamera.Get();
	oCBasicCamGo* aimCamera = m_pAimCamera.Get();
	// Both cameras must be resolved: with only one, neither is switched and no aim signal fires.
	if (normal && aimCamera)
	{
		(aim ? aimCamera : normal)->SetVisible(true);
		(aim ? normal : aimCamera)->SetVisible(false);
		// Only a change fires, while the visibility above is set again in each update.
		if (aim != m_bPreviousAim)
		{
			m_bPreviousAim = aim;
			_Fire(aim ? m_oAimStartedSignal : m_oAimEndedSignal);
		}
	}

	// The cameras above switch on the aim keys alone; the ray also needs stick control.
	if (m_bStickControl && aim)
	{
		oIGame* game = GetGame();
		// Aiming uses the game camera even while the free camera is on. Without a game a default
		// camera stands in, and the reference keeps that temporary alive to the end of the block.
		oCCamera const& camera = game ? game->GrabGameCamera() : oCCamera();
		oCVec3 const from = camera.GetPosition();
		oCVec3 view = camera.GetTarget() - from;
		// When position and target coincide there is no direction to normalize, so the view falls
		// back to +Z.
		view = view.GetSquareNorm() > 0.f ? view.GetNormalized() : oCVec3(0.f, 0.f, 1.f);
		_Aim(from, from + view * c_fHeroAimLength, allowed);
	}
	else
	{
		_LoseDetector();
		if (oCGameObject* marker = m_pAimMarker.Get())
			marker->SetVisible(false);
	}

	m_oBody.SetTranslation(p);
	m_oBody.SetRotation(q);
	// The pose is stored only now; _Aim above still turned the marker towards the position from
	// before this step.
	m_v3CurPos = p;
	m_qCurRot = q;
	m_fForward = f;
	m_fTurn = t;

	oCTResourceRef<oCAnimation> const* chosen;
	bool loop = true;
	// The first match wins: extra animation, air, walk or run, turn on the spot, idle. A hero that
	// walks and turns at once therefore plays the walk.
	if (m_pExtraAnim)
	{
		chosen = m_pExtraAnim;
		loop = m_bExtraAnimLoop;
	}
	else if (!onGround)
		chosen = &m_rAirAnim;
	else if (f != 0.f)
		chosen = run ? &m_rRunAnim : &m_rWalkAnim;
	else if (t != 0.f)
		chosen = &m_rTurnAnim;
	else
		chosen = &m_rIdleAnim;
	m_pChosenAnim = chosen;
	// A plain mesh has no animated object: it shows as it is.
	if (chosen != m_pCurrentAnim && oHeroAnimAvailable(chosen) && m_pAnimObject)
	{
		// Reached only when the choice changes, as blending in each update would keep restarting
		// it. An animation that is not loaded leaves m_pCurrentAnim alone, so the old one goes on
		// and the new one is tried again in the next update.
		m_pAnimObject->BlendAnimation(chosen->m_pResource, c_fBlendTime, loop, oSRootMotion::None);
		m_pCurrentAnim = chosen;
	}
}

// --- oCBasicHeroAiMoveCall -----------------------------------------------------------------

void oCBasicHeroAiMoveCall::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("BasicHero Ai Move");
	meta.SetVersion(oCVersion(1, 0));
	oSGoClassIcon::Set(meta, oIcons::Character);
	oREGISTER_ATTRIBUTE(meta, oCBasicHeroAiMoveCall, m_pHero, c_uHeroAttributeId);
	oREGISTER_ATTRIBUTE(meta, oCBasicHeroAiMoveCall, m_pDestination, c_uDestinationAttributeId);
}
oREGISTER_CLASS(oCBasicHeroAiMoveCall)

bool oCBasicHeroAiMoveCall::Serialize(oISerializer& s)
{
	return oIGameCall::Serialize(s) && m_pHero.Serialize(s, "m_pHero") && m_pDestination.Serialize(s, "m_pDestination");
}

void oCBasicHeroAiMoveCall::BuildShortName(oCTString<char>& out) const
{
	oStringBlindFormat(out, "Ai Move {0} to {1}", m_pHero.GetTargetName(), m_pDestination.GetTargetName());
}

void oCBasicHeroAiMoveCall::Call()
{
	// Both pointers are resolved at the time of the call. The destination's pose is read once, so
	// the hero goes to where the object was then and does not follow it.
	m_pHero._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	oCGameObject* destination = m_pDestination._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	if (oCBasicHeroGo* hero = m_pHero.Get(); hero && destination)
		hero->AiMove(destination->GetPos(), destination->GetRot());
}

void oCBasicHeroAiMoveCall::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	if (type != oSGameCheck::PreStart)
		return;
	// Without an atom from the caller, the owner of the signal holding this call is reported
	// instead.
	if (!atom && GetSignal())
		atom = GetSignal()->TryGetGoPtrOwnerAsGameAtom();
	m_pHero.GameCheck(type, report, atom, 0);
	m_pDestination.GameCheck(type, report, atom, 0);
	oWarnIfGoPtrEmptyOrNotFound(report, m_pHero, oCTStrLiteral<char>("Ai Move Call hero ptr"), 0, atom);
	oWarnIfGoPtrNotFound(report, m_pDestination, oCTStrLiteral<char>("Ai Move Call dest ptr"), 0, atom);
}

void oCBasicHeroAiMoveCall::OnGameUnregister()
{
	m_pHero.Unresolve();
	m_pDestination.Unresolve();
}
