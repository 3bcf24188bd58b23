// Where enemies may stay, on the corridor world of K7EnemyNavWorld.h: the
// position test against the heroes and the last valid position, the wave
// enemies' death on the unreachable ledge, the timed checks after an ice
// block and a bump, the off-mesh component, the last valid position,
// sleep far from the heroes and the cinematic hooks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Cinematics/K7CineCharacterDouble.h"
#include "Enemies/K7EnemyNavWorld.h"

namespace
{
	typedef oCK7EntityCpntCrazyEnemyController oCNavBrain;
	// As a tested position, (0, 0, 0) does not mean the origin: it asks for the place where the
	// enemy stands.
	oCVec3 const c_v3Own(0.f, 0.f, 0.f);
	// Distance on the ground plane. Height is left out, so a point set on the mesh may lie a
	// little above or below the place it is compared with.
	float XZ(oCVec3 const& a, oCVec3 const& b) { return std::sqrt((a.m_fX - b.m_fX) * (a.m_fX - b.m_fX) + (a.m_fZ - b.m_fZ) * (a.m_fZ - b.m_fZ)); }
} // namespace

class K7EnemyNavSafety : public K7EnemyNavWorld
{
};

TEST_F(K7EnemyNavSafety, PositionValidity)
{
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct oSRow
	{
		char const* m_szReason;
		oCVec3 m_v3Spawn; // the enemy's spawn: its first last valid position
		oCVec3 m_v3Hero1;
		// When false, hero 2 is put at (-9, 3, 20), about 20 m from the far point, instead of
		// being removed.
		bool m_bHero2;     // hero 2 at (4, 0, 1)
		oCVec3 m_v3Stand;  // where the enemy stands when tested
		oCVec3 m_v3Tested; // (0, 0, 0): its own position
		bool m_bSkip;
		bool m_bValid;
	};
	// The far point and the distant one are 66 m apart on x. Together they put the enemy out of
	// hero 1's reach, so that the last valid position or hero 2 decides the answer.
	oCVec3 const floor(6.f, 0.f, 1.f), far(-8.f, 0.f, 0.f), hero(2.f, 0.f, 0.f), distant(58.f, 0.f, 0.f);
	oSRow const rows[] = {
		{"a floor point a short path from hero 1", floor, hero, false, floor, floor, false, true},
		{"the ledge: no path to a hero nor to the floor spawn", floor, hero, false, floor, c_v3Ledge, false, false},
		{"the ledge, the check skipped", floor, hero, false, floor, c_v3Ledge, true, true},
		{"hero 1 66 m away, the last valid position on the ledge", c_v3Ledge, distant, false, far, far, false, false},
		{"the same with hero 2 8 m away", c_v3Ledge, distant, true, far, far, false, true},
		{"hero 1 66 m away, a path to the last valid position", floor, distant, false, far, far, false, true},
		{"within 1 cm of the last valid position on the ledge", c_v3Ledge, hero, false, floor, c_v3Ledge + oCVec3(0.005f, 0.f, 0.f), false, true},
		{"(0, 0, 0) tests the own position: on the ledge", floor, hero, false, c_v3Ledge, c_v3Own, false, false},
		{"(0, 0, 0) tests the own position: on the floor", c_v3Ledge, hero, false, floor, c_v3Own, false, true},
		{"a position that is not a number kills nobody", floor, hero, false, floor, oCVec3(nan, 0.f, 0.f), false, true},
	};
	Hero(false, oCVec3(2.f, 0.f, 0.f));
	oCEntity* gorvald = Hero(true, oCVec3(40.f, 0.f, 0.f));
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szReason);
		// Both heroes are moved before the enemy spawns, so its first frame already sees the row's
		// layout.
		Place(*m_oScene.GrabBrannic().m_pEntity, row.m_v3Hero1);
		Place(*gorvald, row.m_bHero2 ? oCVec3(4.f, 0.f, 1.f) : oCVec3(-9.f, 3.f, 20.f));
		// The skip flag is a setting, so it goes in through the callback and not onto the running
		// enemy.
		oSNavEnemy e = Enemy(row.m_v3Spawn, false,
			[&](oCK7EntityCpntCrazyEnemyControllerSettings& s) { s.m_oSkipPathFindingCheck.GrabDefaultValue().SetValue(row.m_bSkip); });
		Frame();
		ASSERT_TRUE(e.m_pBrain && e.m_pBrain->HasState());
		ASSERT_EQ(m_oScene.GrabBrannic().m_pEntity->GetPosition().m_fX, row.m_v3Hero1.m_fX);
		EXPECT_LT(XZ(e.m_pBrain->GetLastValidPos(), row.m_v3Spawn), 1e-4f);
		// No frame runs between this move and the test. The last valid position is therefore still
		// the spawn, which lets a row pair any standing place with any last valid position.
		Place(*e.m_pEntity, row.m_v3Stand);
		EXPECT_EQ(e.m_pBrain->_CheckValidPosition(row.m_v3Tested), row.m_bValid);
		// The enemy is removed and a frame is run, so that the next row starts without it.
		e.m_pEntity->Despawn(false);
		Frame();
	}
}

