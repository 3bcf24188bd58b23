/*
 * Moves a platform entity through a cycle of pauses and moves, in one of three ways picked by
 * m_eKind. The settings load the stored values and resolve the pickers and the curve; the
 * component reads them in Link and then moves from PreUpdate. Each update goes through
 * _PlatformUpdate to the routine of the kind, and the three routines share m_bStopped, m_bForward
 * and the wait timer. Activation and deactivation move nothing themselves: they set the state that
 * the next update acts on.
 */
#include "Tarn/World/oK7EntityCpntPlatformController.h"

#include <algorithm>
#include <cmath>

#include "Game/Cameras/oCurve3dGo.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityValueUnion.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"

namespace
{
	constexpr float c_fPlatformPi = 3.1415927f;
	// Indexed by EType value, so the order here must follow the enum.
	char const* const c_aszPlatformKinds[] = {"Go back & Forth", "Rotating", "Curve Follow"};
	oCVec3 const c_av3PlatformAxes[3] = {oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f), oCVec3(0.f, 0.f, 1.f)};
} // namespace

oCTStr<char> oSK7EntityCpntPlatformKind::GetLabel(int value)
{
	return value >= 0 && value < Count ? oCTStr<char>(c_aszPlatformKinds[value]) : oCTStr<char>();
}

// --- settings -------------------------------------------------------------------------------

void oCK7EntityCpntPlatformControllerSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Platform Controller"));
	meta.SetIcon(oIcons::K7Game);
	oCMetaClassCategory::Set(meta, oCMetaClassCategory(oCTStrLiteral<char>("Tarn Controller"), oIcons::K7Game));
}
oREGISTER_CLASS(oCK7EntityCpntPlatformControllerSettings)

oCK7EntityCpntPlatformControllerSettings::oCK7EntityCpntPlatformControllerSettings()
	: m_oCurve(*this, static_cast<oCCurve3dGo*>(nullptr), oSGoPtrContext::Default)
{
	m_oRotationStep.SetOwnerAndDefaultValue(*this, 1.5707964f);
	m_oRotationSpeed.SetOwnerAndDefaultValue(*this, 0.7853982f);
	m_oAlternateRotation.SetOwnerAndDefaultValue(*this, false);
	m_oWaitTime.SetOwnerAndDefaultValue(*this, 2.f);
	m_oWaitBeforeFirstMove.SetOwnerAndDefaultValue(*this, true);
	m_oSpeed.SetOwnerAndDefaultValue(*this, 1.f);
	m_oReturnWhenDeactivated.SetOwnerAndDefaultValue(*this, true);
	m_oMovingStatePicker.SetOwner(*this);
	m_oStoppedStatePicker.SetOwner(*this);
}

oIMetaClass const* oCK7EntityCpntPlatformControllerSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntPlatformController>::MetaClass();
}

// Fields are read back by position, so a new one goes at the end, under a higher c_uMinor and its
// own minor test. A record of minor 3, for example, gives the legacy target, the seven value
// pickers, the kind, the curve and the state pickers, and leaves the later fields at their
// defaults.
bool oCK7EntityCpntPlatformControllerSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!saving && minor <= 3)
	{
		if (!oSTSerialize<oCVec3>::Serialize(s, m_v3LegacyLocalTarget, nullptr))
			return false;
		// Tells Link to use the legacy offset; without the flag it would take m_v3WorldTarget,
		// which records this old do not hold.
		m_bLegacyTargetLoaded = true;
	}
	if (!s.Serialize(m_oSpeed, nullptr) || !s.Serialize(m_oWaitTime, nullptr) || !s.Serialize(m_oWaitBeforeFirstMove, nullptr) ||
		!s.Serialize(m_oReturnWhenDeactivated, nullptr) || !s.Serialize(m_oRotationStep, nullptr) ||
		!s.Serialize(m_oRotationSpeed, nullptr) || !s.Serialize(m_oAlternateRotation, nullptr))
		return false;
	if (minor >= 2 && !oSerializeEnumInRange(s, m_eKind, nullptr, 0, int(oSK7EntityCpntPlatformKind::Count)))
		return false;
	if (minor >= 3 && (!m_oCurve.Serialize(s, nullptr) || !s.Serialize(m_oMovingStatePicker, nullptr) ||
						  !s.Serialize(m_oStoppedStatePicker, nullptr)))
		return false;
	if (minor >= 4 && !oSTSerialize<oCVec3>::Serialize(s, m_v3WorldTarget, nullptr))
		return false;
	if (minor >= 5)
	{
		if (!s.Serialize(m_iRotationAxis, nullptr))
			return false;
		if (!saving && (m_iRotationAxis < 0 || m_iRotationAxis > 2))
		{
			int32_t const clamped = std::clamp(m_iRotationAxis, int32_t(0), int32_t(2));
			oReportError("Tarn", "Platform Controller: rotation axis %d is not 0, 1 or 2: %d is used", int(m_iRotationAxis), int(clamped));
			m_iRotationAxis = clamped;
		}
	}
	if (minor >= 6 && !s.Serialize(m_bOrientAlongCurve, nullptr))
		return false;
	if (minor >= 7 && (!s.Serialize(m_bMovingBoardDynamicCollisionMode, nullptr) || !s.Serialize(m_fMovingBoardSubStep, nullptr) ||
						  !s.Serialize(m_fHeroNearXZ, nullptr) || !s.Serialize(m_fHeroNearMinY, nullptr) ||
						  !s.Serialize(m_fHeroNearMaxY, nullptr)))
		return false;
	return minor < 8 || s.Serialize(m_bVibratePadsWhileMoving, nullptr);
}

void oCK7EntityCpntPlatformControllerSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	for (oCEntityCpntValuePicker* picker : {&m_oRotationStep, &m_oRotationSpeed, &m_oAlternateRotation, &m_oWaitTime, &m_oWaitBeforeFirstMove,
			 &m_oSpeed, &m_oReturnWhenDeactivated})
		picker->OnGameRegister();
	m_oCurve._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_oMovingStatePicker.OnGameRegister();
	m_oStoppedStatePicker.OnGameRegister();
}

void oCK7EntityCpntPlatformControllerSettings::OnPostGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnPostGameRegister(owner);
	m_oCurve.SceneChanged();
}

void oCK7EntityCpntPlatformControllerSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oCurve.Unresolve();
	m_oMovingStatePicker.OnGameUnregister();
	m_oStoppedStatePicker.OnGameUnregister();
	for (oCEntityCpntValuePicker* picker : {&m_oRotationStep, &m_oRotationSpeed, &m_oAlternateRotation, &m_oWaitTime, &m_oWaitBeforeFirstMove,
			 &m_oSpeed, &m_oReturnWhenDeactivated})
		picker->OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- component ------------------------------------------------------------------------------

void oCK7EntityCpntPlatformController::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCK7EntityCpntPlatformController)

float oCK7EntityCpntPlatformController::Wrap(float angle)
{
	// An infinite angle would keep the loops below running for ever, since taking a turn from it
	// changes nothing, and NaN would pass straight through to the orientation.
	if (!std::isfinite(angle))
		return 0.f;
	while (angle > c_fPlatformPi)
		angle -= 2.f * c_fPlatformPi;
	while (angle <= -c_fPlatformPi)
		angle += 2.f * c_fPlatformPi;
	return angle;
}

void oCK7EntityCpntPlatformController::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	oCK7EntityCpntPlatformControllerSettings const& s = Settings();
	m_v3Start = entity.GetPosition();
	// Old data kept the target relative to the placed entity.
	m_v3End = s.m_bLegacyTargetLoaded ? m_v3Start + s.m_v3LegacyLocalTarget : s.m_v3WorldTarget;
	// A start X of 10 and a target X of 10.05 differ by less than c_fSnap, so the end takes X =
	// 10. Y is left as given, so a short vertical move survives.
	if (std::fabs(m_v3End.m_fX - m_v3Start.m_fX) < c_fSnap)
		m_v3End.m_fX = m_v3Start.m_fX;
	if (std::fabs(m_v3End.m_fZ - m_v3Start.m_fZ) < c_fSnap)
		m_v3End.m_fZ = m_v3Start.m_fZ;
	// Same order as EListener: _Float and _Bool find a value by that index, so a swap would mix up
	// the settings.
	oCEntityCpntValuePicker const* const pickers[ListenerCount] = {&s.m_oRotationStep, &s.m_oRotationSpeed, &s.m_oAlternateRotation,
		&s.m_oWaitTime, &s.m_oReturnWhenDeactivated, &s.m_oWaitBeforeFirstMove, &s.m_oSpeed};
	for (unsigned i = 0; i < ListenerCount; ++i)
		m_aoListeners[i].Init(entity, *pickers[i]);
	m_pMovingState = s.m_oMovingStatePicker.GetCpnt(entity);
	m_pStoppedState = s.m_oStoppedStatePicker.GetCpnt(entity);
	m_qInitialOrientation = entity.GetOrientation();
	// The flag and the value sent must agree from the start, because PreUpdate calls the signal on
	// changes alone.
	m_bHeroNearSent = false;
	m_oHeroOnBoardSignal.Call(oCEntityValueUnion(false));
	m_pCurve = s.m_oCurve.Get();
	if (m_pCurve)
	{
		// Applies to whatever kind is set, as long as there is a curve. The start is read again so
		// that it becomes the curve's first point.
		entity.SetPosition(m_pCurve->LerpPositionOnCurve(0.f));
		m_v3Start = entity.GetPosition();
	}
	// Comes after the jump to the curve, so that the first step sets out from where the entity now
	// is.
	m_oBoard.Reset(entity.GetPosition());
	// The platform runs whether active or not: it goes home when deactivated.
	ConnectToPreUpdate(c_iPrePriority);
}

