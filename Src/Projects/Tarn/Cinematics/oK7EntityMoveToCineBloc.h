#pragma once
// oCK7EntityMoveToCineBloc sends a character (a hero or the dog, through
// its cinematic-character mix-in, Tarn/Cinematics/oK7CinematicCharacter.h)
// to a level object's position during a cinematic, turned to the object's
// facing when asked, or places it there at once. With stick on, the block
// holds the cinematic at its own end until the character has arrived and
// turned, so that the next shots never start before the actor is in
// place; the character's teleport time-out ends the hold at the latest.
//
//     oCK7EntityMoveToCineBloc& move = *oNew<oCK7EntityMoveToCineBloc>();
//     move.m_oEntitySpawner.SetTargetName(oCTStrLiteral<char>("Brannic"));
//     move.m_oDestination.SetTargetName(oCTStrLiteral<char>("GateMark"));
//     move.SetDuration(2.f);
//     cinematic.AddBloc(move);
//
// A spawner or destination that does not resolve, or an entity without the
// mix-in: nothing is moved, nothing held. The block watches the entity's
// destruction while entered and forgets it then; a hold it made is
// released at once, and on a skip. Main thread only.

#include "Cinematic/oCineBloc.h"

class oCEntity;
class oCEntitySpawnerGo;
class oCGameObject;
class oIK7CinematicCharacter;

class oCK7EntityMoveToCineBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityMoveToCineBloc, oIDurationCineBloc, 293617486)
public:
	static constexpr unsigned c_uMinor = 6;
	// A stick block shorter than this hardly needs the hold.
	static constexpr float c_fStickMinDuration = 1.1f; // [Units: s]
	// A custom teleport time this near the duration makes the hold useless.
	static constexpr float c_fStickTeleportMargin = 0.5f; // [Units: s]
	// An animation block of the same spawner starting this near the end
	// would take the character before it arrived.
	static constexpr float c_fStickAnimMargin = 0.14f; // [Units: s]

	oCK7EntityMoveToCineBloc();
	oCK7EntityMoveToCineBloc(oCK7EntityMoveToCineBloc const&) = delete;
	oCK7EntityMoveToCineBloc& operator=(oCK7EntityMoveToCineBloc const&) = delete;
	~oCK7EntityMoveToCineBloc() override;

	// The duration block, the spawner, the destination, then by minor:
	// precise (1), destination orientation (2), the stored flag (3),
	// teleport at start (4), custom teleport flag and time (5), stick (6).
	bool Serialize(oISerializer& s) override;
	void OnPostGameRegister() override;
	void Entering(oSTime const& time) override;
	void Exiting(oSTime const& time) override;
	void PreExitingBecauseOfTime() override;
	// A skip runs the block to its end: no hold may outlive it.
	void OnSkip() override;
	// "Cine bloc '<name>' in '': <problem>" (Error) when _StickCheck finds one.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	// False with a message and the editor's colour (red) for a stick that
	// cannot work; true otherwise (black when stick does not apply, orange).
	bool _StickCheck(oCTString<char>& message, oCVec4& colour) const;

	oCEntity* GetEntity() const { return m_pEntity; }
	oIK7CinematicCharacter* GetCharacter() const { return m_pCharacter; }

	oCTGoPtr<oCEntitySpawnerGo> m_oEntitySpawner;
	oCTGoPtr<oCGameObject> m_oDestination;
	bool m_bPreciseArrival = false;
	bool m_bUseDestinationOrientation = true;
	bool m_bStoredFlag = true; // stored, never read
	bool m_bTeleportAtStart = false;
	bool m_bUseCustomTeleportTime = false;
	float m_fCustomTeleportTime = 10.f; // [Limit: >= 0] [Units: s]
	bool m_bStick = true;

private:
	void _Unstick();
	void _OnEntityDestroyed(oCEntity& entity);
	void _SubscribeToEntityDestroyedCallback();
	void _UnsubscribeToEntityDestroyedCallback();

	oCEntity* m_pEntity = nullptr;                  // not owned
	oIK7CinematicCharacter* m_pCharacter = nullptr; // the entity's
	bool m_bSubscribed = false;
};
