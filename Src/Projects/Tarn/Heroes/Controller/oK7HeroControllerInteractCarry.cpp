// The hero controller's carrying: the carriable and activable objects in
// range with their prompts, the grab, the carry state, holding the object
// and the drop; the destroyed-signal pairs of every object it keeps.
#include <cmath>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/Body/oEntityCpntPhysicVolume.h"
#include "GameEntity/Move/oEntityCpntGoToSteering.h"
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"
#include "GameEntity/oEntity.h"
#include "Physics/oPhysicWorld.h"
#include "Reflection/oRegisterClass.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7WorldObjects.h"

// Finds what the hero can pick up or use, shows its prompt, and carries one object until it is
// dropped. Detectors feed _UpdateInteractionObjectAtRange, which keeps at most one object in
// range; the grab turns the carriable into m_pCarriedObject, and _InteractPostUpdate then moves it
// with the hero or drops it when his state does not allow carrying. Each of the three kept entity
// pointers is paired with a destroyed callback. The pointer is set before subscribing and nulled
// by the unsubscribe, so a new one may be assigned only after the old one was unsubscribed.
typedef oCK7EntityCpntHeroController oCCarryHero;

namespace
{
	// Squared length below which a direction counts as zero; it is about 0.0017 in plain length.
	constexpr float c_fCarryZeroSquare = 0.000003f;
	constexpr float c_fDropPullBack = 0.05f; // [Units: m] off a wall, or on past the point ahead
	// Ground, walls and platforms stop the sight and drop rays.
	oCPhysicFilter const c_oCarryRayFilter(0xFFFF, 0x203);

	void oCarrySend(oCEntity* entity, char const* name)
	{
		// Null is accepted, so callers pass their range pointers without testing them.
		if (entity)
			entity->TriggerEvent(oCGameNamedEvent(oCTStr<char>(name)));
	}

	bool oCarryRay(oIPhysicWorld* world, oCVec3 const& from, oCVec3 const& to, oCVec3* hit, oCVec3* normal)
	{
		// A missing physic world counts as nothing hit: objects are then in sight, and a drop
		// lands at the point ahead.
		return world && world->RayCast(c_oCarryRayFilter, from, to, hit, normal, nullptr);
	}
} // namespace

oCK7EntityCpntActivable* oCCarryHero::_ActivableOf(oCEntity* entity)
{
	// The cast relies on the search being made with this very class's meta class. Null means no
	// entity or no such component, and callers treat the two alike.
	return entity ? static_cast<oCK7EntityCpntActivable*>(
						entity->FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntActivable>::MetaClass(), oCHashId(), false))
				  : nullptr;
}

// --- link ---------------------------------------------------------------------------------

void oCCarryHero::_InteractLink()
{
	oCK7EntityCpntHeroControllerSettings const& s = HeroSettings();
	oCEntity& entity = GrabEntity();
	m_pCarryDetector = _Detector(s.m_oLinkToInteractionGpnDetector);
	m_pActivableDetector = _Detector(s.m_oLinkToInteractionGpnDetector2);
	m_pCollectDetector = _Detector(s.m_oLinkToCollectGpnDetector);
	m_pWalkToSteering = oK7As<oCEntityCpntGoToSteering>(
		s.m_oLinkToWalkToLeverSteering.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntGoToSteering>::MetaClass()));
	s.m_oCarryObjectLocator.SetupLocator(entity, m_oCarryObjectLocator);
	s.m_oCarryLocator.SetupLocator(entity, m_oCarryStoneLocator);
}

void oCCarryHero::_InteractUnlink()
{
	// Plain borrowed pointers, fetched again by _InteractLink; the locators are set up there and
	// have to be destroyed here.
	m_pCarryDetector = m_pActivableDetector = m_pCollectDetector = nullptr;
	m_pWalkToSteering = nullptr;
	m_oCarryObjectLocator.Destroy();
	m_oCarryStoneLocator.Destroy();
}

void oCCarryHero::_InteractDeactivate()
{
	// The machines were cleared first: a door in use was released there.
	_ForgetCurrentActivable();
	// Takes the callbacks off objects that may outlive this activation, and nulls the pointers
	// with them.
	_ActivableObjectInRangeUnsubscribeToEntityDestroyedCallback();
	_CarriableObjectInRangeUnsubscribeToEntityDestroyedCallback();
	// The object is put down with its physics on, so it does not stay hanging where the hero held
	// it.
	if (m_pCarriedObject)
		DropCarriedObject(true);
}