TEST_F(K7EnemyNavSafety, WithoutAMeshEveryPositionIsValidAndOffTheMesh)
{
	Hero(false, oCVec3(2.f, 0.f, 0.f));
	oSNavEnemy e = Enemy(oCVec3(6.f, 0.f, 1.f));
	Frame();
	ASSERT_TRUE(e.m_pBrain->_IsOnValidNavMesh());
	// Shows that the ledge is refused while the mesh is there. The same call answering true
	// further down can then be put down to the missing mesh.
	EXPECT_FALSE(e.m_pBrain->_CheckValidPosition(c_v3Ledge));
	m_pNavWorld->UnregisterNavMesh(m_oMesh);
	m_pNavWorld = nullptr;
	// The profile has to search again, or it would go on with the mesh it found earlier. Without
	// one, the two tests part ways: a position cannot be called invalid, but the enemy does count
	// as off the mesh.
	Find<oCEntityCpntPathfindingProfile>(*e.m_pEntity)->FindNavMesh();
	EXPECT_TRUE(e.m_pBrain->_CheckValidPosition(c_v3Ledge)) << "no mesh: valid";
	EXPECT_FALSE(e.m_pBrain->_IsOnValidNavMesh()) << "no mesh: off it";
	// 40 frames are 0.67 s, enough to outlast an answer cached just before the mesh went.
	Frames(40);
	EXPECT_TRUE(e.On("OffMesh")) << "after the half second an answer is kept";
}

// A wave enemy left on the ledge dies after 10 s there; an ordinary one
// stays. Off the mesh (by a wall) the off-mesh component goes on.
TEST_F(K7EnemyNavSafety, StrandedWaveEnemiesDie)
{
	Hero(false, oCVec3(2.f, 0.f, 0.f));
	Hero(true, oCVec3(30.f, 0.f, 0.f));
	oSNavEnemy wave = Enemy(oCVec3(6.f, 0.f, 1.f), true);
	oSNavEnemy plain = Enemy(oCVec3(8.f, 0.f, 1.f), false);
	oSNavEnemy walled = Enemy(oCVec3(20.f, 0.f, 1.f), false);
	Frames(2);
	EXPECT_FALSE(wave.On("OffMesh"));
	// Moved after two frames on the floor, so each enemy has had a normal start. The wave enemy
	// and the plain one share the ledge 1 m apart, and differ only in belonging to a wave.
	Place(*wave.m_pEntity, c_v3Ledge);
	Place(*plain.m_pEntity, c_v3Ledge + oCVec3(1.f, 0.f, 0.f));
	Place(*walled.m_pEntity, oCVec3(30.f, 0.f, 3.8f));
	// 590 frames at 60 a second are 9.83 s, just short of the 10 s limit. The 12 frames run later
	// bring it to 602, or 10.03 s, just past it.
	Frames(59 * 10);
	EXPECT_FALSE(wave.m_pBrain->IsStateDead()) << "9.83 s on the ledge";
	EXPECT_GT(wave.m_pBrain->GetInvalidPosTime(), 9.8f);
	Frames(12);
	EXPECT_TRUE(wave.m_pBrain->IsStateDead());
	EXPECT_EQ(wave.m_pBrain->GetDeathType(), oSEntityCpntEnemyDeathType::Normal);
	EXPECT_FALSE(plain.m_pBrain->IsStateDead()) << "only wave enemies die of it";
	EXPECT_FALSE(plain.On("OffMesh")) << "the ledge is on the mesh";
	EXPECT_TRUE(walled.On("OffMesh")) << "by the wall, past the mesh's eroded edge";
	// The nav queries are cached over half a second while nothing moves.
	unsigned const before = plain.m_pBrain->GetNavQueryCount();
	// One second covers two half-second periods. The bound of 3 leaves room for one more query
	// when the count starts shortly before a cached answer runs out.
	Frames(60);
	EXPECT_LE(plain.m_pBrain->GetNavQueryCount() - before, 3u) << "at most one on-mesh test per half second";
}

