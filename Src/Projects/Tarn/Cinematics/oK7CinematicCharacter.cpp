/*
 * Runs the move-to and play-animation states of a character on behalf of cinematic blocks. A Start
 * call stores the request, publishes it and asks the controller to switch state; the controller's
 * state machine then calls back the Enter, Update and Leave handlers. Ends decided here go through
 * _CinematicCharacterQuitState, which picks the next state. m_pDrivingBlock records who may stop
 * the state, and since leaving clears it, it is set only after a launch.
 */
#include "Tarn/Cinematics/oK7CinematicCharacter.h"

#include "GameEntity/Anim/oEntityCpntAnimPlayer.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Tarn/Heroes/oK7HeroController.h"

namespace
{
	// The XZ part of v, normalised; false when it has no horizontal length.
	bool oK7FlatDirection(oCVec3 const& v, oCVec3& out)
	{
		out = oCVec3(v.m_fX, 0.f, v.m_fZ);
		// Written as a negated test so that a NaN length is refused too. On refusal out has
		// already been overwritten with the flattened vector.
		if (!(out.GetSquareNorm() > oIK7CinematicCharacter::c_fMinSquareLength))
			return false;
		out.Normalize();
		return true;
	}

	// The first component of class T that carries the mix-in. The
	// controllers take the mix-in as a second base, so the cast crosses
	// from the component to it.
	template <class T>
	oIK7CinematicCharacter* oK7FindCharacter(oCEntity& entity)
	{
		oIEntityCpnt* cpnt = entity.FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(), false);
		return cpnt ? dynamic_cast<oIK7CinematicCharacter*>(cpnt) : nullptr;
	}
} // namespace

// The members take their defaults first, then the assignment fills them, so there is a single list
// of copied fields to maintain.
oIK7CinematicCharacter::oIK7CinematicCharacter(oIK7CinematicCharacter const& other) { *this = other; }

oIK7CinematicCharacter& oIK7CinematicCharacter::operator=(oIK7CinematicCharacter const& other)
{
	// Without this test, assigning an object to itself would drop its own listeners at the end.
	if (this == &other)
		return *this;
	// The fields are listed by hand: a new one must be added here or copies will miss it.
	m_bCinematicState = other.m_bCinematicState;
	m_pDrivingBlock = other.m_pDrivingBlock;
	m_v3Destination = other.m_v3Destination;
	m_fPrecision = other.m_fPrecision;
	m_bHasOrientation = other.m_bHasOrientation;
	m_v3Direction = other.m_v3Direction;
	m_bHold = other.m_bHold;
	m_fTeleportTime = other.m_fTeleportTime;
	m_fTeleportCountdown = other.m_fTeleportCountdown;
	m_bReached = other.m_bReached;
	m_bOrientationOK = other.m_bOrientationOK;
	m_bTeleportAllowed = other.m_bTeleportAllowed;
	// The calls registered on the original's signals reach its listeners,
	// which know nothing of this copy: none are taken, and a copy assigned
	// over drops its own.
	for (oTEntityValueSignal* signal :
		{&m_oDestinationSignal, &m_oPrecisionSignal, &m_oHasOrientationSignal, &m_oDirectionSignal, &m_oOrientationOKSignal})
		signal->Clear();
	return *this;
}

oIK7CinematicCharacter::~oIK7CinematicCharacter()
{
	for (oTEntityValueSignal* signal :
		{&m_oDestinationSignal, &m_oPrecisionSignal, &m_oHasOrientationSignal, &m_oDirectionSignal, &m_oOrientationOKSignal})
		signal->Clear();
}

// --- finding ------------------------------------------------------------------------------

oIK7CinematicCharacter* oIK7CinematicCharacter::GrabCinematicCharacterFromEntity(
	oCEntity* entity, oCEntityCpntAnimPlayer** animPlayer, oCTString<char>* error)
{
	if (animPlayer)
		*animPlayer = nullptr;
	if (!entity)
	{
		if (error)
			*error = oCTStrLiteral<char>("The entity of the oIK7CinematicCharacter should not be NULL (but is NULL)");
		return nullptr;
	}
	if (oIK7CinematicCharacter* hero = oK7FindCharacter<oCK7EntityCpntHeroController>(*entity))
	{
		// The hero's own player: the first of its entity.
		if (animPlayer)
			*animPlayer = static_cast<oCEntityCpntAnimPlayer*>(
				entity->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntAnimPlayer>::MetaClass(), oCHashId(), false));
		return hero;
	}
	// The enemies' controller comes third once it is a component.
	if (oIK7CinematicCharacter* dog = oK7FindCharacter<oCK7EntityCpntPipkinController>(*entity))
		return dog;
	if (error)
		*error = oCTStrLiteral<char>("The entity does not have a component oCK7EntityCpntHeroController, or oCK7EntityCpntPipkinController, or "
									 "oCK7EntityCpntCrazyEnemyController (so cannot be a oIK7CinematicCharacter)");
	return nullptr;
}

