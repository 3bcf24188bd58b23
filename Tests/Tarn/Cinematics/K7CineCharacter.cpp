// The cinematic-character mix-in on a double of the hero controller stepped
// at 1/60 s: arrival, orientation and teleport rules, the cinematic-state
// flag, re-targeting by a second block, the five value signals, copies,
// the lookup from an entity; the move-to block holding its cinematic until
// the character arrives (and not when skipped or when the character goes),
// its checks and its stored forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Basis/oGameReport.h"
#include "Cinematic/oCinematic.h"
#include "GameEntity/Anim/oEntityCpntAnimPlayer.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Game/Objects/oPosRotGo.h"
#include "Cinematics/K7CineCharacterDouble.h"
#include "K7GameSceneFixture.h"
#include "Reflection/oMetaClass.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"
#include "Tarn/Cinematics/oK7EntityAnimCineBloc.h"
#include "Tarn/Cinematics/oK7EntityMoveToCineBloc.h"

// The doubles add nothing to their metaclasses, so the static constructors are empty. Each class
// still has to be registered, and that is done here once.
void oCK7CineHeroDouble::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7CineHeroDouble)
void oCK7CineHeroDoubleSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7CineHeroDoubleSettings)

void oCK7CineMarkGo::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7CineMarkGo)

// Rows: a move of 1 m along +Z, how the character walks and turns, what the
// block asked, and how the state ends. Time runs 4 s at 1/60 s.
TEST_F(K7CineCharacter, MoveToEndsByArrivalOrientationAndTeleport)
{
	// The first seven members set up a row and the rest say how it must end. Walking at 6 m/s
	// covers 0.1 m per step, so 1 m takes ten steps; a teleport time of 3 s is 180 steps.
	struct oSRow
	{
		float m_fWalk;        // m/s; 0 never arrives
		float m_fStartFacing; // degrees
		float m_fDirection;   // degrees; NaN: no direction asked
		bool m_bHold;
		float m_fTeleport; // s; negative: the default
		bool m_bAllowed;
		bool m_bMoveCpnt; // the "Walk" state carries the move
		int m_iEndFrame;  // the step in which the state ends; -1: still moving at 4 s
		bool m_bTeleported;
		float m_fEndFacing; // degrees
		char const* m_szWhy;
	};
	// Zero degrees is a real request, so "no direction" needs a value of its own. NaN never
	// compares equal, not even to itself, hence the isnan tests below.
	float const none = NAN;
	oSRow const rows[] = {
		{6.f, 0.f, none, false, -1.f, true, false, 10, false, 0.f, "no direction: the first at-destination update ends it"},
		{6.f, 0.5f, 0.f, false, -1.f, true, false, 10, false, 0.5f, "facing within 1 degree: ends on arrival, not turned"},
		{6.f, 2.f, 0.f, false, -1.f, true, false, -1, false, 2.f, "2 degrees off: arrived, waits for the turn"},
		{0.f, 30.f, none, false, 3.f, true, false, 180, true, 30.f, "not arriving: teleported after 3 s, facing kept"},
		{0.f, 0.f, 90.f, true, 3.f, true, false, -1, true, 90.f, "held: teleported and turned at 3 s, the state goes on"},
		{0.f, 0.f, none, false, 3.f, false, false, -1, false, 0.f, "teleport not allowed: never teleported"},
		{0.f, 0.f, none, false, -1.f, true, true, 30, true, 0.f, "the move's component switched off at 0.5 s ends it, and leaving places it"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCK7CineHeroDouble& hero = Hero();
		hero.GetEntity()->SetOrientation(TurnY(row.m_fStartFacing));
		hero.m_fWalkSpeed = row.m_fWalk;
		// Just one row has a component carrying the move; in the others the pointer is null and
		// the state has to end without it.
		oIEntityCpnt* walk = row.m_bMoveCpnt ? hero.GetEntity()->FindFirstEntityCpnt(oCHashId("Walk"), false) : nullptr;
		hero.m_pMoveCpnt = walk;
		// The mix-in holds the address of this bloc while the move lasts, so the bloc has to
		// outlive the move. Each pass ends with the state finished or stopped before the bloc goes
		// out of scope.
		oCK7DriverBloc bloc;
		oCVec3 const direction = TurnY(row.m_fDirection).ComputeAt();
		float const teleport = row.m_fTeleport;
		// A missing direction and the default teleport time are passed as null. The local vector
		// computed from NaN, or the negative time, is then never handed over.
		hero.CinematicMoveToStart(&bloc, oCVec3(0.f, 0.f, 1.f), true, std::isnan(row.m_fDirection) ? nullptr : &direction, row.m_bHold,
			teleport < 0.f ? nullptr : &teleport, true, row.m_bAllowed);
		ASSERT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::MoveTo);
		if (walk)
		{
			EXPECT_TRUE(walk->IsActivated()) << "the state switches its component on";
		}
		// Stays at -1 when all 240 steps pass without the state ending, which is the value the
		// rows use for "still moving".
		int end = -1;
		for (int frame = 1; frame <= 240 && end < 0; ++frame)
		{
			// Switched off before the thirtieth step, so that same step sees it and the state ends
			// in frame 30, at 0.5 s.
			if (walk && frame == 30)
				oIEntityCpnt::SafeDeactivate(walk);
			hero.Step(c_fFrame);
			if (hero.m_eState != oCK7CineHeroDouble::EState::MoveTo)
				end = frame;
		}
		// The countdown is a sum of frame steps: a few ulps may take one step more.
		EXPECT_LE(std::abs(end - row.m_iEndFrame), row.m_fTeleport > 0.f && end > 0 ? 1 : 0) << hero.m_aTrace.back();
		// Leaving the state must also clear the driving bloc, or a later stop from that bloc would
		// still be taken as valid.
		if (end > 0)
		{
			EXPECT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::Standard);
			EXPECT_EQ(hero.GetCinematicDrivingBlock(), nullptr);
		}
		// Read before the stop further down, because leaving the state can itself place the
		// character.
		oCVec3 const at = hero.GetEntity()->GetPosition();
		if (row.m_bTeleported)
		{
			EXPECT_FLOAT_EQ(at.m_fZ, 1.f) << "placed at the destination";
		}
		else if (row.m_fWalk == 0.f)
		{
			// Compared exactly: nothing may have written the position. Rows that walk take neither
			// branch, since their last step need not land on the destination.
			EXPECT_EQ(at.m_fZ, 0.f) << "never moved";
		}
		// Also read before the stop, so the row that waits for its turn still shows its 2 degrees
		// here.
		EXPECT_NEAR(hero.FacingDegrees(), row.m_fEndFacing, 0.01f);
		// Arrival is recorded apart from the end of the state, so this holds for the row that has
		// arrived but is still waiting to turn.
		if (row.m_fWalk > 0.f)
		{
			EXPECT_EQ(hero.m_iFirstArrival, 10) << "1 m at 6 m/s: the tenth step";
		}
		if (end < 0)
		{
			// The driving block ends it: the leave handler turns the character
			// that was waiting for the turn.
			hero.CinematicMoveToStop(&bloc);
			EXPECT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::Standard);
			// The row that waited goes from 2 degrees to the 0 it asked for; the held row was
			// already turned to 90 by its teleport.
			if (!std::isnan(row.m_fDirection))
			{
				EXPECT_NEAR(hero.FacingDegrees(), row.m_fDirection, 1.f);
			}
			// Leaving does place the character in the row whose component is switched off, so a
			// forbidden teleport has to be respected on this path as well.
			if (!row.m_bAllowed)
			{
				EXPECT_EQ(hero.GetEntity()->GetPosition().m_fZ, 0.f) << "leaving does not teleport either";
			}
		}
	}
}

