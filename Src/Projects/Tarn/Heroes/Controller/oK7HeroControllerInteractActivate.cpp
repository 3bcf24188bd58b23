// The hero controller's use of activable objects: the interaction key, the
// walk to a lever's or crank's spot, the lever and the crank.
#include <cmath>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Move/oEntityCpntGoToSteering.h"
#include "GameEntity/oEntity.h"
#include "Reflection/oRegisterClass.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7WorldObjects.h"

// Uses the activable object in range and runs the player states that follow from it.
// _ActivableTryActivateObject either interacts on the spot or starts the walk state, which
// interacts later through _WalkToLeverEnd; both then pick the crank state, the lever state or no
// use state. All of them share m_pCurrentActivable, set before a state is entered and nulled when
// its entity is destroyed, so the states test it again in their updates. The crank and lever
// states forget the object in their Exit, while the walk leaves it kept for the state that
// follows.
typedef oCK7EntityCpntHeroController oCActivateHero;
typedef oCK7EntityCpntHeroControllerSettings oCActivateSettings;

namespace
{
	constexpr float c_fPlacedAngle = 0.1f;           // [Units: rad] either side of the spot's facing
	// Squared, so that no root is needed: 0.09 stands for 0.3 m.
	constexpr float c_fPlacedSquareDistance = 0.09f; // [Units: m2]
	constexpr float c_fTwoPi = 6.28318530718f;
	// At a frame of 0.02 s this turns by 5 * 0.02 = 0.1 of what remains, so the turn slows down as
	// it nears its end.
	constexpr float c_fEaseTurnRate = 5.f; // of the remaining turn per second
	constexpr float c_fEaseMoveRate = 4.f; // of the remaining way per second

	bool oActivateFinite(oCVec3 const& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }
} // namespace

// --- the object in use --------------------------------------------------------------------

void oCActivateHero::_KeepCurrentActivable(oCK7EntityCpntActivable* activable)
{
	oCEntity* const entity = activable ? activable->GetEntity() : nullptr;
	// The callback belongs to the entity, not to the component: moving to another activable of the
	// same entity keeps the one subscription, where a second Add would need a second Remove.
	if (entity != m_pCurrentActivableEntity)
	{
		if (m_pCurrentActivableEntity)
			m_pCurrentActivableEntity->m_oDestroyedSignal.Remove(this, &oCActivateHero::_CurrentActivableOnEntityDestroyed);
		if (entity)
			entity->m_oDestroyedSignal.Add(this, &oCActivateHero::_CurrentActivableOnEntityDestroyed);
		m_pCurrentActivableEntity = entity;
	}
	// Written even if the entity stayed the same, since the component may differ. An activable
	// without an entity is stored as null.
	m_pCurrentActivable = entity ? activable : nullptr;
}

void oCActivateHero::_ForgetCurrentActivable() { _KeepCurrentActivable(nullptr); }

void oCActivateHero::_CurrentActivableOnEntityDestroyed(oCEntity&) { _ForgetCurrentActivable(); }

// --- the interaction key ------------------------------------------------------------------

bool oCActivateHero::_ActivableTryActivateObject()
{
	if (!m_bPlayerMachineActive || !m_pActivableInRange)
		return false;
	oCK7EntityCpntActivable* activable = _ActivableOf(m_pActivableInRange);
	// An object without the activable component gets just the event. There is nothing to hold or
	// release, so any object kept earlier is let go and no state is entered.
	if (!activable)
	{
		_ForgetCurrentActivable();
		m_pActivableInRange->TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("OBJECT_ACTIVATED_BY_PLAYER")));
		return true;
	}
	if (!activable->CanInteract(this))
		return false;
	// Kept before any state change, because the walk, lever and crank states read
	// m_pCurrentActivable instead of taking a parameter.
	_KeepCurrentActivable(activable);
	oCK7EntityCpntActivableSettings const& s = activable->Settings();
	oSTime const time = _SceneTimeRecord();
	// Interact is put off until the hero stands on the spot; calling it here as well would use the
	// object twice.
	if (s.m_bWalkToSpot)
	{
		oTPlayerMachine::ChangeState(&oCActivateHero::_PlayerStateWalkToLever, time);
		return true;
	}
	activable->Interact(&GrabEntity());
	// IsSwitchedOn is read after Interact, so it tells the result of this use. A lurk spot that
	// ends up switched off falls through to the crank and lever tests.
	if (s.m_bLurkSpot && activable->IsSwitchedOn())
		m_oCalls.Add("_StartLurk");
	else if (s.m_bHoldToUse)
		oTPlayerMachine::ChangeState(&oCActivateHero::_PlayerStateUseCrank, time);
	else if (s.m_bPlayUseAnim)
		oTPlayerMachine::ChangeState(&oCActivateHero::_PlayerStateUseLever, time);
	else
		_ForgetCurrentActivable();
	return true;
}