char const* oCCarryHero::_InteractStateName(oTState state)
{
	if (state == &oCCarryHero::_PlayerStateWalkToLever)
		return "_PlayerStateWalkToLever";
	if (state == &oCCarryHero::_PlayerStateUseLever)
		return "_PlayerStateUseLever";
	if (state == &oCCarryHero::_PlayerStateUseCrank)
		return "_PlayerStateUseCrank";
	if (state == &oCCarryHero::_CommonStateUseDoor)
		return "_CommonStateUseDoor";
	// Null tells the caller that the state is none of these four; the carry state is not among
	// them.
	return nullptr;
}

// --- objects in range ---------------------------------------------------------------------

oCEntity* oCCarryHero::_FindObjectInSight(oCEntityCpntGpnDetector* detector, float height) const
{
	if (!detector)
		return nullptr;
	oTGpnList nodes;
	detector->ComputeDetecteds(nodes, nullptr);
	// Only the first detected node is looked at. If a wall hides its object, the result is null
	// even when a second object is in plain view.
	if (nodes.GetLength() == 0 || !nodes[0])
		return nullptr;
	oCGlobalPositioningNode const& node = *nodes[0];
	oCEntity* entity = _GpnOwnerEntity(node);
	if (!entity)
		return nullptr;
	// Both ends of the ray are raised by the same height, 0.2 for carriables and 0.5 for
	// activables, to keep it off the ground between them.
	oCVec3 const up(0.f, height, 0.f);
	oCVec3 const from = (node.m_bHasPosition ? node.m_v3Position : entity->GetPosition()) + up;
	oCK7GameScene* scene = oK7GetScene(*this);
	if (oCarryRay(scene ? scene->GetPhysicWorld() : nullptr, from, GrabEntity().GetPosition() + up, nullptr, nullptr))
		return nullptr; // behind a wall
	return entity;
}

void oCCarryHero::_UpdateInteractionObjectAtRange()
{
	// While an object is being walked to or used, the objects in range and their prompts stay as
	// they were.
	if (IsPlayerState(&oCCarryHero::_PlayerStateUseCrank) || IsPlayerState(&oCCarryHero::_PlayerStateUseLever) ||
		IsPlayerState(&oCCarryHero::_PlayerStateWalkToLever))
		return;
	if ((m_iInputActivation < 1 && !m_bLurking) || m_pCarriedObject)
	{
		// The prompts are hidden first, because the unsubscribe calls null the pointers.
		oCarrySend(m_pCarriableInRange, "HIDE_UI_INTERACTION");
		oCarrySend(m_pActivableInRange, "HIDE_UI_INTERACTION");
		_CarriableObjectInRangeUnsubscribeToEntityDestroyedCallback();
		_ActivableObjectInRangeUnsubscribeToEntityDestroyedCallback();
		return;
	}
	oCEntity* carriable = nullptr;
	oCEntity* activable = nullptr;
	// With the player machine off both stay null, and the comparison below then hides and forgets
	// whatever was in range.
	if (m_bPlayerMachineActive)
	{
		carriable = _FindObjectInSight(m_pCarryDetector, 0.2f);
		activable = _FindObjectInSight(m_pActivableDetector, 0.5f);
	}
	// One entity found by both detectors is offered as a carriable only, so it never fills both
	// pointers.
	if (carriable && carriable == activable)
		activable = nullptr;
	else if (carriable && activable)
	{
		oCVec3 const hero = GrabEntity().GetPosition();
		// The nearer object wins: a carriable at 1 m against an activable at 2 m gives 1 < 4 and
		// the carriable stays.
		if ((carriable->GetPosition() - hero).GetSquareNorm() < (activable->GetPosition() - hero).GetSquareNorm())
			activable = nullptr;
		else
			carriable = nullptr; // the activable wins a tie
	}
	// Prompt events are sent on a change only, not once per frame.
	if (carriable == m_pCarriableInRange && activable == m_pActivableInRange)
		return;
	oCK7EntityCpntHeroController const* partner = GrabPartnerHeroController();
	// Compared with itself, this hero would always find the same object in range, and a prompt
	// would never be hidden.
	if (partner == this)
		partner = nullptr;
	if (carriable != m_pCarriableInRange)
	{
		// The two heroes share an object's prompt, so it stays up while the partner still has that
		// object in range.
		if (!partner || partner->m_pCarriableInRange != m_pCarriableInRange)
			oCarrySend(m_pCarriableInRange, "HIDE_UI_INTERACTION");
		// Has to run before the new pointer is set, as it works on the old object and then nulls
		// the pointer.
		_CarriableObjectInRangeUnsubscribeToEntityDestroyedCallback();
		if (carriable)
		{
			m_pCarriableInRange = carriable;
			oCarrySend(carriable, "SHOW_UI_INTERACTION");
			_CarriableObjectInRangeSubscribeToEntityDestroyedCallback();
		}
	}
	if (activable != m_pActivableInRange)
	{
		if (!partner || partner->m_pActivableInRange != m_pActivableInRange)
			oCarrySend(m_pActivableInRange, "HIDE_UI_INTERACTION");
		_ActivableObjectInRangeUnsubscribeToEntityDestroyedCallback();
		if (activable)
		{
			// Kept (and so subscribed) even when it refuses this hero now: it
			// may accept later, and a kept entity always has its callback.
			m_pActivableInRange = activable;
			_ActivableObjectInRangeSubscribeToEntityDestroyedCallback();
			oCK7EntityCpntActivable const* cpnt = _ActivableOf(activable);
			// An object without the component has nobody to refuse the hero, so its prompt is
			// shown at once.
			if (!cpnt || cpnt->CanInteract(this))
				oCarrySend(activable, "SHOW_UI_INTERACTION");
		}
	}
}