TEST_F(K7CineCharacter, TheCinematicStateFlagRestartsThePlayAnimationState)
{
	oCK7CineHeroDouble& hero = Hero();
	// One step covers 60 / 60 = 1 m, so the destination 0.5 m away is reached in the first step.
	hero.m_fWalkSpeed = 60.f;
	// With this flag set, the end of the move leads to the play-animation state instead of the
	// standard one.
	hero.m_bCinematicState = true;
	oCK7DriverBloc bloc;
	hero.CinematicMoveToStart(&bloc, oCVec3(0.f, 0.f, 0.5f), true, nullptr, false, nullptr, true, true);
	// Drops what the start recorded, leaving only the transition made by the step.
	hero.m_asStates.clear();
	hero.Step(c_fFrame);
	EXPECT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::PlayAnim);
	// The order counts: the move state is left before the animation state is entered.
	EXPECT_EQ(hero.m_asStates, (std::vector<std::string>{"-move", "+anim"}));
	// The forced stop clears the flag and goes to the standard state.
	hero.ForceStopCurrentCinematicStateAndQuitToStandardState();
	EXPECT_FALSE(hero.m_bCinematicState);
	EXPECT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::Standard);
}

TEST_F(K7CineCharacter, ASecondBlockRetargetsAndTheFirstStopIsIgnored)
{
	oCK7CineHeroDouble& hero = Hero();
	// Slow enough that neither 5 m nor 3 m can be covered in the few steps below, so every change
	// of state comes from the calls.
	hero.m_fWalkSpeed = 0.5f;
	oCK7DriverBloc first, second;
	hero.CinematicMoveToStart(&first, oCVec3(0.f, 0.f, 5.f), true, nullptr, false, nullptr, true, true);
	hero.Step(c_fFrame);
	// Starting while a move is running does not queue: the second bloc replaces the first as
	// driver and its destination takes over.
	hero.CinematicMoveToStart(&second, oCVec3(3.f, 0.f, 0.f), true, nullptr, false, nullptr, true, true);
	EXPECT_EQ(hero.GetCinematicDrivingBlock(), &second);
	EXPECT_EQ(hero.m_v3SeenDestination, oCVec3(3.f, 0.f, 0.f)) << "the components hear the new destination";
	hero.CinematicMoveToStop(&first);
	EXPECT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::MoveTo) << "only the driving block stops it";
	// The right bloc but the wrong kind of stop: both the bloc and the kind of state have to
	// match.
	hero.CinematicPlayAnimStop(&second);
	EXPECT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::MoveTo) << "a play-animation stop does not end a move";
	hero.CinematicMoveToStop(&second);
	EXPECT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::Standard);
	// Starts without a block are ignored.
	hero.CinematicMoveToStart(nullptr, oCVec3(1.f, 0.f, 0.f), true, nullptr, false, nullptr, true, true);
	hero.CinematicPlayAnimStart(nullptr, true);
	EXPECT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::Standard);

	// Play-animation: the block's stop, or its component switching off.
	oIEntityCpnt* anim = hero.GetEntity()->FindFirstEntityCpnt(oCHashId("Walk"), false);
	// The "Walk" component stands in as the animation here; the test only needs a component that
	// it can switch off.
	hero.m_pAnimCpnt = anim;
	hero.CinematicPlayAnimStart(&first, true);
	EXPECT_TRUE(anim->IsActivated());
	hero.Step(c_fFrame);
	EXPECT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::PlayAnim);
	// Switching the component off does not change the state by itself. The next step notices it,
	// then returns to standard and forgets the bloc.
	oIEntityCpnt::SafeDeactivate(anim);
	hero.Step(c_fFrame);
	EXPECT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::Standard) << "the animation finished";
	EXPECT_EQ(hero.GetCinematicDrivingBlock(), nullptr);
}