oIK7CinematicCharacter* oIK7CinematicCharacter::GrabCinematicCharacterFromEntitySpawnerGo(
	oCEntitySpawnerGo* spawner, oCEntityCpntAnimPlayer** animPlayer, oCTString<char>* error)
{
	if (!spawner)
	{
		if (animPlayer)
			*animPlayer = nullptr;
		return nullptr;
	}
	// A spawner without an entity passes null on, so this case does fill in the error text, unlike
	// a missing spawner.
	return GrabCinematicCharacterFromEntity(spawner->GetEntity(), animPlayer, error);
}

oIK7CinematicCharacter* oIK7CinematicCharacter::GrabCinematicCharacterFromEntitySpawnerGoPtr(
	oCTGoPtr<oCEntitySpawnerGo> const& spawner, oCEntityCpntAnimPlayer** animPlayer, oCTString<char>* error)
{
	return GrabCinematicCharacterFromEntitySpawnerGo(spawner.Get(), animPlayer, error);
}

// --- driving --------------------------------------------------------------------------------

void oIK7CinematicCharacter::CinematicMoveToStart(oIDurationCineBloc const* block, oCVec3 const& destination, float precision,
	oCVec3 const* direction, bool hold, float const* teleportTime, bool forceRestart, bool teleportAllowed)
{
	if (!block)
		return;
	// Quits before the new values are stored, whichever block was driving. The leave handler may
	// teleport to m_v3Destination, and must still find the old destination there rather than the
	// new one.
	if (m_pDrivingBlock && CinematicMoveToIsCurrentlyInThisState())
		_CinematicCharacterQuitState();
	m_v3Destination = destination;
	m_fPrecision = precision;
	m_bHasOrientation = direction != nullptr;
	m_v3Direction = direction ? *direction : oCVec3(1.f, 0.f, 0.f);
	m_bHold = hold;
	m_fTeleportTime = teleportTime ? *teleportTime : _CinematicMoveToGetDefaultToTeleportTime();
	// Published ahead of the launch, because a launch without forceRestart need not enter the
	// state again; listeners would then miss the new values.
	_PublishValues();
	m_bTeleportAllowed = teleportAllowed;
	_CinematicMoveToLaunchState(forceRestart);
	// Set last: the launch can run a leave handler, which clears this pointer.
	m_pDrivingBlock = block;
}

void oIK7CinematicCharacter::CinematicMoveToStart(oIDurationCineBloc const* block, oCVec3 const& destination, float precision,
	oCQuaternion const& rotation, bool hold, float const* teleportTime, bool forceRestart, bool teleportAllowed)
{
	// Only has to live through the call, as the overload taking a pointer copies the value.
	oCVec3 const direction = rotation.ComputeAt();
	CinematicMoveToStart(block, destination, precision, &direction, hold, teleportTime, forceRestart, teleportAllowed);
}

// The type of the third argument selects the meaning: true asks for arrival within 0.01 m, while
// 1.f asks for arrival within 1 m.
void oIK7CinematicCharacter::CinematicMoveToStart(oIDurationCineBloc const* block, oCVec3 const& destination, bool precise,
	oCVec3 const* direction, bool hold, float const* teleportTime, bool forceRestart, bool teleportAllowed)
{
	CinematicMoveToStart(block, destination, precise ? c_fPreciseArrival : c_fImpreciseArrival, direction, hold, teleportTime, forceRestart,
		teleportAllowed);
}

void oIK7CinematicCharacter::CinematicMoveToStart(oIDurationCineBloc const* block, oCVec3 const& destination, bool precise,
	oCQuaternion const& rotation, bool hold, float const* teleportTime, bool forceRestart, bool teleportAllowed)
{
	CinematicMoveToStart(block, destination, precise ? c_fPreciseArrival : c_fImpreciseArrival, rotation, hold, teleportTime, forceRestart,
		teleportAllowed);
}

void oIK7CinematicCharacter::CinematicMoveToStop(oIDurationCineBloc const* block)
{
	if (block && block == m_pDrivingBlock && CinematicMoveToIsCurrentlyInThisState())
		_CinematicCharacterQuitState();
}