TEST_F(K7EnemyNavSafety, DelayedChecksKillOnlyOnInvalidGround)
{
	struct oSRow
	{
		char const* m_szReason;
		bool m_bBump; // else an ice block ends
		bool m_bLedge;
		// Chosen to bracket the delay. For the ice, 26 frames after the one that leaves Iced are
		// 0.43 s, and 6 more make 0.53 s, around the 0.5 s check. For the bump, 595 frames and
		// then 601 lie on either side of 10 s.
		unsigned m_uAliveFrames; // frames after which it still lives
		bool m_bDiesAfter;       // ...and dies within 6 more
	};
	oSRow const rows[] = {
		{"the ice melts on the floor", false, false, 40, false},
		{"the ice melts on the ledge: dead after 0.5 s", false, true, 27, true},
		{"a bump ends on the floor", true, false, 610, false},
		{"a bump ends on the ledge: dead after 10 s", true, true, 596, true},
	};
	Hero(false, oCVec3(2.f, 0.f, 0.f));
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szReason);
		oSNavEnemy e = Enemy(oCVec3(6.f, 0.f, 1.f));
		Frames(2);
		// The enemy does not belong to a wave, so the death of stranded wave enemies plays no
		// part: on the ledge, only the timed check can kill it.
		if (row.m_bLedge)
			Place(*e.m_pEntity, c_v3Ledge);
		if (row.m_bBump)
			e.m_pBrain->OnBumpOrMagnetisedEnd();
		else
		{
			// Iced is entered with no ice time given, so the next frame already ends it. Leaving
			// the state is what arms the short check.
			e.m_pBrain->SetStateAsIced();
			ASSERT_TRUE(e.m_pBrain->IsStateIced());
			Frame(); // no ice time: it leaves at once
			ASSERT_FALSE(e.m_pBrain->IsStateIced());
		}
		EXPECT_TRUE(e.m_pBrain->IsTimedCheckArmed());
		Frames(row.m_uAliveFrames - 1);
		EXPECT_FALSE(e.m_pBrain->IsStateDead());
		Frames(6);
		EXPECT_EQ(e.m_pBrain->IsStateDead(), row.m_bDiesAfter);
		// For the rows that die, the check must also have been disarmed by its one run. For the
		// floor rows this condition is false anyway and asks nothing.
		EXPECT_FALSE(e.m_pBrain->IsTimedCheckArmed() && row.m_bDiesAfter);
		e.m_pEntity->Despawn(false);
		Frame();
	}
}

TEST_F(K7EnemyNavSafety, LastValidPositionMovesOnlyWhileRoamingOrFighting)
{
	Hero(false, oCVec3(2.f, 0.f, 0.f));
	oSNavEnemy e = Enemy(oCVec3(6.f, 0.f, 1.f));
	Frames(3);
	Place(*e.m_pEntity, oCVec3(7.f, 0.f, 1.f));
	Frames(3);
	EXPECT_LT(XZ(e.m_pBrain->GetLastValidPos(), oCVec3(7.f, 0.f, 1.f)), 1e-3f) << "Base: on the path's first point";
	e.m_pBrain->SetStateAsStunned();
	// A stun of 30 s, far longer than the frames that follow, keeps the enemy in Stunned while it
	// is moved.
	e.m_pBrain->UpdateStun(30.f);
	Place(*e.m_pEntity, oCVec3(9.f, 0.f, 1.f));
	Frames(3);
	ASSERT_TRUE(e.m_pBrain->IsStateStunned());
	EXPECT_LT(XZ(e.m_pBrain->GetLastValidPos(), oCVec3(7.f, 0.f, 1.f)), 1e-3f) << "Stun keeps it";
	// The enemy is not moved again here. The stored position goes from 7 to 9 on x just because
	// the new state lets it follow.
	e.m_pBrain->SetStateAsAggro();
	Frames(3);
	EXPECT_LT(XZ(e.m_pBrain->GetLastValidPos(), oCVec3(9.f, 0.f, 1.f)), 1e-3f) << "Aggro moves it";
}