// --- destroyed signals --------------------------------------------------------------------

void oCCarryHero::_CarryObjectSubscribeToEntityDestroyedCallback()
{
	if (m_pCarriedObject)
		m_pCarriedObject->m_oDestroyedSignal.Add(this, &oCCarryHero::_CarryObjectOnEntityDestroyed);
}

void oCCarryHero::_CarryObjectUnsubscribeToEntityDestroyedCallback()
{
	// Nothing held means no event: the signal raised below marks a real release.
	if (!m_pCarriedObject)
		return;
	m_pCarriedObject->m_oDestroyedSignal.Remove(this, &oCCarryHero::_CarryObjectOnEntityDestroyed);
	m_pCarriedObject = nullptr;
	m_bCarrying = false;
	_Raise(ObjectCarried, oCEntityValueUnion(false));
}

// The entity is going away, so it is neither placed nor sent a drop event. The carry state sees
// the null pointer in its next update and leaves through DropCarriedObject.
void oCCarryHero::_CarryObjectOnEntityDestroyed(oCEntity&) { _CarryObjectUnsubscribeToEntityDestroyedCallback(); }

void oCCarryHero::_CarriableObjectInRangeSubscribeToEntityDestroyedCallback()
{
	if (m_pCarriableInRange)
		m_pCarriableInRange->m_oDestroyedSignal.Add(this, &oCCarryHero::_CarriableObjectInRangeOnEntityDestroyed);
}

void oCCarryHero::_CarriableObjectInRangeUnsubscribeToEntityDestroyedCallback()
{
	if (m_pCarriableInRange)
		m_pCarriableInRange->m_oDestroyedSignal.Remove(this, &oCCarryHero::_CarriableObjectInRangeOnEntityDestroyed);
	m_pCarriableInRange = nullptr;
}

void oCCarryHero::_CarriableObjectInRangeOnEntityDestroyed(oCEntity&) { _CarriableObjectInRangeUnsubscribeToEntityDestroyedCallback(); }

void oCCarryHero::_ActivableObjectInRangeSubscribeToEntityDestroyedCallback()
{
	if (m_pActivableInRange)
		m_pActivableInRange->m_oDestroyedSignal.Add(this, &oCCarryHero::_ActivableObjectInRangeOnEntityDestroyed);
}

void oCCarryHero::_ActivableObjectInRangeUnsubscribeToEntityDestroyedCallback()
{
	if (m_pActivableInRange)
		m_pActivableInRange->m_oDestroyedSignal.Remove(this, &oCCarryHero::_ActivableObjectInRangeOnEntityDestroyed);
	// Unlike the release of the carried object, this raises no signal and leaves the prompt to the
	// caller.
	m_pActivableInRange = nullptr;
}