void oIK7CinematicCharacter::CinematicPlayAnimStart(oIDurationCineBloc const* block, bool forceRestart)
{
	if (!block)
		return;
	// Quits even when the same block starts again, so a restart by its own driver also passes
	// through the quit path.
	if (m_pDrivingBlock && CinematicPlayAnimIsCurrentlyInThisState())
		_CinematicCharacterQuitState();
	_CinematicPlayAnimLaunchState(forceRestart);
	// After the launch for the same reason as in CinematicMoveToStart.
	m_pDrivingBlock = block;
}

void oIK7CinematicCharacter::CinematicPlayAnimStop(oIDurationCineBloc const* block)
{
	if (block && block == m_pDrivingBlock && CinematicPlayAnimIsCurrentlyInThisState())
		_CinematicCharacterQuitState();
}

void oIK7CinematicCharacter::ForceStopCurrentCinematicStateAndQuitToStandardState()
{
	// Must come first: _CinematicCharacterQuitState reads this flag, and if it were still set,
	// quitting the move-to would start the play-animation state instead of the standard one.
	m_bCinematicState = false;
	_CinematicMoveToForceStop();
	_CinematicPlayAnimForceStop();
}

void oIK7CinematicCharacter::_CinematicMoveToForceStop()
{
	// No block is compared here, unlike in CinematicMoveToStop. The driver is forgotten even when
	// the character is not in this state.
	if (CinematicMoveToIsCurrentlyInThisState())
		_CinematicCharacterQuitState();
	m_pDrivingBlock = nullptr;
}

void oIK7CinematicCharacter::_CinematicPlayAnimForceStop()
{
	if (CinematicPlayAnimIsCurrentlyInThisState())
		_CinematicCharacterQuitState();
	m_pDrivingBlock = nullptr;
}

oTEntityValueSignal* oIK7CinematicCharacter::CinematicCharacterGrabValueSignal(int id)
{
	switch (id)
	{
	case c_iDestinationSignalId:
		return &m_oDestinationSignal;
	case c_iPrecisionSignalId:
		return &m_oPrecisionSignal;
	case c_iHasOrientationSignalId:
		return &m_oHasOrientationSignal;
	case c_iDirectionSignalId:
		return &m_oDirectionSignal;
	case c_iOrientationOKSignalId:
		return &m_oOrientationOKSignal;
	default:
		return nullptr;
	}
}

void oIK7CinematicCharacter::_CinematicCharacterQuitState()
{
	// The flag decides where the character goes, not which state is being left: a finished move-to
	// also ends in play-animation while it is set.
	if (m_bCinematicState)
		_CinematicCharacterChangeStateToPlayAnimStateForceRestart();
	else
		_CinematicCharacterChangeStateToTheStandardState();
	m_pDrivingBlock = nullptr;
}

void oIK7CinematicCharacter::_PublishValues()
{
	m_oDestinationSignal.Call(oCEntityValueUnion(m_v3Destination));
	m_oPrecisionSignal.Call(oCEntityValueUnion(m_fPrecision));
	m_oHasOrientationSignal.Call(oCEntityValueUnion(m_bHasOrientation));
	m_oDirectionSignal.Call(oCEntityValueUnion(m_v3Direction));
	// A new request starts as not facing; the first state update publishes the real answer.
	m_oOrientationOKSignal.Call(oCEntityValueUnion(false));
}

// --- the states --------------------------------------------------------------------------------

void oIK7CinematicCharacter::_CinematicMoveToStateEnter()
{
	// Reloaded from the stored time, so each entry gets the full delay whatever an earlier move
	// used up.
	m_fTeleportCountdown = m_fTeleportTime;
	m_bReached = false;
	m_bOrientationOK = false;
	// The values go out before the component is activated, so that it starts with the current
	// request.
	_PublishValues();
	oIEntityCpnt::SafeActivateCpnt(_CinematicMoveToGetStateComponent());
}

