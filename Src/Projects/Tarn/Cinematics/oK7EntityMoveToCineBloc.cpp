/*
 * Gives a cinematic character one move order on entry and then decides at the block's end whether
 * the cinematic may go on. Entering resolves spawner and destination and starts the move;
 * PreExitingBecauseOfTime asks the character for its progress and sticks or unsticks the cinematic
 * player; Exiting, a skip and the entity's destruction let go again. The entity and character
 * pointers are borrowed, valid only while the destroyed signal is watched, and cleared together.
 * _StickCheck stands apart from playback and judges the block's settings for GameCheck.
 */
#include "Tarn/Cinematics/oK7EntityMoveToCineBloc.h"

#include "Basis/oGameReport.h"
#include "Cinematic/oCinematic.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Tarn/Cinematics/oK7CinematicCharacter.h"
#include "Tarn/Cinematics/oK7EntityAnimCineBloc.h"

#include <cmath>

void oCK7EntityMoveToCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("K7 Entity Move");
	meta.SetHelp("Sends a hero or the dog to a level object; with stick the cinematic waits at the block's end until it is there.");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::Play);
}
oREGISTER_CLASS(oCK7EntityMoveToCineBloc)

oCK7EntityMoveToCineBloc::oCK7EntityMoveToCineBloc()
	: oIDurationCineBloc(1.f), m_oEntitySpawner(*this, oSGoPtrContext::Default), m_oDestination(*this, oSGoPtrContext::Default)
{}

oCK7EntityMoveToCineBloc::~oCK7EntityMoveToCineBloc() { _UnsubscribeToEntityDestroyedCallback(); }

bool oCK7EntityMoveToCineBloc::Serialize(oISerializer& s)
{
	if (!oIDurationCineBloc::Serialize(s) || !m_oEntitySpawner.Serialize(s, nullptr) || !m_oDestination.Serialize(s, nullptr))
		return false;
	// Each minor adds fields at the end, so older data stops early and the remaining members keep
	// their values. Data of minor 3 ends with m_bStoredFlag: a fresh block loaded from it does not
	// teleport at start and has stick on.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	return (minor < 1 || s.Serialize(m_bPreciseArrival, nullptr)) && (minor < 2 || s.Serialize(m_bUseDestinationOrientation, nullptr)) &&
		   (minor < 3 || s.Serialize(m_bStoredFlag, nullptr)) && (minor < 4 || s.Serialize(m_bTeleportAtStart, nullptr)) &&
		   (minor < 5 || (s.Serialize(m_bUseCustomTeleportTime, nullptr) && s.Serialize(m_fCustomTeleportTime, nullptr))) &&
		   (minor < 6 || s.Serialize(m_bStick, nullptr));
}

void oCK7EntityMoveToCineBloc::OnPostGameRegister()
{
	oIDurationCineBloc::OnPostGameRegister();
	m_oDestination.SceneChanged();
}

void oCK7EntityMoveToCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	// Drops whatever an earlier entry left. If the spawner does not resolve now, m_pCharacter is
	// null and the test below ends the entry.
	_UnsubscribeToEntityDestroyedCallback();
	// Both references are resolved anew here because Exiting unresolves them.
	m_oDestination._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_oEntitySpawner._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	if (oCEntitySpawnerGo* spawner = m_oEntitySpawner.Get())
	{
		m_pEntity = spawner->GetEntity();
		oCTString<char> unused;
		m_pCharacter = oIK7CinematicCharacter::GrabCinematicCharacterFromEntity(m_pEntity, nullptr, &unused);
	}
	oCGameObject* destination = m_oDestination.Get();
	// All or nothing: with either side missing both pointers are cleared, so the later methods see
	// a block that moves nobody and never hold the cinematic.
	if (!m_pCharacter || !destination)
	{
		m_pEntity = nullptr;
		m_pCharacter = nullptr;
		return;
	}
	// At start the character is placed there at once: the default time-out.
	float const* const teleportTime = !m_bTeleportAtStart && m_bUseCustomTeleportTime ? &m_fCustomTeleportTime : nullptr;
	// The calls differ only in the fourth argument: the destination's rotation, or a null whose
	// pointer type is spelled out so that the overload is chosen by it.
	if (m_bUseDestinationOrientation)
		m_pCharacter->CinematicMoveToStart(
			this, destination->GetPos(), m_bPreciseArrival, destination->GetRot(), false, teleportTime, true, true);
	else
		m_pCharacter->CinematicMoveToStart(
			this, destination->GetPos(), m_bPreciseArrival, static_cast<oCVec3 const*>(nullptr), false, teleportTime, true, true);
	// Has to follow CinematicMoveToStart: the call takes no arguments and relies on the
	// destination handed over there.
	if (m_bTeleportAtStart)
		m_pCharacter->CinematicMoveToTeleportAndOrientateAtDestination();
	_SubscribeToEntityDestroyedCallback();
}

void oCK7EntityMoveToCineBloc::PreExitingBecauseOfTime()
{
	oIDurationCineBloc::PreExitingBecauseOfTime();
	oCCinematic* cinematic = GetCinematic();
	// A teleported character is already in place, so such a block never holds, even with stick on.
	if (!m_bStick || m_bTeleportAtStart || !cinematic)
		return;
	oCCinematicPlayer& player = cinematic->GrabPlayer();
	// Counts as moving until position and facing are both right: a character that has arrived but
	// is still turning keeps the hold. One that left the move state, or was forgotten after its
	// entity's destruction, does not.
	bool const moving = m_pCharacter && m_pCharacter->CinematicMoveToIsCurrentlyInThisState() &&
						!(m_pCharacter->IsCinematicReached() && m_pCharacter->IsCinematicOrientationOK());
	if (moving)
	{
		// The IsStuck tests keep repeated calls from sticking or unsticking twice.
		if (!player.IsStuck())
			player.Stick();
	}
	else if (player.IsStuck())
		player.Unstick();
}