void oCCarryHero::_ActivableObjectInRangeOnEntityDestroyed(oCEntity&) { _ActivableObjectInRangeUnsubscribeToEntityDestroyedCallback(); }

// --- grab and carry -----------------------------------------------------------------------

bool oCCarryHero::_CarryObjectTryToGrabAnObject()
{
	if (!m_bPlayerMachineActive || !m_pCarriableInRange)
		return false;
	// Eaten only once the grab is certain; a refused grab leaves the key as it was.
	m_aoKeyActions[CarryObject]._GetAndEat(true);
	// Lets go of an object still held, which raises ObjectCarried false ahead of the true below.
	// Called after the assignment, it would null the new object.
	_CarryObjectUnsubscribeToEntityDestroyedCallback();
	m_pCarriedObject = m_pCarriableInRange;
	m_bCarrying = true;
	oCarrySend(m_pCarriedObject, "OBJECT_CARRIED_BY_PLAYER");
	_CarryObjectSubscribeToEntityDestroyedCallback();
	// Entered with the pointer already set, since an update of the carry state without an object
	// ends it.
	oTPlayerMachine::ChangeState(&oCCarryHero::_PlayerStateCarryObject, _SceneTimeRecord());
	_Raise(ObjectCarried, oCEntityValueUnion(true));
	return true;
}

void oCCarryHero::_PlayerStateCarryObject(oStateEvent::EType event, oSTime const&)
{
	switch (event)
	{
	case oStateEvent::Enter:
		SafeActivateCpnt(m_pCarryStateCpnt);
		m_abInterrupt[AllowUppercutLoading] = true;
		break;
	case oStateEvent::Update:
		m_oFrameCalls.Add("_SwitchToFallOrSlideStateIfNecessary");
		if (!m_pCarriedObject)
			DropCarriedObject(true); // cleans up and moves on
		break;
	case oStateEvent::Exit:
		SafeDeactivateCpnt(m_pCarryStateCpnt);
		_ClearInterrupts();
		break;
	}
}

bool oCCarryHero::_CarryObjectIsAbleToCarryObject() const
{
	// An inactive player machine gives a null state, which matches nothing, so the object is
	// dropped. In the door state it is the door that decides; entering the lever state, for
	// example, drops the object at the next post-update.
	oTState const state = m_bPlayerMachineActive ? GetPlayerState() : nullptr;
	if (state == &oCCarryHero::_PlayerStateMove || state == &oCCarryHero::_PlayerStateCarryObject)
		return true;
	return state == &oCCarryHero::_CommonStateUseDoor && m_pCurrentDoor && m_pCurrentDoor->Settings().m_bKeepCarriedObject;
}

void oCCarryHero::_CarryObjectUpdatePosition()
{
	if (!m_pCarriedObject)
		return;
	oCEntity const& hero = GrabEntity();
	// Used when the locator has no node: the object then sits at the hero's own position.
	oCVec3 at = hero.GetPosition();
	if (m_oCarryObjectLocator.GetNode())
	{
		oCMatrix4 world;
		m_oCarryObjectLocator.ComputeWorldMatrix(world);
		at = world.GetTranslation();
	}
	// Broken locator data leaves the object at its last good place.
	if (!std::isfinite(at.m_fX) || !std::isfinite(at.m_fY) || !std::isfinite(at.m_fZ))
		return;
	m_pCarriedObject->SetPosition(at);
	m_pCarriedObject->SetOrientation(oCQuaternion::FromAtAndUp(_Facing(), oCVec3(0.f, 1.f, 0.f)));
	// The hold point in the hero's own frame. For an unturned hero at (2, 0, 3) and a hold point
	// at (2, 1, 3.5) it is (0, 1, 0.5).
	m_v3CarriedOffset = hero.GetOrientation().InvTransformVector(at - hero.GetPosition());
}

bool oCCarryHero::GetCarryMatrix(oCMatrix4& matrix) const
{
	// Reads the second locator, not the one that places the carried object. On false the matrix is
	// left untouched.
	if (!m_oCarryStoneLocator.GetNode())
		return false;
	m_oCarryStoneLocator.ComputeWorldMatrix(matrix);
	return true;
}