void oIK7CinematicCharacter::_CinematicMoveToStateUpdate(oSTime const& time)
{
	// Measured afresh on each update, so a character pushed off its destination counts as not
	// there again. The countdown runs only while away: from 10 s, 4 s of walking leaves 6 s, and
	// it stays at 6 s for as long as the character stands at the destination.
	m_bReached = _CinematicMoveToIsAtDestination();
	if (!m_bReached && m_fTeleportCountdown > 0.f)
		m_fTeleportCountdown -= time.m_fDelta;
	// When no direction was asked for, arriving is enough to finish.
	m_bOrientationOK = m_bHasOrientation ? _CinematicMoveToIsOrientationOK() : true;
	m_oOrientationOKSignal.Call(oCEntityValueUnion(m_bOrientationOK));
	// A held move does not end by itself; it lasts until it is stopped or replaced. Once the
	// countdown has run out it is not reloaded, so if the character is later found away from the
	// destination, it is teleported back in that same update, provided teleporting is allowed.
	if (m_bHold)
	{
		if (CinematicMoveToTeleportNeeded())
			_CinematicMoveToTeleportAndOrientate(true);
		return;
	}
	// Three things end a move that is not held: its component has switched itself off, the
	// character has arrived and faces the right way, or time is up. In the last case the teleport
	// itself is left to the leave handler. Without a component the first test is skipped.
	oIEntityCpnt* const cpnt = _CinematicMoveToGetStateComponent();
	if ((cpnt && !cpnt->IsActivated()) || (m_bReached && m_bOrientationOK) || CinematicMoveToTeleportNeeded())
		_CinematicCharacterQuitState();
}

void oIK7CinematicCharacter::_CinematicMoveToStateLeave()
{
	// Not forced, so an early stop also puts the character at the destination if teleporting is
	// allowed and it had not arrived; otherwise it stays where it is. A character that did arrive
	// is only turned.
	_CinematicMoveToTeleportAndOrientate(false);
	oIEntityCpnt::SafeDeactivateCpnt(_CinematicMoveToGetStateComponent());
	m_pDrivingBlock = nullptr;
}

void oIK7CinematicCharacter::_CinematicPlayAnimStateEnter() { oIEntityCpnt::SafeActivateCpnt(_CinematicPlayAnimGetStateComponent()); }

void oIK7CinematicCharacter::_CinematicPlayAnimStateUpdate(oSTime const& time)
{
	// The animation is over when its component has switched itself off. With no component the
	// state lasts until something else ends it.
	oIEntityCpnt* const cpnt = _CinematicPlayAnimGetStateComponent();
	if (cpnt && !cpnt->IsActivated())
		_CinematicCharacterQuitState();
}

void oIK7CinematicCharacter::_CinematicPlayAnimStateLeave()
{
	oIEntityCpnt::SafeDeactivateCpnt(_CinematicPlayAnimGetStateComponent());
	m_pDrivingBlock = nullptr;
}

bool oIK7CinematicCharacter::_CinematicMoveToIsOrientationOK()
{
	oCEntity* entity = _CinematicCharacterGrabEntity();
	oCVec3 forward, direction;
	// Heights are dropped before comparing, so a direction of (0, 5, 1) is treated as (0, 0, 1).
	// Both vectors have unit length afterwards, which makes the dot product the cosine of the
	// angle: 2 degrees off gives about 0.9994, below the default threshold of 0.9998477, so it is
	// not yet facing.
	if (!entity || !oK7FlatDirection(entity->GetOrientation().ComputeAt(), forward) || !oK7FlatDirection(m_v3Direction, direction))
		return true;
	return forward.Dot(direction) >= _CinematicMoveToGetOrientationOKDotProd();
}

void oIK7CinematicCharacter::_CinematicMoveToTeleportAndOrientate(bool forced)
{
	oCEntity* entity = _CinematicCharacterGrabEntity();
	if (!entity)
		return;
	// Forcing overrides both the permission and the reached flag, so the character is moved onto
	// the exact destination even if it was already close enough.
	if (forced || (m_bTeleportAllowed && !m_bReached))
	{
		// Keeps the present orientation; turning is a separate step below, which also serves
		// characters that walked here.
		entity->Teleport(m_v3Destination, entity->GetOrientation());
		m_bReached = true;
	}
	if (m_bReached && m_bHasOrientation && !m_bOrientationOK)
	{
		_TurnToDirection();
		m_bOrientationOK = true;
		// Sent here because the leave handler may be the caller, and then no further update would
		// publish the change.
		m_oOrientationOKSignal.Call(oCEntityValueUnion(true));
	}
}

void oIK7CinematicCharacter::_TurnToDirection()
{
	oCVec3 at;
	oCEntity* entity = _CinematicCharacterGrabEntity();
	// A direction that is straight up or down, or zero, leaves the orientation as it was.
	if (!entity || !oK7FlatDirection(m_v3Direction, at))
		return;
	// The flattened direction keeps the character upright: (3, 4, 4) turns it towards (0.6, 0,
	// 0.8).
	entity->SetOrientation(oCQuaternion::FromAtAndUp(at, oCVec3(0.f, 1.f, 0.f)));
}