void oCK7EntityCpntPlatformController::Unlink()
{
	DisconnectToPreUpdate(c_iPrePriority);
	for (oCEntityCpntValueListener& listener : m_aoListeners)
		listener.Destroy();
	m_pMovingState = m_pStoppedState = nullptr;
	m_pCurve = nullptr;
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCK7EntityCpntPlatformController::GrabValueSignal(int id)
{
	return id == c_iHeroOnBoardSignal ? &m_oHeroOnBoardSignal : oIEntityCpnt::GrabValueSignal(id);
}

void oCK7EntityCpntPlatformController::InternActivate()
{
	if (Settings().m_eKind == oSK7EntityCpntPlatformKind::CurveFollow && !m_pCurve)
	{
		oReportError("Tarn", "%s: the curve-follow platform has no curve", GetFullName().GetPtr());
		AutoDeactivate();
		return;
	}
	// Preloading the timer with the full wait time makes the first _Pause succeed at once;
	// starting at 0 gives the whole pause first. A platform caught in mid-move keeps its timer and
	// goes on.
	if (m_bStopped)
		m_fWaitTimer = _Bool(WaitFirst) ? 0.f : _Float(WaitTime);
	// Forward means a negative turn in _UpdateRotating. Without alternation nothing flips the flag
	// there, so it is set here: a step of π/2 aims at -π/2, then at π, then at π/2.
	if (Settings().m_eKind == oSK7EntityCpntPlatformKind::Rotating && !_Bool(Alternate))
		m_bForward = true;
	m_bHeroNear = false;
}

void oCK7EntityCpntPlatformController::InternDeactivate()
{
	// A shuttle or curve platform already heading back needs no change, but a rotating one may be
	// away from angle 0 whichever way it last turned. Clearing m_bStopped is needed because _Pause
	// does not end while inactive.
	if ((m_bForward || Settings().m_eKind == oSK7EntityCpntPlatformKind::Rotating) && _Bool(Return))
	{
		m_bForward = false;
		if (m_bStopped)
			_SetStopped(false);
		m_fTargetAngle = 0.f;
	}
	m_bHeroNear = false;
}

// The one place that changes m_bStopped after construction, so that the matching state component
// is activated with it. The early return keeps a repeated call from activating that component
// again.
void oCK7EntityCpntPlatformController::_SetStopped(bool stopped)
{
	if (stopped == m_bStopped)
		return;
	m_bStopped = stopped;
	oIEntityCpnt::SafeActivateCpnt(stopped ? m_pStoppedState : m_pMovingState);
}

// Moves through the board, which remembers the desired position that the next back-and-forth step
// starts from. _UpdateRotating sets the orientation directly and does not come here.
void oCK7EntityCpntPlatformController::MoveToDesiredPosition(oCVec3 const& desired)
{
	oCEntity& entity = GrabEntity();
	m_oBoard.Move(entity, desired);
	if (!Settings().m_bVibratePadsWhileMoving)
		return;
	if (oCK7GameScene* scene = oK7GetScene(*this))
		for (oSK7HeroSlot* slot : {&scene->GrabBrannic(), &scene->GrabGorvald()})
			if (slot->m_pController)
				slot->m_pController->VibrateController(0.35f, 0.1f, 2u, true, entity.GetPosition(), 20.f);
}

void oCK7EntityCpntPlatformController::PreUpdate(oSTime const& time)
{
	m_bHeroNear = false;
	oCK7EntityCpntPlatformControllerSettings const& s = Settings();
	if (!s.m_bMovingBoardDynamicCollisionMode)
	{
		_PlatformUpdate(time);
		return;
	}
	oCK7GameScene* scene = oK7GetScene(*this);
	oSK7BoardHeroes const heroes = oCK7MovingBoard::FindHeroes(scene, GrabEntity().GetPosition(), s.m_fHeroNearXZ, s.m_fHeroNearMinY, s.m_fHeroNearMaxY);
	if (heroes.m_bAnyInside != m_bHeroNearSent)
	{
		m_bHeroNearSent = heroes.m_bAnyInside;
		m_oHeroOnBoardSignal.Call(oCEntityValueUnion(m_bHeroNearSent));
	}
	if (!heroes.m_bAnyInside)
	{
		_PlatformUpdate(time);
		return;
	}
	m_bHeroNear = true;
	// The order inside a sub-step matters: the pose is noted before the platform moves, the heroes
	// are carried by the difference, and their extraction then runs against the new pose.
	oCK7MovingBoard::RunSubSteps(time, s.m_fMovingBoardSubStep, [&](oSTime const& sub) {
		oCEntity& entity = GrabEntity();
		oCVec3 const from = entity.GetPosition();
		oCQuaternion const facing = entity.GetOrientation();
		_PlatformUpdate(sub);
		// The sub-step's own turn, in the world frame (now = turn * before).
		oCQuaternion turn = entity.GetOrientation() * facing.GetConjugate();
		// Rounding can pull the product's length away from 1, and a rotation needs a unit
		// quaternion. Facing 10 degrees about Y before and 13 after gives a turn of 3.
		turn.NormalizeIfNeeded();
		oCK7MovingBoard::Carry(heroes, from, entity.GetPosition(), turn);
		for (unsigned i = 0; i < heroes.m_uCount; ++i)
			heroes.m_apControllers[i]->ForceHeroExtractionFromDynamicMovingBoards(sub);
	});
	for (unsigned i = 0; i < heroes.m_uCount; ++i)
		heroes.m_apControllers[i]->ForceHeroCollisionTestOnGroundsAndWallsAfterExtractionFromDynamicMovingBoards(
			heroes.m_av3Before[i], heroes.m_apEntities[i]->GetPosition());
}

void oCK7EntityCpntPlatformController::_PlatformUpdate(oSTime const& time)
{
	float const dt = time.m_fDelta;
	switch (Settings().m_eKind)
	{
	case oSK7EntityCpntPlatformKind::GoBackAndForth: _UpdateBackAndForth(dt); break;
	case oSK7EntityCpntPlatformKind::Rotating: _UpdateRotating(dt); break;
	case oSK7EntityCpntPlatformKind::CurveFollow: _UpdateCurve(dt); break;
	default: break;
	}
}

// Counts time only while active, so a platform that has come home after deactivation rests there.
// With a wait of 2 s and updates of 0.5 s the fourth call returns true; time beyond the wait is
// dropped.
bool oCK7EntityCpntPlatformController::_Pause(float dt)
{
	if (!IsActivated())
		return false;
	m_fWaitTimer += dt;
	if (m_fWaitTimer < _Float(WaitTime))
		return false;
	m_fWaitTimer = 0.f;
	return true;
}

void oCK7EntityCpntPlatformController::_UpdateBackAndForth(float dt)
{
	if (m_bStopped)
	{
		if (_Pause(dt))
		{
			m_bForward = !m_bForward;
			_SetStopped(false);
		}
		return;
	}
	if (!IsActivated() && !_Bool(Return))
		return;
	oCVec3 const target = IsActivated() && m_bForward ? m_v3End : m_v3Start;
	oCVec3 const last = m_oBoard.GetLastDesiredPosition();
	float const step = _Float(Speed) * dt;
	float const d = (target - last).GetNorm();
	// The floor of 0.001 also catches d = 0, so the division below does not meet it. At 1 m/s and
	// 1/60 s the step is about 0.017: from 0.01 away the platform lands on the target and stops.
	if (std::max(step, 0.001f) > d)
	{
		_SetStopped(true);
		MoveToDesiredPosition(target);
	}
	else
		MoveToDesiredPosition(last + (target - last) * (step / d));
}

void oCK7EntityCpntPlatformController::_UpdateRotating(float dt)
{
	float const rotationStep = _Float(RotationStep);
	if (m_bStopped)
	{
		if (!_Pause(dt))
			return;
		if (_Bool(Alternate))
			m_bForward = !m_bForward;
		_SetStopped(false);
		m_fTargetAngle = Wrap(m_fTargetAngle + rotationStep * (m_bForward ? -1.f : 1.f));
	}
	else if (!IsActivated() && !_Bool(Return))
		return;
	else
	{
		// Picks the shorter way round. With the angle at -π/2 and the target wrapped to π, the
		// difference is 3π/2, and taking off a turn gives -π/2, so the platform keeps turning the
		// same way.
		float diff = m_fTargetAngle - m_fAngle;
		while (diff > c_fPlatformPi)
			diff -= 2.f * c_fPlatformPi;
		while (diff < -c_fPlatformPi)
			diff += 2.f * c_fPlatformPi;
		// Half a turn either way: the step's own sense.
		if (std::fabs(diff) == c_fPlatformPi)
			diff = std::fabs(diff) * ((rotationStep >= 0.f) != m_bForward ? 1.f : -1.f);
		float const speed = _Float(RotationSpeed);
		if (speed * dt > std::fabs(diff))
		{
			m_fAngle = m_fTargetAngle;
			_SetStopped(true);
		}
		else
			m_fAngle = Wrap(m_fAngle + dt * speed * (diff >= 0.f ? 1.f : -1.f));
	}
	oCQuaternion turn;
	turn.SetFromAxisAngle(c_av3PlatformAxes[std::clamp(Settings().m_iRotationAxis, int32_t(0), int32_t(2))], m_fAngle);
	// Multiplied on the right, the turn is about the entity's own axis; on the left it would be
	// about a world axis.
	GrabEntity().SetOrientation(m_qInitialOrientation * turn);
}

void oCK7EntityCpntPlatformController::_UpdateCurve(float dt)
{
	if (!m_pCurve)
		return;
	// While inactive the pause is passed over, so the platform runs on to the end it is heading
	// for and the clamp below holds it there.
	if (m_bStopped && IsActivated())
	{
		if (_Pause(dt))
		{
			m_bForward = !m_bForward;
			_SetStopped(false);
		}
		return;
	}
	float const length = m_pCurve->GetCurveLine().GetTotalLength();
	// Distance becomes a fraction of the curve: 0.5 m on a curve of 20 m adds 0.025, so from 0.99
	// the fraction reaches 1.015, is clamped to 1 and the platform stops.
	float const move = _Float(Speed) * dt * (m_bForward ? 1.f : -1.f);
	// A curve without length is all one end.
	float f = length > 1e-6f ? m_fCurveFraction + move / length : (m_bForward ? 1.f : 0.f);
	if (f < 0.f || f > 1.f || length <= 1e-6f)
	{
		f = std::clamp(f, 0.f, 1.f);
		if (!m_bStopped)
			_SetStopped(true);
	}
	m_fCurveFraction = f;
	MoveToDesiredPosition(m_pCurve->LerpPositionOnCurve(f));
	if (Settings().m_bOrientAlongCurve)
	{
		oCVec3 at = m_pCurve->LerpAtOnCurve(f);
		at.m_fY = 0.f;
		oCQuaternion const q = oCQuaternion::FromAtAndUp(at, oCVec3(0.f, 1.f, 0.f));
		oCEntity& entity = GrabEntity();
		entity.SetOrientation(oCQuaternion::Slerp(q, entity.GetOrientation(), dt));
	}
}

void oCK7EntityCpntPlatformController::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	oCK7EntityCpntPlatformControllerSettings const& s = Settings();
	if (s.m_bMovingBoardDynamicCollisionMode && GetEntity())
		oCK7GameScene::DebugDrawZoneNearXZandYPosition(
			renderer, GetEntity()->GetPosition(), s.m_fHeroNearXZ, s.m_fHeroNearMinY, s.m_fHeroNearMaxY, m_bHeroNear, false);
}