void oCK7EntityMoveToCineBloc::Exiting(oSTime const& time)
{
	// The hold ends first, and the character is told to stop before unsubscribing, which nulls
	// m_pCharacter.
	_Unstick();
	if (m_pCharacter)
		m_pCharacter->CinematicMoveToStop(this);
	_UnsubscribeToEntityDestroyedCallback();
	m_oEntitySpawner.Unresolve();
	m_oDestination.Unresolve();
	oIDurationCineBloc::Exiting(time);
}

void oCK7EntityMoveToCineBloc::OnSkip()
{
	oIDurationCineBloc::OnSkip();
	_Unstick();
}

void oCK7EntityMoveToCineBloc::_Unstick()
{
	// Asks the player for its state instead of keeping a flag in the block, so calling this
	// without a hold does nothing.
	if (oCCinematic* cinematic = GetCinematic())
		if (cinematic->GrabPlayer().IsStuck())
			cinematic->GrabPlayer().Unstick();
}

void oCK7EntityMoveToCineBloc::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	oCTString<char> problem;
	oCVec4 colour;
	// The colour is required by the signature but has no use in the report.
	if (_StickCheck(problem, colour))
		return;
	oCTString<char> name;
	BuildBlocName(name);
	// The container's name stays empty; the atom names it.
	oCTString<char> text;
	text += "Cine bloc '";
	text += name;
	text += "' in '': ";
	text += problem;
	report.AddEntry(oSGameReportLevel::Error, text, 0, atom);
}

bool oCK7EntityMoveToCineBloc::_StickCheck(oCTString<char>& message, oCVec4& colour) const
{
	message.Clear();
	oCVec4 const red(1.f, 0.f, 0.f, 1.f);
	// Without an active stick the remaining tests have no meaning, so such a block passes whatever
	// its duration.
	if (!m_bStick || m_bTeleportAtStart)
	{
		colour = oCVec4(0.f, 0.f, 0.f, 1.f);
		return true;
	}
	// Set ahead of the tests so that every failing return below carries red; only a full pass
	// replaces it. The first problem found is the one reported.
	colour = red;
	float const duration = GetDuration();
	if (duration <= c_fStickMinDuration)
	{
		message = oCTStrLiteral<char>("Duration is smaller than 1.1 seconds, is stick really useful?");
		return false;
	}
	// Example: with a custom time of 10 s, a duration of 9.8 s is reported (0.2 apart), while 9.5
	// s passes because the margin itself is excluded.
	if (m_bUseCustomTeleportTime && std::fabs(duration - m_fCustomTeleportTime) < c_fStickTeleportMargin)
	{
		message = oCTStrLiteral<char>("CustomTooFarTeleportTimer is similar to duration, seems stick is useless!");
		return false;
	}
	if (oCCinematic const* cinematic = GetCinematic())
	{
		// Example: a start at 3 s and a duration of 2 s give an end at 5 s. An animation block
		// starting at 4.9 or 5.1 s is reported, one at 5.2 s is not. Without a cinematic there are
		// no neighbours to compare and this test is skipped.
		float const end = GetStartTime() + duration;
		for (oICineBloc const* bloc : cinematic->GetBlocs())
		{
			// The exact class id makes the static_cast below valid; a class derived from the
			// animation block would have another id and be passed over.
			if (bloc == this || bloc->GetClassId() != oCK7EntityAnimCineBloc::c_uClassId)
				continue;
			oCK7EntityAnimCineBloc const& anim = static_cast<oCK7EntityAnimCineBloc const&>(*bloc);
			if (std::fabs(anim.GetStartTime() - end) <= c_fStickAnimMargin && anim.m_oEntitySpawner == m_oEntitySpawner)
			{
				message = oCTStrLiteral<char>("An EntityAnim bloc is too close to an EntityMoveTo with stick used, for the same spawner!");
				return false;
			}
		}
	}
	colour = oCVec4(1.f, 0.5f, 0.f, 1.f);
	return true;
}

void oCK7EntityMoveToCineBloc::_OnEntityDestroyed(oCEntity& entity)
{
	// Unsubscribing clears the pointers first, and the hold is then lifted under the same two
	// flags that allowed it.
	if (&entity != m_pEntity)
		return;
	_UnsubscribeToEntityDestroyedCallback();
	// The character that held the cinematic is gone: nothing to wait for.
	if (m_bStick && !m_bTeleportAtStart)
		_Unstick();
}

void oCK7EntityMoveToCineBloc::_SubscribeToEntityDestroyedCallback()
{
	if (m_bSubscribed || !m_pEntity)
		return;
	m_pEntity->m_oDestroyedSignal.Add(this, &oCK7EntityMoveToCineBloc::_OnEntityDestroyed);
	m_bSubscribed = true;
}

void oCK7EntityMoveToCineBloc::_UnsubscribeToEntityDestroyedCallback()
{
	// The signal is removed while m_pEntity is still known. Entering relies on the pointers being
	// cleared even when there was no subscription.
	if (m_bSubscribed && m_pEntity)
		m_pEntity->m_oDestroyedSignal.Remove(this, &oCK7EntityMoveToCineBloc::_OnEntityDestroyed);
	m_bSubscribed = false;
	m_pEntity = nullptr;
	m_pCharacter = nullptr;
}