TEST_F(K7CineCharacter, FiveValueSignalsAndCopiesWithoutCalls)
{
	oCK7CineHeroDouble& hero = Hero();
	// The character never arrives, so nothing but the calls below can end the move or publish on
	// its behalf.
	hero.m_fWalkSpeed = 0.f;
	oCK7DriverBloc bloc;
	// Length 2 on purpose: the signal carries the vector as it was given, not normalised, while
	// the facing check still accepts it as +Z.
	oCVec3 const direction(0.f, 0.f, 2.f);
	float const teleport = 4.f;
	hero.CinematicMoveToStart(&bloc, oCVec3(1.f, 2.f, 3.f), false, &direction, false, &teleport, true, true);
	// Published by the start, then again by the state's enter.
	std::vector<std::string> const once = {"v(1.00 2.00 3.00)", "f3.40282e+38", "b1", "v(0.00 0.00 2.00)", "b0"};
	std::vector<std::string> twice = once;
	twice.insert(twice.end(), once.begin(), once.end());
	// Comparing whole lists fixes the order of the five values as well as their number, ten
	// entries in all.
	EXPECT_EQ(hero.m_asValues, twice);
	hero.m_asValues.clear();
	hero.Step(c_fFrame);
	EXPECT_EQ(hero.m_asValues, std::vector<std::string>{"b1"}) << "facing +Z already: orientation OK each update";
	for (int id : {293893727, 293895118, 294082563, 294081939, 294082720})
		EXPECT_NE(hero.GrabValueSignal(id), nullptr) << id;
	// An id that the mix-in does not know gives null, which lets the component's own lookup take
	// over for its ids.
	EXPECT_EQ(hero.CinematicCharacterGrabValueSignal(12345), nullptr);
	EXPECT_EQ(hero.GrabValueSignal(oIEntityCpnt::c_iActivatedSignalId), hero.oIEntityCpnt::GrabValueSignal(oIEntityCpnt::c_iActivatedSignalId))
		<< "other ids go to the component";

	// A copy of the mix-in keeps the values and none of the calls: its
	// signals must not reach the original's listeners.
	oIK7CinematicCharacter& mixIn = hero;
	// The overrides do nothing and exist so that the mix-in can be instantiated. What is tested is
	// the mix-in's copy constructor, so the copy has no entity and its states never launch.
	struct oSCopy : oIK7CinematicCharacter
	{
		explicit oSCopy(oIK7CinematicCharacter const& o) : oIK7CinematicCharacter(o) {}
		bool CinematicMoveToIsCurrentlyInThisState() const override { return false; }
		bool CinematicPlayAnimIsCurrentlyInThisState() const override { return false; }
		oCEntity* _CinematicCharacterGrabEntity() override { return nullptr; }
		void _CinematicCharacterChangeStateToPlayAnimStateForceRestart() override {}
		void _CinematicCharacterChangeStateToTheStandardState() override {}
		void _CinematicMoveToLaunchState(bool) override {}
		bool _CinematicMoveToIsAtDestination() override { return false; }
		oIEntityCpnt* _CinematicMoveToGetStateComponent() override { return nullptr; }
		void _CinematicPlayAnimLaunchState(bool) override {}
		oIEntityCpnt* _CinematicPlayAnimGetStateComponent() override { return nullptr; }
	} copy(mixIn);
	// The values came across: the destination and the custom teleport time are those of the hero's
	// running move.
	EXPECT_EQ(copy.GetCinematicDestination(), oCVec3(1.f, 2.f, 3.f));
	EXPECT_FLOAT_EQ(copy.GetCinematicTeleportTime(), 4.f);
	for (int id : {293893727, 293895118, 294082563, 294081939, 294082720})
		EXPECT_TRUE(copy.CinematicCharacterGrabValueSignal(id)->IsEmpty()) << id;
	// Emptied first, so anything found after the copy's start could only have come through a
	// listener shared with the copy.
	hero.m_asValues.clear();
	copy.CinematicMoveToStart(&bloc, oCVec3(9.f, 9.f, 9.f), true, nullptr, false, nullptr, true, true);
	EXPECT_TRUE(hero.m_asValues.empty()) << "the original's listeners hear nothing of the copy";
	// Ends the hero's own move while the bloc is still alive, so the hero does not keep the
	// address of a local.
	hero.CinematicMoveToStop(&bloc);
}