// --- walk to the spot ---------------------------------------------------------------------

void oCActivateHero::_WalkToLeverEnd(oSTime const& time)
{
	oCEntity& entity = GrabEntity();
	// Snaps the last bit of the way, or all of it when there was no path or the time ran out. The
	// caller must have checked m_pCurrentActivable, which is used here without a test.
	entity.Teleport(m_v3WalkToPoint, m_qWalkToOrientation);
	oCK7EntityCpntActivable* activable = m_pCurrentActivable;
	activable->Interact(&entity);
	oCK7EntityCpntActivableSettings const& s = activable->Settings();
	if (s.m_bHoldToUse)
		oTPlayerMachine::ChangeState(&oCActivateHero::_PlayerStateUseCrank, time);
	else if (s.m_bPlayUseAnim)
		oTPlayerMachine::ChangeState(&oCActivateHero::_PlayerStateUseLever, time);
	else
	{
		// No use state follows whose Exit would let the object go, so it is done here.
		_ForgetCurrentActivable();
		oTPlayerMachine::ChangeState(&oCActivateHero::_PlayerStateMove, time);
	}
}

void oCActivateHero::_PlayerStateWalkToLever(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* const cpnt = _StateCpnt(&oCActivateSettings::m_oLinkToWalkToLeverState);
	oCEntity& entity = GrabEntity();
	switch (event)
	{
	case oStateEvent::Enter:
	{
		SafeActivateCpnt(cpnt);
		// Defaults for an entry without an object: the hero's own place and no time, so the target
		// is defined even then.
		m_v3WalkToPoint = entity.GetPosition();
		m_qWalkToOrientation = entity.GetOrientation();
		m_fWalkToTimeout = 0.f;
		m_bWalkToSearched = false;
		if (oCK7EntityCpntActivable const* activable = m_pCurrentActivable)
		{
			oCK7EntityCpntActivableSettings const& s = activable->Settings();
			oCEntity const& object = activable->GrabEntity();
			oCQuaternion const& r = object.GetOrientation();
			// The spot is given in the object's own frame, so it turns with the object, and each
			// hero has his own.
			m_v3WalkToPoint = object.GetPosition() + r.TransformVector(m_bIsGorvald ? s.m_v3GorvaldSpot : s.m_v3BrannicSpot);
			oCVec3 const facing = r.TransformVector(m_bIsGorvald ? s.m_v3GorvaldFacing : s.m_v3BrannicFacing);
			// A facing too short to normalise, or not finite, gives the identity. Otherwise it is
			// scaled to length one: (0, 0, 2) has square 4, is multiplied by 0.5 and becomes (0,
			// 0, 1).
			float const square = facing.GetSquareNorm();
			m_qWalkToOrientation = square > 0.000003f && std::isfinite(square)
									   ? oCQuaternion::FromAtAndUp(facing * (1.f / std::sqrt(square)), oCVec3(0.f, 1.f, 0.f))
									   : oCQuaternion::Identity;
			m_fWalkToTimeout = s.m_fWalkToMaxTime;
		}
		_Raise(c_iWalkToPointSignal, oCEntityValueUnion(m_v3WalkToPoint));
		break;
	}
	case oStateEvent::Update:
	{
		m_fWalkToTimeout -= time.m_fDelta;
		oCK7EntityCpntActivable* const activable = m_pCurrentActivable;
		oCInputKeyAction& key = m_aoKeyActions[Interact];
		// Only a hold-to-use object is given up when the key is let go on the way; for a lever one
		// press is enough.
		bool const crankReleased = activable && activable->Settings().m_bHoldToUse && key.GetJustReleased();
		// A spot of broken data is never walked to nor jumped onto.
		if (!cpnt || !cpnt->IsActivated() || !activable || !activable->CanInteract(this) || crankReleased || !oActivateFinite(m_v3WalkToPoint))
		{
			key._GetAndEat(key.GetJustReleased());
			_ForgetCurrentActivable();
			oTPlayerMachine::ChangeState(&oCActivateHero::_PlayerStateMove, time);
			// Returning here keeps _WalkToLeverEnd from being reached with a null object.
			return;
		}
		oCEntityCpntGoToSteering* const steering = m_pWalkToSteering;
		bool const path = steering && steering->GetRequest().IsAvailable() && steering->GetRequest().GetPointCount() > 0;
		bool const timeLeft = m_fWalkToTimeout > 0.f;
		// A steering switched on with the walk searches its first path in its
		// own pre-update: one frame before "no path" counts.
		bool const searched = m_bWalkToSearched;
		m_bWalkToSearched = true;
		if (!searched && !path && steering && steering->IsActivated() && timeLeft)
			return;
		// Without a path or time left the code goes on to the end, which teleports, so a blocked
		// hero still gets to use the object.
		if (steering && !steering->_IsAtDestination() && timeLeft && path)
			return; // still walking
		// A full turn counts as no turn: 6.25 rad is above 6.283 - 0.1 = 6.183 and passes as
		// placed, just as 0.03 does.
		float const angle = entity.GetOrientation().ComputeAngleWith(m_qWalkToOrientation);
		bool const placed = (angle < c_fPlacedAngle || angle > c_fTwoPi - c_fPlacedAngle) &&
							(entity.GetPosition() - m_v3WalkToPoint).GetSquareNorm() < c_fPlacedSquareDistance;
		if (!placed && path && timeLeft)
		{
			// Near the spot: eased in by hand.
			SafeDeactivateCpnt(steering);
			oCQuaternion const current = entity.GetOrientation();
			// The turn that leads from the current orientation to the target, so that remaining *
			// current is the target. Slerp takes a share of it from the identity, and it must be
			// applied on the left.
			oCQuaternion const remaining = m_qWalkToOrientation * current.GetConjugate();
			entity.SetOrientation(oCQuaternion::Slerp(oCQuaternion::Identity, remaining, c_fEaseTurnRate * time.m_fDelta) * current);
			oCVec3 const p = entity.GetPosition();
			entity.MoveTo(p + (m_v3WalkToPoint - p) * (c_fEaseMoveRate * time.m_fDelta));
			return;
		}
		_WalkToLeverEnd(time);
		break;
	}
	case oStateEvent::Exit:
		// The kept object is not forgotten here: the lever or crank state entered next still needs
		// it.
		SafeDeactivateCpnt(cpnt);
		_ClearInterrupts();
		break;
	}
}

