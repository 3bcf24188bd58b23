#pragma once
// oIK7CinematicCharacter: the part of a character's controller (the heroes',
// the dog's, the enemies') that cinematic blocks drive. It gives the
// controller two cinematic states: move-to (walk to a destination by the
// character's own steering and animation, turn to a direction when asked,
// teleport there as a last resort) and play-animation (a block plays an
// animation on the character). The controller owns the states: it answers
// the pure slots and calls the state handlers from its state machine; the
// mix-in decides when a state ends, where the character goes afterwards,
// and publishes the move's parameters to the character's components on
// five value signals (the controller forwards its GrabValueSignal to
// CinematicCharacterGrabValueSignal).
//
//     class oCMyController : public oIEntityCpnt, public oIK7CinematicCharacter
//     {   // the 11 pure slots; in the move-to state:
//         //   enter: _CinematicMoveToStateEnter(); update: _CinematicMoveToStateUpdate(t);
//         //   leave: _CinematicMoveToStateLeave(); the same for play-animation
//     };
//     oIK7CinematicCharacter* c = oIK7CinematicCharacter::GrabCinematicCharacterFromEntity(entity, &player, &why);
//     c->CinematicMoveToStart(&bloc, target, true, &direction, false, nullptr, true, true);
//     ...
//     c->CinematicMoveToStop(&bloc);       // ignored unless bloc still drives it
//
// One block drives a state at a time; only it can stop it, and leaving a
// state always forgets it, so a late stop by a block that lost the
// character does nothing. After a state the character goes to its
// standard state, or, while the cinematic-state flag is set, to the
// play-animation state again.
//
// Not reflected, not stored. A copy (a controller copied with its settings)
// takes the values but none of the calls registered on the five signals:
// those belong to the original's listeners. Main thread only.

#include <cfloat>

#include "GameEntity/oEntityValueUnion.h"
#include "Kernel/Strings/oString.h"
#include "Math/Vectors/oQuaternion.h"
#include "Math/Vectors/oVec.h"

struct oSTime;
class oCEntity;
class oCEntityCpntAnimPlayer;
class oCEntitySpawnerGo;
class oIDurationCineBloc;
class oIEntityCpnt;
template <class T>
class oCTGoPtr;

class oIK7CinematicCharacter
{
public:
	static constexpr int c_iDestinationSignalId = 293893727;    // vector
	static constexpr int c_iPrecisionSignalId = 293895118;      // float
	static constexpr int c_iHasOrientationSignalId = 294082563; // bool
	static constexpr int c_iDirectionSignalId = 294081939;      // vector
	static constexpr int c_iOrientationOKSignalId = 294082720;  // bool
	static constexpr float c_fDefaultTeleportTime = 10.f;       // [Units: s]
	// cos(1°): facing within a degree counts as facing.
	static constexpr float c_fOrientationOKDotProd = 0.9998477f;
	// Horizontal vectors shorter than this (squared) have no direction.
	static constexpr float c_fMinSquareLength = 3e-6f;
	static constexpr float c_fPreciseArrival = 0.01f;     // [Units: m]
	static constexpr float c_fImpreciseArrival = FLT_MAX; // [Units: m] the components' own arrival

	oIK7CinematicCharacter() = default;
	// Values only: the signals' calls stay with the original.
	oIK7CinematicCharacter(oIK7CinematicCharacter const& other);
	oIK7CinematicCharacter& operator=(oIK7CinematicCharacter const& other);
	virtual ~oIK7CinematicCharacter();

	// --- the slots the controllers implement ------------------------------------------
	virtual bool CinematicMoveToIsCurrentlyInThisState() const = 0;
	virtual bool CinematicPlayAnimIsCurrentlyInThisState() const = 0;
	virtual oCEntity* _CinematicCharacterGrabEntity() = 0;
	// Leaves and re-enters the play-animation state when already in it.
	virtual void _CinematicCharacterChangeStateToPlayAnimStateForceRestart() = 0;
	virtual void _CinematicCharacterChangeStateToTheStandardState() = 0;
	// Already in the state: switches again only when forceRestart.
	virtual void _CinematicMoveToLaunchState(bool forceRestart) = 0;
	virtual bool _CinematicMoveToIsAtDestination() = 0;
	// The component that carries the move out (may be null).
	virtual oIEntityCpnt* _CinematicMoveToGetStateComponent() = 0;
	virtual float _CinematicMoveToGetDefaultToTeleportTime() const { return c_fDefaultTeleportTime; }
	virtual float _CinematicMoveToGetOrientationOKDotProd() const { return c_fOrientationOKDotProd; }
	// The entity's XZ forward against the direction's XZ; either one with
	// no horizontal length counts as facing.
	virtual bool _CinematicMoveToIsOrientationOK();
	virtual void _CinematicPlayAnimLaunchState(bool forceRestart) = 0;
	// The component that plays the animation (may be null).
	virtual oIEntityCpnt* _CinematicPlayAnimGetStateComponent() = 0;