TEST_F(K7CineCharacter, FoundOnTheEntityWithTheHerosPlayer)
{
	oCTString<char> error;
	// Starts as something other than null, so that the null check after the call shows the call
	// wrote to it. It is never dereferenced.
	oCEntityCpntAnimPlayer* player = reinterpret_cast<oCEntityCpntAnimPlayer*>(&error);
	EXPECT_EQ(oIK7CinematicCharacter::GrabCinematicCharacterFromEntity(nullptr, &player, &error), nullptr);
	EXPECT_EQ(player, nullptr) << "cleared first";
	EXPECT_EQ(oTestStr(error), "The entity of the oIK7CinematicCharacter should not be NULL (but is NULL)");
	// This entity exists but has no controller component, so the lookup fails for a different
	// reason and must say so with a different message.
	oCEntity* plain = Spawn(Template({State("Idle")}));
	EXPECT_EQ(oIK7CinematicCharacter::GrabCinematicCharacterFromEntity(plain, &player, &error), nullptr);
	EXPECT_EQ(oTestStr(error), "The entity does not have a component oCK7EntityCpntHeroController, or oCK7EntityCpntPipkinController, or "
							   "oCK7EntityCpntCrazyEnemyController (so cannot be a oIK7CinematicCharacter)");
	oCK7CineHeroDouble& hero = Hero();
	// The error string is optional: null is accepted here. The result is compared with the hero's
	// address, which shows that the mix-in found is the hero's own.
	EXPECT_EQ(oIK7CinematicCharacter::GrabCinematicCharacterFromEntity(hero.GetEntity(), &player, nullptr), &hero);
	EXPECT_NE(player, nullptr);
	// The player is non-null from the successful lookup just before, so this shows that the
	// spawner version clears it on failure too.
	EXPECT_EQ(oIK7CinematicCharacter::GrabCinematicCharacterFromEntitySpawnerGo(nullptr, &player, &error), nullptr);
	EXPECT_EQ(player, nullptr);
}