// --- lever --------------------------------------------------------------------------------

void oCActivateHero::_PlayerStateUseLever(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* const on = _StateCpnt(&oCActivateSettings::m_oLinkToUseLeverState);
	oIEntityCpnt* const off = _StateCpnt(&oCActivateSettings::m_oLinkToUseLeverEndState);
	// Switched on: the pull; switched off (or gone): the push back.
	oIEntityCpnt* const chosen = m_pCurrentActivable && m_pCurrentActivable->IsSwitchedOn() ? on : off;
	switch (event)
	{
	case oStateEvent::Enter: SafeActivateCpnt(chosen); break;
	case oStateEvent::Update:
		if (!chosen || !chosen->IsActivated())
			oTPlayerMachine::ChangeState(&oCActivateHero::_PlayerStateMove, time);
		break;
	case oStateEvent::Exit:
		_ForgetCurrentActivable();
		// Both are stopped, since the choice may have changed since Enter.
		SafeDeactivateCpnt(on);
		SafeDeactivateCpnt(off);
		_ClearInterrupts();
		break;
	}
}

// --- crank --------------------------------------------------------------------------------

void oCActivateHero::_PlayerStateUseCrank(oStateEvent::EType event, oSTime const& time)
{
	oIEntityCpnt* const cpnt = _StateCpnt(&oCActivateSettings::m_oLinkToUseCrankState);
	switch (event)
	{
	case oStateEvent::Enter:
		SafeActivateCpnt(cpnt);
		m_bInCrankUseState = true;
		break;
	case oStateEvent::Update:
	{
		// The release is tested first in the condition below, so it is taken from the key in each
		// update, whatever the other tests say.
		oCInputKeyAction& key = m_aoKeyActions[Interact];
		// A crank destroyed under the hero's hands ends the use too.
		if (key._GetAndEat(key.GetJustReleased()) || !cpnt || !cpnt->IsActivated() || !m_pCurrentActivable)
			oTPlayerMachine::ChangeState(&oCActivateHero::_PlayerStateMove, time);
		break;
	}
	case oStateEvent::Exit:
		// Must come before the object is forgotten, which nulls the pointer. A destroyed crank has
		// already nulled it and gets no EndInteract.
		if (m_pCurrentActivable)
			m_pCurrentActivable->EndInteract();
		_ForgetCurrentActivable();
		SafeDeactivateCpnt(cpnt);
		m_bInCrankUseState = false;
		_ClearInterrupts();
		break;
	}
}