TEST_F(K7EnemyNavSafety, SleepFarFromTheHeroes)
{
	// A row is a state and whether it may give way to sleep. States that must first run their
	// course, such as a flight, a throw or a stun, hold the enemy awake however far the heroes
	// are.
	struct oSRow
	{
		char const* m_szReason;
		char const* m_szState; // the state asked before the heroes leave
		bool m_bSleeps;
	};
	oSRow const rows[] = {
		{"in Base", "Base", true},
		{"in combat: it leaves the combat list", "TargetFound", true},
		{"iced", "Iced", true},
		{"flying", "Flying", false},
		{"thrown", "Throwed", false},
		{"hit", "Hitted", false},
		{"stunned", "Stun", false},
		{"dead", "Dead", false},
	};
	oCEntity* brannic = Hero(false, oCVec3(2.f, 0.f, 0.f));
	oCEntity* gorvald = Hero(true, oCVec3(3.f, 0.f, 0.f));
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szReason);
		Place(*brannic, oCVec3(2.f, 0.f, 0.f));
		Place(*gorvald, oCVec3(3.f, 0.f, 0.f));
		// A flight of 100 s with no climb keeps the enemy in Flying, at its height, for the whole
		// row.
		oSNavEnemy e = Enemy(oCVec3(6.f, 0.f, 1.f), false, [](oCK7EntityCpntCrazyEnemyControllerSettings& s) {
			s.m_oFlyDuration.GrabDefaultValue().SetValue(100.f);
			s.m_oFlyUpSpeed.GrabDefaultValue().SetValue(0.f);
		});
		Frames(2);
		ASSERT_TRUE(e.m_pBrain->IsStateBase());
		std::string const state = row.m_szState;
		if (state == "TargetFound")
			e.m_pBrain->SetStateAsTargetFound();
		else if (state == "Iced")
		{
			oCK7Damage ice;
			// Given enough ice to outlast the frames before the sleep check, so the zero ice time
			// read later comes from falling asleep and not from the ice running out.
			ice.m_fExtraValue1 = 30.f;
			oCEntityHitData hit;
			e.m_pBrain->ApplyIce(hit, ice);
			e.m_pBrain->SetStateAsIced();
		}
		else if (state == "Flying")
			e.m_pBrain->SetStateAsFlying();
		else if (state == "Throwed")
			e.m_pBrain->SetStateAsThrowed(oCVec3(0.f, 0.f, 0.f), false, nullptr);
		else if (state == "Hitted")
			e.m_pBrain->SetStateAsHitted();
		else if (state == "Stun")
		{
			// The gauge is filled before the state is entered, so Stunned has time to run from its
			// first update.
			e.m_pBrain->UpdateStun(30.f);
			e.m_pBrain->SetStateAsStunned();
		}
		else if (state == "Dead")
			e.m_pBrain->SetStateAsDead(oSEntityCpntEnemyDeathType::Normal);
		bool const combat = state == "TargetFound";
		if (combat)
		{
			ASSERT_EQ(m_oScene.GetCombatEnemyCount(), 1u);
		}
		// 41 m away on x from both.
		Place(*brannic, oCVec3(-35.f, 0.f, 1.f));
		// The enemy is at x 6 and z 1, so -35 and 47 are each 41 m away, just over the 40 m limit.
		// Both heroes have to leave, since one within range keeps it awake.
		Place(*gorvald, oCVec3(47.f, 0.f, 1.f));
		Frames(2);
		EXPECT_EQ(e.m_pBrain->IsStateEntitySleep(), row.m_bSleeps);
		if (!row.m_bSleeps)
		{
			e.m_pEntity->Despawn(false);
			Frame();
			continue;
		}
		EXPECT_TRUE(e.On("EntitySleep"));
		EXPECT_EQ(e.m_pBrain->GetIceTime(), 0.f);
		if (combat)
		{
			EXPECT_EQ(m_oScene.GetCombatEnemyCount(), 0u) << "the combat list left";
		}
		// (The timed check armed by the melted ice still runs its one test.)
		Frames(40);
		unsigned const updates = e.m_pBrain->GetStateUpdateCount(), queries = e.m_pBrain->GetNavQueryCount();
		Frames(30);
		EXPECT_EQ(e.m_pBrain->GetStateUpdateCount(), updates) << "asleep: no state update";
		EXPECT_EQ(e.m_pBrain->GetNavQueryCount(), queries) << "asleep: no nav query";
		// Hero 2 comes within 40 (39 away): it wakes in Base, its first
		// frame again, and stays up through that frame's update.
		Place(*gorvald, oCVec3(45.f, 0.f, 1.f));
		// Hero 1 is still 41 m away, so one hero within range is enough to wake the enemy, and a
		// single frame has to do it.
		Frame();
		EXPECT_TRUE(e.m_pBrain->IsStateBase());
		EXPECT_FALSE(e.On("EntitySleep"));
		EXPECT_GT(e.m_pBrain->GetStateUpdateCount(), updates) << "the waking frame runs its update";
		// Gone again: it sleeps at the next frame.
		Place(*gorvald, oCVec3(47.f, 0.f, 1.f));
		Frame();
		EXPECT_TRUE(e.m_pBrain->IsStateEntitySleep());
		e.m_pEntity->Despawn(false);
		Frame();
	}
}