	// --- finding the mix-in -----------------------------------------------------------
	// The mix-in of the entity's hero controller, else of its dog controller
	// (first component of the class, any name); for a hero also its
	// animation player. Null, with the reason in error when given, when the
	// entity is null or has neither. The out player is cleared first.
	static oIK7CinematicCharacter* GrabCinematicCharacterFromEntity(
		oCEntity* entity, oCEntityCpntAnimPlayer** animPlayer, oCTString<char>* error);
	// The same for the spawner's current entity; no spawner: null, no text.
	static oIK7CinematicCharacter* GrabCinematicCharacterFromEntitySpawnerGo(
		oCEntitySpawnerGo* spawner, oCEntityCpntAnimPlayer** animPlayer, oCTString<char>* error);
	static oIK7CinematicCharacter* GrabCinematicCharacterFromEntitySpawnerGoPtr(
		oCTGoPtr<oCEntitySpawnerGo> const& spawner, oCEntityCpntAnimPlayer** animPlayer, oCTString<char>* error);

	// --- driving the states (blocks) --------------------------------------------------
	// No block: nothing. A running move-to of another block is quit first.
	// No direction: no orientation asked (the direction becomes unit X). No
	// teleport time: the default one. The five values are published, then
	// the move-to state launched; block drives it.
	void CinematicMoveToStart(oIDurationCineBloc const* block, oCVec3 const& destination, float precision, oCVec3 const* direction, bool hold,
		float const* teleportTime, bool forceRestart, bool teleportAllowed);
	// The direction is the rotation's forward axis.
	void CinematicMoveToStart(oIDurationCineBloc const* block, oCVec3 const& destination, float precision, oCQuaternion const& rotation,
		bool hold, float const* teleportTime, bool forceRestart, bool teleportAllowed);
	// Precise: c_fPreciseArrival, else c_fImpreciseArrival.
	void CinematicMoveToStart(oIDurationCineBloc const* block, oCVec3 const& destination, bool precise, oCVec3 const* direction, bool hold,
		float const* teleportTime, bool forceRestart, bool teleportAllowed);
	void CinematicMoveToStart(oIDurationCineBloc const* block, oCVec3 const& destination, bool precise, oCQuaternion const& rotation,
		bool hold, float const* teleportTime, bool forceRestart, bool teleportAllowed);
	// Only the driving block, only in the move-to state.
	void CinematicMoveToStop(oIDurationCineBloc const* block);
	void CinematicMoveToTeleportAndOrientateAtDestination() { _CinematicMoveToTeleportAndOrientate(true); }
	// No block: nothing. A running play-animation is quit first.
	void CinematicPlayAnimStart(oIDurationCineBloc const* block, bool forceRestart);
	void CinematicPlayAnimStop(oIDurationCineBloc const* block);
	// Clears the cinematic-state flag, then quits either state.
	void ForceStopCurrentCinematicStateAndQuitToStandardState();
	void _CinematicMoveToForceStop();
	void _CinematicPlayAnimForceStop();
	bool CinematicMoveToTeleportNeeded() const { return m_bTeleportAllowed && !m_bReached && m_fTeleportCountdown <= 0.f; }
	// One of the five signals, or null.
	oTEntityValueSignal* CinematicCharacterGrabValueSignal(int id);

	// --- state handlers (the controller's state machine) ------------------------------
	void _CinematicMoveToStateEnter();
	void _CinematicMoveToStateUpdate(oSTime const& time);
	void _CinematicMoveToStateLeave();
	void _CinematicPlayAnimStateEnter();
	void _CinematicPlayAnimStateUpdate(oSTime const& time);
	void _CinematicPlayAnimStateLeave();

	// --- read access ------------------------------------------------------------------
	oIDurationCineBloc const* GetCinematicDrivingBlock() const { return m_pDrivingBlock; }
	oCVec3 const& GetCinematicDestination() const { return m_v3Destination; }
	float GetCinematicPrecision() const { return m_fPrecision; }
	bool HasCinematicOrientation() const { return m_bHasOrientation; }
	oCVec3 const& GetCinematicDirection() const { return m_v3Direction; }
	bool IsCinematicHold() const { return m_bHold; }
	float GetCinematicTeleportTime() const { return m_fTeleportTime; }
	float GetCinematicTeleportCountdown() const { return m_fTeleportCountdown; }
	bool IsCinematicReached() const { return m_bReached; }
	bool IsCinematicOrientationOK() const { return m_bOrientationOK; }
	bool IsCinematicTeleportAllowed() const { return m_bTeleportAllowed; }

	// Set by the input-control block and the heroes' quick speech bubble: a
	// finished cinematic state restarts the play-animation state.
	bool m_bCinematicState = false;

private:
	void _CinematicCharacterQuitState();
	void _PublishValues();
	void _CinematicMoveToTeleportAndOrientate(bool forced);
	void _TurnToDirection();

	oIDurationCineBloc const* m_pDrivingBlock = nullptr; // not owned
	oCVec3 m_v3Destination = oCVec3(0.f, 0.f, 0.f);
	float m_fPrecision = 0.f; // [Limit: >= 0] [Units: m]
	bool m_bHasOrientation = false;
	oCVec3 m_v3Direction = oCVec3(0.f, 0.f, 0.f); // only its XZ part matters
	bool m_bHold = false;
	float m_fTeleportTime = 0.f;                 // [Units: s]
	float m_fTeleportCountdown = FLT_MAX;        // [Units: s] may go below 0
	oTEntityValueSignal m_oDestinationSignal;    // 293893727
	oTEntityValueSignal m_oPrecisionSignal;      // 293895118
	oTEntityValueSignal m_oHasOrientationSignal; // 294082563
	oTEntityValueSignal m_oDirectionSignal;      // 294081939
	oTEntityValueSignal m_oOrientationOKSignal;  // 294082720
	bool m_bReached = false;
	bool m_bOrientationOK = false;
	bool m_bTeleportAllowed = true;
};