TEST_F(K7CineCharacter, StickHoldsTheCinematicUntilArrivalAndTurn)
{
	oCK7CineHeroDouble& hero = Stage(oCVec3(0.f, 0.f, 3.f), TurnY(90.f));
	hero.m_fWalkSpeed = 1.f;         // there at 3 s
	hero.m_fTurnSpeed = 3.14159265f; // 90 degrees in 0.5 s
	// The bloc ends at 2 s, a second before the character can arrive, so the playhead has to be
	// held at its end.
	AddMove(0.f, 2.f);
	m_oCine.LoadBlocsData();
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	EXPECT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::MoveTo);
	// The last argument limits the run to 600 frames, 10 s, so a hold that never ends fails the
	// test instead of hanging it.
	int frames = FramesUntilPast(hero, 2.f, 600);
	// Arrival at 3 s, the turn 0.5 s later, then the 0.05 s past the end.
	EXPECT_GE(frames, 210 + 3) << "held at 2 s until the arrival at 3 s and the turn";
	// 210 frames are the 3.5 s of walking and turning and 3 more are the 0.05 s past the end. The
	// two frames on top allow for rounding in the summed steps.
	EXPECT_LE(frames, 210 + 5);
	EXPECT_NEAR(hero.FacingDegrees(), 90.f, 1.f) << "facing the mark's forward axis";
	EXPECT_FLOAT_EQ(hero.GetEntity()->GetPosition().m_fZ, 3.f);
	EXPECT_FALSE(m_oCine.GrabPlayer().IsStuck());
	// The hold is released and the state is left together: once past its end, the bloc no longer
	// drives the character.
	EXPECT_EQ(hero.m_eState, oCK7CineHeroDouble::EState::Standard);
}

// Never arriving, the hold ends with the character's teleport (a custom
// time of 4 s); at start the character is placed at once and nothing is
// held. Answers the frames until the playhead passes the block's end (2 s).
int K7CineCharacter::RunNeverArriving(bool atStart)
{
	oCK7CineHeroDouble& hero = Stage(oCVec3(5.f, 0.f, 0.f));
	// Standing still, the character can reach the mark only by being placed there.
	hero.m_fWalkSpeed = 0.f;
	oCK7EntityMoveToCineBloc& move = AddMove(0.f, 2.f);
	// The custom time is set together with its flag. At 4 s it lies beyond the bloc's 2 s, so
	// without the placement at start the hold has to last until then.
	move.m_bUseCustomTeleportTime = true;
	move.m_fCustomTeleportTime = 4.f;
	move.m_bTeleportAtStart = atStart;
	m_oCine.LoadBlocsData();
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	// Checked right after Restart, before any further update: the placement is part of entering
	// the bloc.
	if (atStart)
	{
		EXPECT_FLOAT_EQ(hero.GetEntity()->GetPosition().m_fX, 5.f) << "there on the first frame";
	}
	int const frames = FramesUntilPast(hero, 2.f, 600);
	// Both ways end at the mark; they differ in the frames it takes.
	EXPECT_FLOAT_EQ(hero.GetEntity()->GetPosition().m_fX, 5.f);
	return frames;
}