void oCCarryHero::_InteractPostUpdate()
{
	if (!m_pCarriedObject)
		return;
	// Checked after the update, so a state change made during the frame takes effect on the object
	// in that same frame.
	if (_CarryObjectIsAbleToCarryObject())
		_CarryObjectUpdatePosition();
	else
		DropCarriedObject(true);
}

// --- drop ---------------------------------------------------------------------------------

void oCCarryHero::DropCarriedObject(bool activatePhysics) { _CarryObjectDrop(activatePhysics, nullptr); }

void oCCarryHero::DropCarriedObject(bool activatePhysics, oCVec3 const& position) { _CarryObjectDrop(activatePhysics, &position); }

// Puts the object at the given position or at a spot found by rays, then clears the carrying
// whether or not an object was held. The clean-up has to run without one too, because that is how
// the carry state ends after its object was destroyed.
void oCCarryHero::_CarryObjectDrop(bool activatePhysics, oCVec3 const* position)
{
	m_oCalls.Add("DropCarriedObject", position ? 1.f : 0.f);
	if (oCEntity* object = m_pCarriedObject)
	{
		oCEntity const& hero = GrabEntity();
		oCVec3 const forward = _Facing();
		oCVec3 place;
		oCQuaternion orientation = oCQuaternion::Identity;
		// A given position is taken without ray tests and only moved back a little against the
		// facing.
		if (position)
			place = *position - forward * c_fDropPullBack;
		else
		{
			oCK7GameScene* scene = oK7GetScene(*this);
			oIPhysicWorld* world = scene ? scene->GetPhysicWorld() : nullptr;
			oCVec3 const h = hero.GetPosition();
			oCVec3 const ahead = h + forward;
			oCVec3 const low(0.f, 0.2f, 0.f), high(0.f, 1.f, 0.f);
			oCVec3 hit, normal;
			// For a hero at the origin facing (0, 0, 1) this is (0, 0, 1.05). It stands unless one
			// of the rays below finds better.
			place = ahead + forward * c_fDropPullBack; // over a hole, or ground out of sight
			// A wall in front comes first: hit at 0.6 m, the object goes to 0.55 m, on the hero's
			// side. Otherwise a ray from 1 m above to 1 m below the point ahead looks for ground,
			// which counts only if nothing blocks the line from there back to the hero.
			if (oCarryRay(world, h + low, ahead + low, &hit, nullptr))
				place = hit - forward * c_fDropPullBack;
			else if (oCarryRay(world, ahead + high, ahead - high, &hit, &normal) && !oCarryRay(world, hit + low, h + low, nullptr, nullptr))
			{
				place = hit + forward * c_fDropPullBack;
				// Facing down the slope; flat ground keeps no turn.
				oCVec3 const down = normal - oCVec3(0.f, 1.f, 0.f);
				// A normal of (0.6, 0.8, 0) gives (0.6, -0.2, 0), which points downhill, with
				// square 0.4. On flat ground the difference is zero, and the test avoids dividing
				// by it.
				float const square = down.GetSquareNorm();
				if (square > c_fCarryZeroSquare)
					orientation = oCQuaternion::FromAtAndUp(down * (1.f / std::sqrt(square)), oCVec3(0.f, 1.f, 0.f));
			}
		}
		// Placed before the event and the physics, so both find the object at its final spot and
		// not in the hero's hands.
		object->Teleport(place, orientation);
		oCarrySend(object, "OBJECT_DROPPED_BY_PLAYER");
		if (activatePhysics)
			SafeActivateCpnt(object->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntPhysicVolume>::MetaClass(), oCHashId(), false));
	}
	// Last use of the pointer, which this nulls; the object had to be placed and told before.
	_CarryObjectUnsubscribeToEntityDestroyedCallback();
	m_bCarrying = false;
	_Raise(ObjectCarried, oCEntityValueUnion(false));
	// Only the carry state is left for the move state. A drop forced by another state, such as a
	// lever's, must not pull the hero out of it.
	if (oTPlayerMachine::IsCurrentState(&oCCarryHero::_PlayerStateCarryObject))
		oTPlayerMachine::ChangeState(&oCCarryHero::_PlayerStateMove, _SceneTimeRecord());
}