TEST_F(K7EnemyNavSafety, ForcedSleepLurkAndWaveEnemies)
{
	Hero(false, oCVec3(2.f, 0.f, 0.f));
	oSNavEnemy e = Enemy(oCVec3(6.f, 0.f, 1.f));
	oSNavEnemy wave = Enemy(oCVec3(7.f, 0.f, 1.f), true);
	Frames(2);
	ASSERT_TRUE(e.m_pBrain->IsStateBase());
	// The hero is 4 m from one enemy and 5 m from the other, so distance gives neither a reason to
	// sleep. What follows comes from the scene's switches alone.
	m_oScene.SetForceEnemiesToSleep(true);
	Frames(2);
	EXPECT_TRUE(e.m_pBrain->IsStateEntitySleep()) << "forced";
	EXPECT_TRUE(wave.m_pBrain->IsStateBase()) << "wave enemies never sleep";
	m_oScene.SetForceEnemiesToSleep(false);
	Frames(2);
	EXPECT_TRUE(e.m_pBrain->IsStateBase());
	// A separate switch from the forced sleep, which is turned off first and has already let the
	// enemy wake. Setting it back to 0 must wake the enemy again.
	m_oScene.SetLurk(1);
	Frames(2);
	EXPECT_TRUE(e.m_pBrain->IsStateEntitySleep()) << "a lurk spot is on";
	m_oScene.SetLurk(0);
	Frames(2);
	EXPECT_TRUE(e.m_pBrain->IsStateBase());
}