TEST_F(K7CineCharacter, TheHoldEndsWithTheTeleport)
{
	int const frames = RunNeverArriving(false);
	// The teleport about 4 s in, then the 0.05 s past the end.
	EXPECT_GE(frames, 240 + 3);
	// 240 frames are the 4 s until the teleport, and the spare frames absorb rounding in the
	// countdown and in the playhead.
	EXPECT_LE(frames, 240 + 6);
}

TEST_F(K7CineCharacter, TeleportAtStartNeverHolds)
{
	int const frames = RunNeverArriving(true);
	// 120 frames are the bloc's own 2 s and about 3 more are the 0.05 s past it, so not one frame
	// was spent waiting.
	EXPECT_GE(frames, 2 * 60 + 2);
	EXPECT_LE(frames, 2 * 60 + 4);
}

// The mend: a skip, or the character's destruction, never leaves the
// cinematic held.
TEST_F(K7CineCharacter, NoHoldOutlivesASkipOrTheCharacter)
{
	// The mark is 50 m away and the character does not walk, so no arrival can release the hold.
	oCK7CineHeroDouble& hero = Stage(oCVec3(0.f, 0.f, 50.f));
	hero.m_fWalkSpeed = 0.f;
	oCK7EntityMoveToCineBloc& move = AddMove(0.f, 2.f);
	m_oCine.LoadBlocsData();
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	// 150 frames are 2.5 s, enough to reach the end at 2 s and be held there. The assertion that
	// follows matters: without a hold, the checks on its release would prove nothing.
	FramesUntilPast(hero, 2.f, 150);
	ASSERT_TRUE(m_oCine.GrabPlayer().IsStuck());
	// 5 s lies beyond the bloc's end, so the skip has to exit the bloc and release its hold, and
	// the playhead must land exactly on the time asked for.
	m_oCine.GrabPlayer().SkipTo(5.f);
	EXPECT_FALSE(m_oCine.GrabPlayer().IsStuck()) << "skipped";
	EXPECT_FLOAT_EQ(m_oCine.GrabPlayer().GetTime(), 5.f);
	EXPECT_FALSE(move.IsEntered());

	// The skip's exit placed the character at the mark: back to the start.
	hero.GetEntity()->Teleport(oCVec3(0.f, 0.f, 0.f), oCQuaternion::Identity);
	// A second run of the same bloc, which also shows that it can hold again after a skip.
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	FramesUntilPast(hero, 2.f, 150);
	ASSERT_TRUE(m_oCine.GrabPlayer().IsStuck());
	// Establishes that the bloc knows the entity before it goes, so the null below is a real
	// change.
	ASSERT_EQ(move.GetEntity(), hero.GetEntity());
	// The hero goes with its entity, so the reference must not be used after this call.
	m_pSpawner->Despawn();
	EXPECT_EQ(move.GetEntity(), nullptr) << "forgotten with the entity";
	EXPECT_EQ(move.GetCharacter(), nullptr);
	EXPECT_FALSE(m_oCine.GrabPlayer().IsStuck()) << "nothing left to wait for";
	m_oTime.Increment(c_fFrame);
	m_oCine.GrabPlayer().Update(m_oTime);
	m_oCine.GrabPlayer().Update(m_oTime);
	// The playhead leaves the 2 s where it was held, and passing the end makes the bloc exit even
	// though its character is gone.
	EXPECT_GT(m_oCine.GrabPlayer().GetTime(), 2.f);
	EXPECT_FALSE(move.IsEntered());
}

// An entity without the mix-in: the block moves nothing and holds nothing.
TEST_F(K7CineCharacter, AnEntityWithoutTheMixInIsLeftAlone)
{
	oCK7CineHeroDouble& hero = Stage(oCVec3(0.f, 0.f, 9.f));
	// The hero makes way for a plain entity from the same spawner, so the bloc still finds an
	// entity by name but no mix-in on it.
	m_pSpawner->Despawn();
	oCEntity* plain = m_pSpawner->SpawnEntity(Template({State("Idle")}));
	ASSERT_NE(plain, nullptr);
	oCK7EntityMoveToCineBloc& move = AddMove(0.f, 2.f);
	m_oCine.LoadBlocsData();
	m_oCine.GrabPlayer().Restart(false, 0.f, true);
	EXPECT_EQ(move.GetCharacter(), nullptr);
	// Null although an entity is there: without a character the bloc does not keep the entity
	// either.
	EXPECT_EQ(move.GetEntity(), nullptr);
	// 130 frames are about 2.17 s, which passes 2.1 s only if the playhead was never held at 2 s.
	for (int frame = 0; frame < 130; ++frame)
	{
		m_oTime.Increment(c_fFrame);
		m_oCine.GrabPlayer().Update(m_oTime);
	}
	EXPECT_FALSE(m_oCine.GrabPlayer().IsStuck());
	EXPECT_GT(m_oCine.GrabPlayer().GetTime(), 2.1f);
	EXPECT_EQ(plain->GetPosition(), oCVec3(0.f, 0.f, 0.f));
	(void)hero;
}

// Rows: the stick checks' messages (a report entry each) and a sound block.
TEST_F(K7CineCharacter, StickChecks)
{
	// An empty message marks a sound bloc. The third and fourth rows differ only in the spawner:
	// an animation 0.1 s after the end is too close for the same one and fine for another. In the
	// last row the animation starts 0.5 s after the end and the teleport comes 1 s after it, so
	// both pass.
	struct oSRow
	{
		float m_fDuration;
		float m_fCustomTeleport; // negative: none
		float m_fAnimStart;      // negative: no animation block
		bool m_bSameSpawner;
		char const* m_szMessage;
	} const rows[] = {
		{1.f, -1.f, -1.f, true, "Duration is smaller than 1.1 seconds, is stick really useful?"},
		{5.f, 4.8f, -1.f, true, "CustomTooFarTeleportTimer is similar to duration, seems stick is useless!"},
		{3.f, -1.f, 3.1f, true, "An EntityAnim bloc is too close to an EntityMoveTo with stick used, for the same spawner!"},
		{3.f, -1.f, 3.1f, false, ""},
		{3.f, 4.f, 3.5f, true, ""},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szMessage);
		// A new cinematic for each row, so that the animation bloc of one row cannot trip the
		// check of the next.
		oCCinematic cine;
		auto& move = *oNew<oCK7EntityMoveToCineBloc>();
		move.SetDuration(row.m_fDuration);
		move.m_oEntitySpawner.SetTargetName(oCTStrLiteral<char>("Hero"));
		move.m_bUseCustomTeleportTime = row.m_fCustomTeleport >= 0.f;
		move.m_fCustomTeleportTime = row.m_fCustomTeleport;
		cine.AddBloc(move);
		// The check looks at the other blocs of the cinematic, so the animation has to be added
		// before it runs.
		if (row.m_fAnimStart >= 0.f)
		{
			auto& anim = *oNew<oCK7EntityAnimCineBloc>();
			anim.SetStartTime(row.m_fAnimStart);
			anim.m_oEntitySpawner.SetTargetName(row.m_bSameSpawner ? oCTStrLiteral<char>("Hero") : oCTStrLiteral<char>("Dog"));
			cine.AddBloc(anim);
		}
		oCTString<char> message;
		oCVec4 colour;
		// Result and message must agree: true goes with an empty message, false with a reason.
		EXPECT_EQ(move._StickCheck(message, colour), *row.m_szMessage == 0);
		EXPECT_EQ(oTestStr(message), row.m_szMessage);
		EXPECT_EQ(colour.m_fX, 1.f) << "red, or orange when sound";
		oCGameReport report;
		// The game check reports the same finding, with the bloc's label in front, and adds no
		// entry when the bloc is sound.
		move.GameCheck(oSGameCheck::PreStart, report, nullptr);
		ASSERT_EQ(report.GetEntries().GetLength(), *row.m_szMessage ? 1u : 0u);
		if (*row.m_szMessage)
		{
			EXPECT_EQ(oTestStr(report.GetEntries()[0]->GetText()), std::string("Cine bloc 'K7 Entity Move' in '': ") + row.m_szMessage);
		}
	}
	// This bloc belongs to no cinematic. With stick off the check succeeds all the same and gives
	// opaque black instead of red or orange.
	oCK7EntityMoveToCineBloc off;
	off.m_bStick = false;
	oCTString<char> message;
	oCVec4 colour;
	EXPECT_TRUE(off._StickCheck(message, colour));
	EXPECT_EQ(colour, oCVec4(0.f, 0.f, 0.f, 1.f)) << "no stick: nothing to check";
}