TEST_F(K7EnemyNavSafety, CinematicHooks)
{
	Hero(false, oCVec3(2.f, 0.f, 0.f));
	oSNavEnemy e = Enemy(oCVec3(6.f, 0.f, 1.f));
	Frames(2);
	oIK7CinematicCharacter* character = oIK7CinematicCharacter::GrabCinematicCharacterFromEntity(e.m_pEntity, nullptr, nullptr);
	// The controller is converted to the interface before the comparison, because an interface
	// base may sit at another address than the whole object.
	ASSERT_EQ(character, static_cast<oIK7CinematicCharacter*>(e.m_pBrain));
	EXPECT_EQ(character->_CinematicCharacterGrabEntity(), e.m_pEntity);
	EXPECT_TRUE(character->_CinematicMoveToIsAtDestination()) << "no cinematic steering";
	EXPECT_EQ(character->_CinematicPlayAnimGetStateComponent(), e.Cpnt("CinematicPlayAnim"));
	// Counts activations of the state's component. The state alone could not show a restart, since
	// it is the same before and after one.
	unsigned starts = 0;
	struct oSCount
	{
		unsigned* m_pCount;
		void On(oIEntityCpnt&) { ++*m_pCount; }
	} count{&starts};
	e.Cpnt("CinematicPlayAnim")->m_oActivatedSignal.Add(&count, &oSCount::On);
	// The forwarding entry of a block reaches the controller.
	oCK7DriverBloc block;
	character->CinematicPlayAnimStart(&block, false);
	EXPECT_TRUE(e.m_pBrain->IsStateCinematicPlayAnim());
	EXPECT_TRUE(e.m_pBrain->CinematicPlayAnimIsCurrentlyInThisState());
	EXPECT_EQ(starts, 1u);
	// The enemy is already in this state, so an ordinary change might do nothing. The second
	// activation shows that the component went off and on again.
	character->_CinematicCharacterChangeStateToPlayAnimStateForceRestart();
	EXPECT_EQ(starts, 2u) << "force restarts the state";
	// Disconnected while the counter is still alive: the component belongs to the world and is
	// used again below.
	e.Cpnt("CinematicPlayAnim")->m_oActivatedSignal.Remove(&count, &oSCount::On);
	// The standard state: Base while never hostile, TargetFound once hostile.
	character->ForceStopCurrentCinematicStateAndQuitToStandardState();
	EXPECT_TRUE(e.m_pBrain->IsStateBase());
	// Being hit is what makes the enemy hostile. The cinematic state is then entered once more, so
	// that leaving it can show the other standard state.
	e.m_pBrain->SetStateAsHitted();
	character->_CinematicPlayAnimLaunchState(false);
	character->ForceStopCurrentCinematicStateAndQuitToStandardState();
	EXPECT_TRUE(e.m_pBrain->IsStateTargetFound());
	character->_CinematicMoveToLaunchState(false);
	EXPECT_TRUE(e.m_pBrain->CinematicMoveToIsCurrentlyInThisState());
}

// A body that probes the ground and falls longer than a second goes absent;
// an inert one never counts as falling. A sleeper sunk into the floor is
// put back on it as it wakes.
TEST_F(K7EnemyNavSafety, FallsAndWakingOnTheGround)
{
	oCEntity* brannic = Hero(false, oCVec3(2.f, 0.f, 0.f));
	// Both bodies hang 40 m up. This one is given a mode that probes the ground, so it can count
	// as falling; the inert one beside it is the control.
	oSNavEnemy falling = Enemy(oCVec3(6.f, 40.f, 1.f), false, {}, oSK7PhysicMode::SimpleRaycast);
	oSNavEnemy inert = Enemy(oCVec3(8.f, 40.f, 1.f));
	oSNavEnemy sleeper = Enemy(oCVec3(10.f, 0.f, 1.f));
	Frames(50);
	EXPECT_FALSE(falling.m_pBrain->IsStateAbsence()) << "0.83 s in the air";
	// 70 frames in all are 1.17 s, past the one second allowed, where the first 50 were still
	// inside it.
	Frames(20);
	EXPECT_TRUE(falling.m_pBrain->IsStateAbsence());
	EXPECT_GT(falling.m_pBrain->GetAbsence(), 1.5f);
	EXPECT_TRUE(inert.m_pBrain->IsStateBase());
	Place(*brannic, oCVec3(60.f, 0.f, 1.f));
	Frames(2);
	ASSERT_TRUE(sleeper.m_pBrain->IsStateEntitySleep());
	// Sunk by half a metre while asleep, when no update runs that could lift it. The correction
	// has to come from the waking itself, which the hero causes by coming within 2 m.
	Place(*sleeper.m_pEntity, oCVec3(10.f, -0.5f, 1.f));
	Place(*brannic, oCVec3(12.f, 0.f, 1.f));
	Frame();
	EXPECT_TRUE(sleeper.m_pBrain->IsStateBase());
	EXPECT_NEAR(sleeper.m_pEntity->GetPosition().m_fY, 0.f, 1e-3f) << "on the floor again";
}