TEST(K7EntityMoveToCineBlocForms, RegistrationAndStoredForms)
{
	oExpectClassRegistration({"oCK7EntityMoveToCineBloc", 293617486, "oIDurationCineBloc", 1, 6, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCK7EntityMoveToCineBloc>::MetaClass()->GetLabel()), "K7 Entity Move");
	oCK7EntityMoveToCineBloc move;
	EXPECT_FLOAT_EQ(move.GetDuration(), 1.f);
	// These flags start as true and are set to false below, while the others are set to true. A
	// flag lost in storing would fall back to its default and show up.
	EXPECT_TRUE(move.m_bStick && move.m_bUseDestinationOrientation && move.m_bStoredFlag);
	move.SetDuration(2.5f);
	move.m_oEntitySpawner.SetTargetName(oCTStrLiteral<char>("Hero"));
	move.m_oDestination.SetTargetName(oCTStrLiteral<char>("Mark"));
	move.m_bPreciseArrival = true;
	move.m_bUseDestinationOrientation = false;
	move.m_bStoredFlag = false;
	move.m_bTeleportAtStart = true;
	move.m_bUseCustomTeleportTime = true;
	move.m_fCustomTeleportTime = 4.f;
	move.m_bStick = false;
	// The same object goes through both the text and the binary form, and each must bring back
	// every value.
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary);
		oCK7EntityMoveToCineBloc back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(move, binary), binary));
		EXPECT_FLOAT_EQ(back.GetDuration(), 2.5f);
		EXPECT_TRUE(back.m_oEntitySpawner == move.m_oEntitySpawner && back.m_oDestination == move.m_oDestination);
		EXPECT_TRUE(back.m_bPreciseArrival && back.m_bTeleportAtStart && back.m_bUseCustomTeleportTime);
		EXPECT_FALSE(back.m_bUseDestinationOrientation || back.m_bStoredFlag || back.m_bStick);
		EXPECT_FLOAT_EQ(back.m_fCustomTeleportTime, 4.f);
	}
	// Minor 0: the pointers only; the rest keeps its defaults.
	std::string text = oTestSaveObject(move, false);
	size_t const last = text.rfind("b|(null)=");
	// The search starts at the destination's name, so flags stored ahead of it are not touched.
	size_t const first = text.find("b|(null)=", text.find("Mark"));
	ASSERT_NE(first, std::string::npos) << text;
	// Cuts from the first flag after the destination to the end of the last flag's line, newline
	// included, and whatever lies between them goes too.
	text.erase(first, text.find('\n', last) + 1 - first);
	// The header has to change along with the body: at minor 6 the loader would look for the
	// fields just removed.
	text.replace(text.find("[293617486](1.6)"), 16, "[293617486](1.0)");
	oCK7EntityMoveToCineBloc old;
	ASSERT_TRUE(oTestLoadObject(old, text, false)) << text;
	// The saved object had the opposite of these flags and a teleport time of 4, so finding the
	// defaults, 10 among them, shows that nothing leaked in from the cut part.
	EXPECT_FALSE(old.m_bPreciseArrival || old.m_bTeleportAtStart);
	EXPECT_TRUE(old.m_bStick && old.m_bUseDestinationOrientation);
	EXPECT_FLOAT_EQ(old.m_fCustomTeleportTime, 10.f);
}
