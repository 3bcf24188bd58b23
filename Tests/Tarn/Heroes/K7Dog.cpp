// The dog companion: its states, orders, searches and cinematic moves on
// the fixture of K7DogFixture.h.
#include "Heroes/K7DogFixture.h"

#include <cmath>

namespace
{
	typedef oCK7EntityCpntPipkinController oTDog;
	typedef oCK7EntityCpntPipkinControllerSettings oTDogSet;
	// States are named by pointers to the dog's member functions, so the tables below can hold
	// them as data and hand them to ChangeState, IsCurrentState and RunUntil.
	typedef oTDog::oTState oTDogState;

	float Distance(oCVec3 const& a, oCVec3 const& b)
	{
		oCVec3 const d = a - b;
		return std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ);
	}
} // namespace

TEST_F(K7Dog, StartsFollowingRegisteredWithEveryPickerResolved)
{
	oTDog& dog = SpawnDog(oCVec3(2.f, 0.f, 0.f));
	EXPECT_EQ(m_oScene.GetPipkinController(), &dog);
	EXPECT_STREQ(dog.GetStateName(), "_AIStateFollow");
	// The name tables are indexed like the settings' pickers, so they must keep the same order; a
	// failure then names the picker that did not resolve.
	for (unsigned i = 0; i < oTDogSet::c_uStateCount; ++i)
		EXPECT_NE(dog.GetStateCpnt(i), nullptr) << c_aszStates[i];
	for (unsigned i = 0; i < oTDogSet::c_uSteeringCount; ++i)
		EXPECT_NE(dog.GetSteering(i), nullptr) << c_aszSteerings[i];
	for (unsigned i = 0; i < oTDogSet::c_uDetectorCount; ++i)
		EXPECT_NE(dog.GetDetector(i), nullptr) << c_aszDetectors[i];
	EXPECT_TRUE(StateCpnt(oTDogSet::Follow)->IsActivated());
	EXPECT_EQ(dog.GetGorvald(), &Gorvald());
	// Deactivation has to undo what the spawn set up: the scene forgets the dog and the follow
	// state is left without another being entered, hence the empty state name.
	oIEntityCpnt::SafeDeactivate(&dog);
	EXPECT_EQ(m_oScene.GetPipkinController(), nullptr);
	EXPECT_FALSE(StateCpnt(oTDogSet::Follow)->IsActivated()) << "the state left";
	EXPECT_STREQ(dog.GetStateName(), "");
}

// The destination one unit from Gorvald on the dog's side; the post-update
// values toward him and along his axis.
TEST_F(K7Dog, FollowPublishesAPlaceOneUnitFromGorvald)
{
	struct oSRow
	{
		oCVec3 m_v3Dog;
		// Expected with Gorvald at the origin: the dog at (3, 0, 4) is 5 units away, so the unit
		// direction is (3/5, 0, 4/5). At (-0.5, 0, 0) the direction is (-1, 0, 0) and the place
		// lies farther out than the dog itself. At zero distance there is nothing to normalize.
		oCVec3 m_v3Expected;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(3.f, 0.f, 4.f), oCVec3(0.6f, 0.f, 0.8f), "on the dog's side"},
		{oCVec3(-0.5f, 0.f, 0.f), oCVec3(-1.f, 0.f, 0.f), "nearer than one unit: pushed out"},
		{oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f), "on Gorvald: no direction, his own place"},
	};
	oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f));
	oCVec3 toGorvald, axis;
	// The returned lambda copies the pointer, not the vector, so each signal writes straight into
	// toGorvald or axis, which must outlive the registration.
	auto keep = [](oCVec3* out) { return [out](oCEntityValueUnion const& v) { *out = v.GetVec3(); }; };
	auto toCall = keep(&toGorvald), axisCall = keep(&axis);
	// The signals take an object and one of its member functions, so this struct wraps the lambda
	// to make it fit.
	struct oSSink
	{
		std::function<void(oCEntityValueUnion const&)> m_fn;
		void On(oCEntityValueUnion const& v) { m_fn(v); }
	} a{toCall}, b{axisCall};
	dog.GrabValueSignal(oTDog::c_iToGorvaldSignalId)->Add(&a, &oSSink::On);
	dog.GrabValueSignal(oTDog::c_iGorvaldAxisSignalId)->Add(&b, &oSSink::On);
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		Place(*m_pDogEntity, row.m_v3Dog);
		// Destination and both signals are refreshed by the frame, so the dog is placed first and
		// the values are read only afterwards.
		Frame();
		EXPECT_LT(Distance(dog.GetDestination(), row.m_v3Expected), 1e-4f);
		// The published vector runs from the dog to Gorvald and is not normalized: for the dog at
		// (3, 0, 4) it is (-3, 0, -4).
		EXPECT_LT(Distance(toGorvald, oCVec3(0.f, 0.f, 0.f) - row.m_v3Dog), 1e-4f);
		// The axis depends on Gorvald alone, so it stays the same in the three rows while the dog
		// moves.
		EXPECT_LT(Distance(axis, oCVec3(0.f, 0.f, 1.f)), 1e-4f);
	}
	// The sinks live on this function's stack and the dog is still there, so they are taken off
	// before they go out of scope.
	dog.GrabValueSignal(oTDog::c_iToGorvaldSignalId)->Remove(&a, &oSSink::On);
	dog.GrabValueSignal(oTDog::c_iGorvaldAxisSignalId)->Remove(&b, &oSSink::On);
}

// Standing still, the dog pulses the idle wait and then wanders; kept still
// by a cinematic it does neither, yet still teleports back to Gorvald.
TEST_F(K7Dog, StayStillKeepsTheDestinationAndTheTeleportOnly)
{
	struct oSRow
	{
		bool m_bStill;
		char const* m_szWhy;
	} const rows[] = {{false, "free: waits, then wanders"}, {true, "kept still: neither"}};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Each row gets its own dog, destroyed at the end of the row, so no idle time or
		// stay-still flag carries over.
		oTDog& dog = SpawnDog(oCVec3(2.f, 0.f, 0.f));
		dog.SetStayStill(row.m_bStill);
		bool pulsed = false;
		float t = 0.f;
		// The limit of 16 s is what ends the kept-still row, where the wander never comes. The
		// time is added up here, a sixtieth of a second per frame, and not read from the scene.
		for (; t < 16.f && !dog.IsCurrentState(&oTDog::_AIStateWander); t += 1.f / 60.f)
		{
			Frame();
			// The idle wait is a pulse that may be gone by the next frame, so it is sampled after
			// each frame and remembered once seen.
			pulsed = pulsed || dog.GetIdleWait();
		}
		EXPECT_EQ(pulsed, !row.m_bStill) << "the idle wait";
		EXPECT_EQ(dog.IsCurrentState(&oTDog::_AIStateWander), !row.m_bStill) << "after " << t << " s";
		if (!row.m_bStill)
		{
			// The free dog may not wander sooner than the least idle time of a default settings
			// object, which this row leaves unchanged.
			EXPECT_GE(t, oTDogSet().m_fMinTimeIdleWanderLaunch);
		}
		// The free dog is wandering by now and the still one is following; both have to be
		// following for the teleport to be compared.
		dog.ChangeState(&oTDog::_AIStateFollow, m_oScene.GetTime());
		// Farther than the teleport distance (off the mesh, so its follow
		// steering finds no path once it has searched): next to Gorvald.
		Place(*m_pDogEntity, oCVec3(-38.f, 0.f, 18.f));
		Frame();
		// With Gorvald at the origin, (-38, 0, 18) is the root of 1444 + 324 away, about 42.05, so
		// the dog is still beyond 40 if the first frame did not teleport it.
		EXPECT_GT(Distance(m_pDogEntity->GetPosition(), Gorvald().GetPosition()), 40.f) << "the last frame's path still held";
		Frame();
		EXPECT_LT(Distance(m_pDogEntity->GetPosition(), dog.GetDestination()), 1e-3f) << "teleported";
		// The follow place is one unit from Gorvald; the extra hundredth covers the distance
		// allowed between the dog and its destination.
		EXPECT_LT(Distance(m_pDogEntity->GetPosition(), Gorvald().GetPosition()), 1.01f);
		m_pDogEntity->DestroyEntity();
		Frame();
	}
}

TEST_F(K7Dog, WanderPointsLieWithinTheRadiiWhenDrawn)
{
	struct oSRow
	{
		oCVec3 m_v3Dog;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(0.f, 0.f, 0.f), "on Gorvald: pushed out to the least radius"},
		{oCVec3(1.f, 0.f, 0.5f), "beside him"},
		{oCVec3(12.f, 0.f, -3.f), "far away: pulled in to the largest radius"},
	};
	oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f));
	oTDogSet const& s = dog.DogSettings();
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// The point is drawn anew at each entry, so one pass would prove little; 40 draws are
		// tried from each place.
		for (int draw = 0; draw < 40; ++draw)
		{
			Place(*m_pDogEntity, row.m_v3Dog);
			// The facing turns by one radian per draw, a little over six turns in 40 draws, so the
			// radii are checked for headings all around and not just for one.
			Face(*m_pDogEntity, oCVec3(std::sin(float(draw)), 0.f, std::cos(float(draw))));
			// From the second draw on the dog is already wandering, so the last argument forces
			// the state to be entered again; without a new entry the old point would be measured
			// again.
			dog.ChangeState(&oTDog::_AIStateWander, m_oScene.GetTime(), true);
			// No frame runs between the entry and this reading: entering the state is what sets
			// the destination, before the dog can move.
			float const r = Distance(dog.GetDestination(), Gorvald().GetPosition());
			EXPECT_GE(r, s.m_fWanderMinRadius - 1e-4f) << "draw " << draw;
			EXPECT_LE(r, s.m_fWanderMaxRadius + 1e-4f) << "draw " << draw;
		}
	}
	EXPECT_TRUE(StateCpnt(oTDogSet::Wander)->IsActivated());
	EXPECT_GE(dog.GetWanderDuration(), s.m_fMinWanderTime);
	EXPECT_LE(dog.GetWanderDuration(), s.m_fMaxWanderTime);
	// A step of 0.6 is just past the limit of 0.5, and a single frame must be enough to end the
	// wander.
	Place(Gorvald(), oCVec3(0.6f, 0.f, 0.f));
	Frame();
	EXPECT_TRUE(dog.IsCurrentState(&oTDog::_AIStateFollow)) << "Gorvald moved more than 0.5";
}

// No enemy to reach, or none a chase would keep (dead, asleep, flying): a
// bark while following or wandering, none otherwise; the order is not paid
// for (false).
TEST_F(K7Dog, AnOrderWithoutReachableEnemyBarks)
{
	struct oSRow
	{
		oTDogState m_pFrom;
		// Run before the frame, so that the enemy is part of the scene by the time the order is
		// given.
		std::function<void(K7Dog&)> m_fnEnemy;
		bool m_bBarks;
		char const* m_szWhy;
		// Run after the frame and directly before the order. It defaults to an empty function,
		// which the loop tests for, so most rows leave it out.
		std::function<void(oCK7EntityCpntCrazyEnemyController&)> m_fnAtOrder = {};
	};
	// Filled through the rows' reference captures. It stays null in rows that do not change their
	// enemy at the order, and the cleanup relies on that.
	oCK7EntityCpntCrazyEnemyController* spawned = nullptr;
	oSRow const rows[] = {
		{&oTDog::_AIStateFollow, [](K7Dog&) {}, true, "following, no enemy"},
		{&oTDog::_AIStateWander, [](K7Dog&) {}, true, "wandering, no enemy"},
		{&oTDog::_AIStateFollow, [](K7Dog& t) { t.SpawnEnemy(oCVec3(11.f, 0.f, -17.f)); }, true, "an enemy on the island no path reaches"},
		{&oTDog::_AIStateFollow, [](K7Dog& t) { t.SpawnEnemy(oCVec3(0.f, 0.f, 4.f)).SetIsChased(true); }, true, "the only enemy chased already"},
		// Set at the order: the enemy's own update would wake one beside the heroes.
		{&oTDog::_AIStateFollow, [&](K7Dog& t) { spawned = &t.SpawnEnemy(oCVec3(0.f, 0.f, 4.f)); }, true, "the only enemy asleep",
			[](oCK7EntityCpntCrazyEnemyController& e) { e.SetStateAsEntitySleep(); }},
		{&oTDog::_AIStateWander, [&](K7Dog& t) { spawned = &t.SpawnEnemy(oCVec3(0.f, 0.f, 4.f)); }, true, "the only enemy dead",
			[](oCK7EntityCpntCrazyEnemyController& e) { e.SetStateAsDead(oSEntityCpntEnemyDeathType::Normal); }},
		{&oTDog::_AIStateFollow, [&](K7Dog& t) { spawned = &t.SpawnEnemy(oCVec3(0.f, 0.f, 4.f)); }, true, "the only enemy flying",
			[](oCK7EntityCpntCrazyEnemyController& e) { e.SetStateAsFlying(); }},
		{&oTDog::_AIStateDisabled, [](K7Dog&) {}, false, "disabled: no bark"},
		{&oTDog::_AIStateCollect, [](K7Dog&) {}, false, "fetching: no bark"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f));
		row.m_fnEnemy(*this);
		Frame();
		// Done after the frame, so the dog gives the order from exactly this state and has had no
		// update in which to leave it.
		dog.ChangeState(row.m_pFrom, m_oScene.GetTime());
		if (row.m_fnAtOrder)
			row.m_fnAtOrder(*spawned);
		EXPECT_FALSE(dog.ExecuteOrder());
		EXPECT_EQ(dog.IsCurrentState(&oTDog::_AIStateBark), row.m_bBarks);
		// The state and its component go together: a row that does not bark must not leave the
		// bark component running either.
		EXPECT_EQ(StateCpnt(oTDogSet::Bark)->IsActivated(), row.m_bBarks);
		EXPECT_EQ(dog.GetTargetEnemy(), nullptr);
		if (row.m_bBarks)
		{
			// The bark state lasts as long as its component is active; switching the component off
			// stands for the end of the bark, and the next update leaves the state.
			oIEntityCpnt::SafeDeactivate(StateCpnt(oTDogSet::Bark)); // the bark plays out
			Frame();
			EXPECT_TRUE(dog.IsCurrentState(&oTDog::_AIStateFollow)) << "back to following";
		}
		m_pDogEntity->DestroyEntity();
		if (spawned) // woken by the next rows' frames, it would be found
			spawned->GrabEntity().DestroyEntity();
		// Cleared so that a following row without its own enemy does not destroy this one a second
		// time.
		spawned = nullptr;
		Frame();
	}
}

// The enemy that faces most nearly as Gorvald is picked; an order while
// chasing restarts on another, never the one chased.
TEST_F(K7Dog, OrdersPickTheEnemyFacingAsGorvaldNeverOneChased)
{
	oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f));
	// Gorvald looks along +Z. This enemy looks the opposite way, a cosine of -1, while the other
	// one's (0.3, 0, 1) gives 1 / sqrt(1.09), about 0.96. Both stand sqrt(20) from the origin, so
	// their distance from Gorvald cannot decide the pick.
	oCK7EntityCpntCrazyEnemyController& away = SpawnEnemy(oCVec3(-2.f, 0.f, 4.f), oCVec3(0.f, 0.f, -1.f));
	oCK7EntityCpntCrazyEnemyController& along = SpawnEnemy(oCVec3(2.f, 0.f, 4.f), oCVec3(0.3f, 0.f, 1.f));
	Frame();
	ASSERT_TRUE(dog.ExecuteOrder());
	EXPECT_EQ(dog.GetTargetEnemy(), &along) << "the one facing Gorvald's way";
	EXPECT_TRUE(along.IsChased());
	EXPECT_TRUE(StateCpnt(oTDogSet::MoveToAttack)->IsActivated());
	// The chase goes on while the path holds.
	for (int i = 0; i < 10; ++i)
		Frame();
	ASSERT_TRUE(dog.IsCurrentState(&oTDog::_AIStateMoveToAttack));
	// The offset is a vector in the enemy's own frame, so its distance from zero is how far from
	// the enemy the dog aims to stand.
	float const back = Distance(dog.GetAttackOffset(), oCVec3(0.f, 0.f, 0.f));
	EXPECT_NEAR(back, oTDog::c_fAttackOffset, 1e-5f);
	EXPECT_LE(dog.GetAttackOffset().m_fZ, 1e-6f) << "behind the enemy in its frame";

	// On facing alone the first enemy would win again, 0.96 against -1, so the pick has to leave
	// out the current target. The third order swaps back for the same reason, the first enemy
	// having been let go by then.
	ASSERT_TRUE(dog.ExecuteOrder());
	EXPECT_EQ(dog.GetTargetEnemy(), &away) << "restarted on the one not chased";
	EXPECT_FALSE(along.IsChased()) << "the first let go";
	EXPECT_TRUE(away.IsChased());
	EXPECT_TRUE(StateCpnt(oTDogSet::MoveToAttack)->IsActivated());
	ASSERT_TRUE(dog.ExecuteOrder());
	EXPECT_EQ(dog.GetTargetEnemy(), &along);
	EXPECT_FALSE(away.IsChased());
}

TEST_F(K7Dog, AnOrderIsObeyedFromEveryState)
{
	// The chase itself is in the list, entered here by ChangeState and not by an order, so it has
	// no target yet and the enemy must still be free.
	oTDogState const states[] = {&oTDog::_AIStateFollow, &oTDog::_AIStateWander, &oTDog::_AIStateBark, &oTDog::_AIStateFollowTrack,
		&oTDog::_AIStateCollect, &oTDog::_AIStateMoveToAttack, &oTDog::_AIStateAttack, &oTDog::_AIStateDisabled,
		&oTDog::_CinematicStateMoveTo, &oTDog::_CinematicStatePlayAnim};
	oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f));
	oCK7EntityCpntCrazyEnemyController& enemy = SpawnEnemy(oCVec3(0.f, 0.f, 4.f));
	Frame();
	for (oTDogState state : states)
	{
		dog.ChangeState(state, m_oScene.GetTime());
		// Copied before the order changes the state, so the trace keeps naming the state the order
		// came from.
		std::string const from = dog.GetStateName();
		SCOPED_TRACE(from);
		EXPECT_FALSE(enemy.IsChased());
		EXPECT_TRUE(dog.ExecuteOrder());
		EXPECT_TRUE(dog.IsCurrentState(&oTDog::_AIStateMoveToAttack));
		EXPECT_EQ(dog.GetTargetEnemy(), &enemy);
		EXPECT_TRUE(enemy.IsChased());
		// There is a single enemy and a chased one is never picked, so it must be let go here or
		// the next state's order would find nobody and bark.
		dog.ChangeState(&oTDog::_AIStateFollow, m_oScene.GetTime());
		EXPECT_FALSE(enemy.IsChased()) << "following lets it go";
	}
}

// A chased enemy that dies, falls asleep or takes off sends the dog back to
// following and is no longer marked chased; a live one keeps the chase.
TEST_F(K7Dog, AnEnemyThatCannotBeBittenEndsTheChase)
{
	typedef oCK7EntityCpntCrazyEnemyController oCEnemy;
	struct oSRow
	{
		std::function<void(oCEnemy&)> m_fnChange;
		bool m_bEnds;
		char const* m_szWhy;
	} const rows[] = {
		{[](oCEnemy&) {}, false, "alive: the chase goes on"},
		{[](oCEnemy& e) { e.SetStateAsDead(oSEntityCpntEnemyDeathType::Normal); }, true, "dead"},
		{[](oCEnemy& e) { e.SetStateAsEntitySleep(); }, true, "asleep"},
		{[](oCEnemy& e) { e.SetStateAsFlying(); }, true, "flying"},
		{[](oCEnemy& e) { e.GrabEntity().DestroyEntity(); }, true, "destroyed"},
	};
	oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f));
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// One dog serves all rows, but each row needs a new enemy, since the change made to the
		// last one cannot be relied on to wear off.
		oCEnemy& enemy = SpawnEnemy(oCVec3(0.f, 0.f, 4.f));
		Frame();
		ASSERT_TRUE(dog.ExecuteOrder());
		// Two quiet frames first, so that an end of the chase later on can only come from the
		// row's change.
		Frame();
		Frame();
		ASSERT_TRUE(dog.IsCurrentState(&oTDog::_AIStateMoveToAttack));
		// The row is recognized by its text, so that string must stay as it is. Once the entity is
		// destroyed the reference to the enemy is no longer valid, and the flag keeps the code
		// below from reading it.
		bool const destroyed = std::string(row.m_szWhy) == "destroyed";
		row.m_fnChange(enemy);
		Frame(); // a destruction goes at this frame's dispatch, after the dog's update
		Frame();
		EXPECT_EQ(dog.IsCurrentState(&oTDog::_AIStateFollow), row.m_bEnds);
		EXPECT_EQ(dog.GetTargetEnemy() == nullptr, row.m_bEnds);
		if (!destroyed)
		{
			EXPECT_EQ(enemy.IsChased(), !row.m_bEnds);
			// The live enemy is still being chased at this point; following lets it go before its
			// entity is destroyed, so the next row starts without a target.
			dog.ChangeState(&oTDog::_AIStateFollow, m_oScene.GetTime());
			enemy.GrabEntity().DestroyEntity();
			Frame();
		}
	}
}

// At the place behind the enemy with the cool-down over, the dog bites;
// once the bite plays out it takes a new place and waits out the cool-down.
TEST_F(K7Dog, BitesThenTakesANewPlaceBehind)
{
	oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f));
	oCK7EntityCpntCrazyEnemyController& enemy = SpawnEnemy(oCVec3(0.f, 0.f, 4.f));
	Frame();
	ASSERT_TRUE(dog.ExecuteOrder());
	// Put at the destination by hand to spare the run; no earlier bite holds the dog back, so the
	// attack comes within the second allowed.
	Place(*m_pDogEntity, dog.GetDestination());
	ASSERT_TRUE(RunUntil(&oTDog::_AIStateAttack, 1.f));
	EXPECT_TRUE(StateCpnt(oTDogSet::Attack)->IsActivated());
	EXPECT_FALSE(StateCpnt(oTDogSet::MoveToAttack)->IsActivated());
	oCVec3 const before = m_pDogEntity->GetPosition();
	Frame();
	// Both distances are taken to where the enemy is now, so the enemy's own movement during the
	// frame does not count as the dog closing in.
	EXPECT_LT(Distance(m_pDogEntity->GetPosition(), enemy.GrabEntity().GetPosition()),
		Distance(before, enemy.GrabEntity().GetPosition()))
		<< "closing in while the bite plays";
	oCVec3 const face = m_pDogEntity->GetOrientation().ComputeAt();
	// A positive dot product only asks for the enemy to be within 90 degrees of the dog's facing,
	// which leaves room for a turn still under way.
	EXPECT_GT(face.Dot(enemy.GrabEntity().GetPosition() - m_pDogEntity->GetPosition()), 0.f) << "facing the enemy";
	// As with the bark, the end of the component ends the state; the target is kept, unlike on a
	// return to following.
	oIEntityCpnt::SafeDeactivate(StateCpnt(oTDogSet::Attack)); // the bite is over
	Frame();
	EXPECT_TRUE(dog.IsCurrentState(&oTDog::_AIStateMoveToAttack));
	EXPECT_EQ(dog.GetTargetEnemy(), &enemy) << "kept";
	EXPECT_TRUE(enemy.IsChased());
	// At the new place (published by the next update) at once: no bite
	// before the cool-down.
	oCVec3 const first = dog.GetDestination();
	// The new place is published by the update, not by the change of state, so the old destination
	// is saved first and compared after this frame.
	Frame();
	EXPECT_GT(Distance(dog.GetDestination(), first), 0.f) << "a new place drawn";
	Place(*m_pDogEntity, dog.GetDestination());
	// One long step of half a second at the right place: nothing but the cool-down can hold the
	// bite back. The bite must then come within one more second, so what is left of the cool-down
	// here lies between those limits.
	Frame(0.5f);
	EXPECT_TRUE(dog.IsCurrentState(&oTDog::_AIStateMoveToAttack)) << "cooling down";
	EXPECT_TRUE(RunUntil(&oTDog::_AIStateAttack, 1.f)) << "then bites again";
}

// The scene's "PIPKIN_OFF" while disabled and "PIPKIN_ON" while enabled
// change nothing.
TEST_F(K7Dog, DisableAndEnableOnlyFromTheOtherSide)
{
	oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f));
	struct oSRow
	{
		char const* m_szEvent;
		oTDogState m_pFrom;
		oTDogState m_pAfter;
		char const* m_szWhy;
	} const rows[] = {
		{"PIPKIN_OFF", &oTDog::_AIStateFollow, &oTDog::_AIStateDisabled, "following: disabled"},
		{"PIPKIN_OFF", &oTDog::_AIStateDisabled, &oTDog::_AIStateDisabled, "disabled: unchanged"},
		{"PIPKIN_ON", &oTDog::_AIStateDisabled, &oTDog::_AIStateFollow, "disabled: following"},
		{"PIPKIN_ON", &oTDog::_AIStateWander, &oTDog::_AIStateWander, "wandering: unchanged"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		dog.ChangeState(row.m_pFrom, m_oScene.GetTime());
		// The duration is drawn on entering the wander state. The same value after the event shows
		// that the state was not left and entered again, which the state's name alone could not
		// tell.
		float const wander = dog.GetWanderDuration();
		m_oScene._NamedEvent(oCGameNamedEvent(oCTStr<char>(row.m_szEvent)));
		EXPECT_TRUE(dog.IsCurrentState(row.m_pAfter));
		EXPECT_EQ(StateCpnt(oTDogSet::Disabled)->IsActivated(), row.m_pAfter == &oTDog::_AIStateDisabled);
		if (row.m_pFrom == row.m_pAfter && row.m_pFrom == &oTDog::_AIStateWander)
		{
			EXPECT_EQ(dog.GetWanderDuration(), wander) << "not entered again";
		}
		// Gorvald's player (the second pad's) sees the dog panel while the dog is on.
		for (int i = 0; i < 60; ++i)
			Frame();
		dog.ChangeState(row.m_pAfter, m_oScene.GetTime());
		oCUIWindow const* panel = m_oScene.GrabHud().GetPlayer(false).m_pPipkin;
		ASSERT_NE(panel, nullptr);
		// A wandering dog counts as on too: the panel is hidden after the first two rows and shown
		// after the last two.
		EXPECT_EQ(panel->IsVisible(), row.m_pAfter != &oTDog::_AIStateDisabled);
	}
}

// What the badge search lists: timed badges a path reaches, nothing else.
TEST_F(K7Dog, TheBadgeSearchListsTimedReachableBadgesOnly)
{
	struct oSRow
	{
		// The kind handed to SpawnCollectible: 0 is a badge and 4 a coin; the tests further down
		// use 6 for the bone.
		int m_iKind;
		bool m_bTimed;
		oCVec3 m_v3At;
		bool m_bListed;
		char const* m_szWhy;
	} const rows[] = {
		{0, true, oCVec3(2.f, 0.f, 3.f), true, "a badge whose life runs"},
		{0, false, oCVec3(2.f, 0.f, 3.f), false, "a badge that stays"},
		{4, true, oCVec3(2.f, 0.f, 3.f), false, "a coin"},
		{0, true, oCVec3(11.f, 0.f, -17.f), false, "on the island no path reaches"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Spawned before the dog, with a frame between, so the badge can already be found when the
		// dog makes its first search.
		oCEntity* badge = SpawnCollectible(row.m_iKind, row.m_v3At, row.m_bTimed);
		Frame(); // its node placed
		// Despite its name the setting is a period in seconds: 0.25 means a search about every
		// quarter of a second.
		oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f), [](oTDogSet& s) { s.m_fTryCollectFrequency = 0.25f; });
		// Half a second is two search periods, so a row that expects nothing has really been
		// searched before it is judged.
		EXPECT_EQ(RunUntil(&oTDog::_AIStateCollect, 0.5f), row.m_bListed);
		EXPECT_EQ(dog.GetBadges().GetLength(), row.m_bListed ? 1u : 0u);
		m_pDogEntity->DestroyEntity();
		badge->DestroyEntity();
		Frame();
	}
}

// A badge destroyed while listed leaves the list and stops being the
// target; the next is fetched and picked up for the heroes.
TEST_F(K7Dog, ADestroyedBadgeLeavesTheListTheNextIsFetched)
{
	oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f), [](oTDogSet& s) { s.m_fTryCollectFrequency = 0.25f; });
	// From the dog's start at (1, 0, 0) this badge is sqrt(5), about 2.2 units away, and the other
	// sqrt(45), about 6.7, so the order of fetching is clear.
	oCEntity* near = SpawnCollectible(0, oCVec3(2.f, 0.f, 2.f));
	oCEntity* far = SpawnCollectible(0, oCVec3(4.f, 0.f, 6.f));
	ASSERT_TRUE(RunUntil(&oTDog::_AIStateCollect, 1.f));
	ASSERT_EQ(dog.GetBadges().GetLength(), 2u);
	ASSERT_NE(dog.GetCollectTarget(), nullptr);
	EXPECT_EQ(dog.GetCollectTarget()->GetEntity(), near) << "the closest first";
	EXPECT_TRUE(StateCpnt(oTDogSet::Collect)->IsActivated());
	near->DestroyEntity();
	// The destruction is carried out after the dog's update in this frame. The list is shorter at
	// once, but the next target is only chosen by the following update, hence the second frame
	// below.
	Frame();
	ASSERT_EQ(dog.GetBadges().GetLength(), 1u);
	EXPECT_EQ(dog.GetBadges()[0], far);
	Frame();
	ASSERT_NE(dog.GetCollectTarget(), nullptr);
	EXPECT_EQ(dog.GetCollectTarget()->GetEntity(), far) << "the next one";
	EXPECT_LT(Distance(dog.GetDestination(), far->GetPosition()), 1e-4f);
	oCK7EntityCpntCollectible* badge = Find<oCK7EntityCpntCollectible>(*far);
	Place(*m_pDogEntity, far->GetPosition());
	// Standing on the last badge, the dog picks it up, the list runs empty and the state ends by
	// itself.
	ASSERT_TRUE(RunUntil(&oTDog::_AIStateFollow, 0.5f));
	EXPECT_TRUE(badge->IsCollected()) << "picked up for the heroes";
	EXPECT_TRUE(dog.GetBadges().IsEmpty());
	EXPECT_FALSE(StateCpnt(oTDogSet::Collect)->IsActivated());
}

// A dog that makes no progress gives the badge up without picking it up;
// the next search comes no earlier than the search period after it left.
TEST_F(K7Dog, AStuckFetchIsAbandonedTheNextSearchWaits)
{
	oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f), [](oTDogSet& s) {
		// The search period is four times the stuck time, so giving up and searching again cannot
		// be confused.
		s.m_fTryCollectFrequency = 2.f;
		s.m_fMaxStuckTimeConsiderDestinationUnreachable = 0.5f;
	});
	oCK7EntityCpntCollectible* badge = Find<oCK7EntityCpntCollectible>(*SpawnCollectible(0, oCVec3(3.f, 0.f, 3.f)));
	ASSERT_TRUE(RunUntil(&oTDog::_AIStateCollect, 3.f));
	float const entered = m_oScene.GetTime().m_fCurrent;
	ASSERT_TRUE(RunUntil(&oTDog::_AIStateFollow, 2.f));
	float const left = m_oScene.GetTime().m_fCurrent;
	// The tolerance allows for the frames in which the state is entered, the lack of progress
	// noticed and the state left.
	EXPECT_NEAR(left - entered, 0.5f, 0.1f) << "given up after the stuck time";
	EXPECT_FALSE(badge->IsCollected());
	// Leaving the fetch restarts the search clock. Counted from the search that found the badge,
	// about 0.5 s earlier, the next one would come some 1.5 s after leaving and fail the last
	// check.
	EXPECT_FLOAT_EQ(dog.GetLastBadgeSearchTime(), left);
	ASSERT_TRUE(RunUntil(&oTDog::_AIStateCollect, 3.f));
	EXPECT_GE(m_oScene.GetTime().m_fCurrent - left, 2.f - 1e-3f);
}

// A bone near Gorvald starts the track, out of combat with the stone at
// hand; the dog circles the bone and follows again when it goes.
TEST_F(K7Dog, ABoneNearGorvaldIsTrackedAroundItsCircle)
{
	struct oSRow
	{
		// Lengths from the origin: (2, 0, 2) is about 2.83 and tracked; (3, 0, 3) is about 4.24
		// and is not, though 3 on one axis would be. The range is therefore measured along the
		// straight line and not axis by axis.
		oCVec3 m_v3Bone;
		std::function<void(oCK7GameScene&)> m_fnScene;
		bool m_bTracks;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(2.f, 0.f, 2.f), [](oCK7GameScene&) {}, true, "within the bone's range of Gorvald"},
		{oCVec3(4.5f, 0.f, 0.f), [](oCK7GameScene&) {}, false, "beyond it on one axis"},
		{oCVec3(3.f, 0.f, 3.f), [](oCK7GameScene&) {}, false, "within it on each axis, beyond it in length"},
		{oCVec3(2.f, 0.f, 2.f), [](oCK7GameScene& s) { s.PlayerMadeCombatAction(5.f); }, false, "a player in combat"},
		{oCVec3(2.f, 0.f, 2.f), [](oCK7GameScene& s) { s.SetDolmarAvailable(false, true); }, false, "the stone not available"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// The last row switches the stone off and the scene is shared, so each row starts by
		// making it available again.
		m_oScene.SetDolmarAvailable(true, true);
		row.m_fnScene(m_oScene);
		oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f));
		oCEntity* bone = SpawnCollectible(6, row.m_v3Bone);
		Frame();
		Frame();
		EXPECT_EQ(dog.IsCurrentState(&oTDog::_AIStateFollowTrack), row.m_bTracks);
		if (row.m_bTracks)
		{
			EXPECT_EQ(dog.GetTrackedObject(), Find<oCK7EntityCpntCollectible>(*bone));
			// The dog does not head for the bone itself but for a point two units from it.
			EXPECT_NEAR(Distance(dog.GetDestination(), bone->GetPosition()), 2.f, 1e-4f) << "on the bone's circle";
			EXPECT_TRUE(StateCpnt(oTDogSet::FollowTrack)->IsActivated());
			// The buffer of the searches keeps its block from frame to frame.
			oCGlobalPositioningNode const* const* block = dog.GetDetectedBuffer().GetData();
			for (int i = 0; i < 5; ++i)
				Frame();
			EXPECT_EQ(dog.GetDetectedBuffer().GetData(), block);
			bone->DestroyEntity();
			// The first frame carries out the destruction after the dog's update; in the second
			// the dog finds the bone gone and follows.
			Frame();
			Frame();
			EXPECT_TRUE(dog.IsCurrentState(&oTDog::_AIStateFollow)) << "the bone gone";
			EXPECT_EQ(dog.GetTrackedObject(), nullptr);
		}
		else
			bone->DestroyEntity();
		m_pDogEntity->DestroyEntity();
		Frame();
		m_oScene.PlayerMadeCombatAction(-1.f);
		// Combat outlasts the row that started it, so whole seconds are run until it is over;
		// otherwise the next row's bone would be ignored for the wrong reason.
		while (m_oScene.PlayerIsInCombat())
			Frame(1.f);
	}
}

// The hittable's pre-update runs on the dog: a fire state without time left
// ends at the next frame.
TEST_F(K7Dog, BurningEndsOnTheDogAsOnAnyHittable)
{
	oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f));
	dog.SetIsOnFire(true);
	Frame();
	EXPECT_FALSE(dog.IsOnFire());
}

// Deactivated, the dog lets go of everything it kept and listens to none of
// those entities any more.
TEST_F(K7Dog, DeactivationLetsGoOfEveryKeptEntity)
{
	struct oSRow
	{
		oTDogState m_pState;
		char const* m_szWhy;
	} const rows[] = {
		{&oTDog::_AIStateMoveToAttack, "a chased enemy"},
		{&oTDog::_AIStateCollect, "listed badges"},
		{&oTDog::_AIStateFollowTrack, "a tracked bone"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f), [](oTDogSet& s) { s.m_fTryCollectFrequency = 0.25f; });
		oCEntity* kept = nullptr;
		oCK7EntityCpntCrazyEnemyController* enemy = nullptr;
		if (row.m_pState == &oTDog::_AIStateMoveToAttack)
		{
			enemy = &SpawnEnemy(oCVec3(0.f, 0.f, 4.f));
			kept = enemy->GetEntity();
		}
		else
			kept = SpawnCollectible(row.m_pState == &oTDog::_AIStateCollect ? 0 : 6, oCVec3(2.f, 0.f, 2.f));
		// Counted before the dog has had a frame to notice the entity, so whoever else listens is
		// part of the base and only the dog's own listener shows as the extra one.
		unsigned const listeners = kept->m_oDestroyedSignal.GetLength();
		Frame();
		if (enemy)
		{
			// The chase needs an order, whereas the fetch and the track start by themselves once
			// the dog's search finds something.
			ASSERT_TRUE(dog.ExecuteOrder());
		}
		ASSERT_TRUE(RunUntil(row.m_pState, 1.f));
		EXPECT_EQ(kept->m_oDestroyedSignal.GetLength(), listeners + 1) << "listened to while kept";
		oIEntityCpnt::SafeDeactivate(&dog);
		// Back to the base count: a listener left behind would have the entity's later destruction
		// call a dog that has let go of it.
		EXPECT_EQ(kept->m_oDestroyedSignal.GetLength(), listeners);
		EXPECT_EQ(dog.GetTargetEnemy(), nullptr);
		EXPECT_TRUE(dog.GetBadges().IsEmpty());
		EXPECT_EQ(dog.GetTrackedObject(), nullptr);
		if (enemy)
		{
			EXPECT_FALSE(enemy->IsChased());
		}
		kept->DestroyEntity();
		m_pDogEntity->DestroyEntity();
		Frame();
	}
}

// Pickers that resolve nothing, or no Gorvald: the dog stands in its
// default state and the scene plays on.
TEST_F(K7Dog, NothingResolvedOrNoGorvaldLeavesTheDogFollowing)
{
	struct oSRow
	{
		bool m_bBare;
		bool m_bGorvald;
		char const* m_szWhy;
	} const rows[] = {
		{true, true, "no picker resolves"},
		{false, false, "no Gorvald registered"},
		{true, false, "neither"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Gorvald is the second hero. His controller is switched off before the dog is spawned, so
		// the dog finds nobody from the start.
		if (!row.m_bGorvald)
			oIEntityCpnt::SafeDeactivate(m_oHero2.m_pController);
		// A period of zero leaves no wait before a badge search, so it is not the timer that keeps
		// the dog from fetching.
		oTDog& dog = SpawnDog(
			oCVec3(1.f, 0.f, 0.f), [](oTDogSet& s) { s.m_fTryCollectFrequency = 0.f; }, row.m_bBare);
		// An enemy, a badge and a bone are all close by, each enough to draw a working dog out of
		// following; here none of them may.
		SpawnEnemy(oCVec3(0.f, 0.f, 4.f));
		SpawnCollectible(0, oCVec3(2.f, 0.f, 2.f));
		SpawnCollectible(6, oCVec3(-2.f, 0.f, 2.f));
		EXPECT_EQ(dog.GetGorvald() != nullptr, row.m_bGorvald);
		for (int i = 0; i < 30; ++i)
			Frame();
		EXPECT_TRUE(dog.IsCurrentState(&oTDog::_AIStateFollow)) << dog.GetStateName();
		EXPECT_FALSE(dog.ExecuteOrder()) << "no enemy found";
		EXPECT_TRUE(dog.IsCurrentState(&oTDog::_AIStateBark));
		Frame();
		// Read as two cases: with its component the bark is still playing after one frame, and
		// without one there is nothing to wait for, so the state is already over.
		EXPECT_TRUE(dog.IsCurrentState(&oTDog::_AIStateBark) == !row.m_bBare) << "a bark without component is over at once";
		dog.ChangeState(&oTDog::_AIStateCollect, m_oScene.GetTime());
		Frame();
		// Only the two bare rows are held to this; where the pickers resolve, the condition is
		// true whatever the state.
		EXPECT_TRUE(dog.IsCurrentState(&oTDog::_AIStateFollow) || !row.m_bBare) << "no collect steering: back to following";
		m_pDogEntity->DestroyEntity();
		Frame();
		// The hero is shared by the rows, so he is switched on again before the next one.
		if (!row.m_bGorvald)
			oIEntityCpnt::SafeActivate(m_oHero2.m_pController);
	}
}

// Pickers naming components the entity lacks are said, one error each; the
// dog follows.
TEST_F(K7Dog, PickersNamingNothingAreReported)
{
	// The pickers are resolved while the dog is spawned, so the capture has to start before and is
	// read right after.
	testing::internal::CaptureStderr();
	oTDog& dog = SpawnDog(
		oCVec3(1.f, 0.f, 0.f),
		[](oTDogSet& s) {
			s.m_oLinkToAIBark.SetCpntName(oCTStrLiteral<char>("NoSuchBark"));
			s.m_oLinkToAttackMoveToSteering.SetCpntName(oCTStrLiteral<char>("NoSuchGo"));
			// This name does exist on the entity, but it belongs to a state component. A picker
			// must match the kind of component as well as the name, and the error reads the same
			// as for a missing one.
			s.m_oLinkToEnemyGpn.SetCpntName(oCTStrLiteral<char>("Bark"));
		});
	std::string const errors = testing::internal::GetCapturedStderr();
	// The quotes around the names matter: 'Bark' with its opening quote cannot be found inside
	// 'NoSuchBark'.
	for (char const* expected : {"the dog's picker 'NoSuchBark' names no state component of its entity",
			 "the dog's picker 'NoSuchGo' names no go-to steering of its entity", "the dog's picker 'Bark' names no detector of its entity"})
		EXPECT_NE(errors.find(expected), std::string::npos) << expected << " in " << errors;
	EXPECT_EQ(dog.GetStateCpnt(oTDogSet::Bark), nullptr);
	EXPECT_EQ(dog.GetDetector(oTDogSet::EnemyDetector), nullptr) << "a state component is no detector";
	EXPECT_TRUE(dog.IsCurrentState(&oTDog::_AIStateFollow));
}

// The cinematic interface: each launch leaves the current state for its
// own (again only when forced), the standard state is following.
TEST_F(K7Dog, CinematicStatesComeAndGoThroughTheInterface)
{
	oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f), [](oTDogSet& s) { s.m_fCinematicMoveToTeleportTime = 2.5f; });
	oIK7CinematicCharacter& character = dog;
	EXPECT_EQ(character._CinematicCharacterGrabEntity(), m_pDogEntity);
	EXPECT_FLOAT_EQ(character._CinematicMoveToGetDefaultToTeleportTime(), 2.5f);
	EXPECT_EQ(character._CinematicMoveToGetStateComponent(), StateCpnt(oTDogSet::CinematicMoveTo));
	EXPECT_EQ(character._CinematicPlayAnimGetStateComponent(), StateCpnt(oTDogSet::CinematicPlayAnim));
	struct oSRow
	{
		// The rows are one sequence on one dog: each starts in the state the row before it left,
		// so their order must be kept.
		std::function<void(oIK7CinematicCharacter&)> m_fnCall;
		oTDogState m_pAfter;
		unsigned m_uEntries; // of the follow state component since the row began
		char const* m_szWhy;
	} const rows[] = {
		{[](oIK7CinematicCharacter& c) { c._CinematicMoveToLaunchState(false); }, &oTDog::_CinematicStateMoveTo, 0, "move-to launched"},
		{[](oIK7CinematicCharacter& c) { c._CinematicMoveToLaunchState(false); }, &oTDog::_CinematicStateMoveTo, 0, "again: unchanged"},
		{[](oIK7CinematicCharacter& c) { c._CinematicPlayAnimLaunchState(false); }, &oTDog::_CinematicStatePlayAnim, 0, "play-animation"},
		{[](oIK7CinematicCharacter& c) { c._CinematicCharacterChangeStateToPlayAnimStateForceRestart(); }, &oTDog::_CinematicStatePlayAnim, 0,
			"restarted"},
		{[](oIK7CinematicCharacter& c) { c._CinematicCharacterChangeStateToTheStandardState(); }, &oTDog::_AIStateFollow, 1, "standard: following"},
		{[](oIK7CinematicCharacter& c) { c._CinematicCharacterChangeStateToTheStandardState(); }, &oTDog::_AIStateFollow, 0,
			"already following: not entered again"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		unsigned entries = 0;
		struct oSCount
		{
			unsigned* m_pCount;
			void On(oIEntityCpnt&) { ++*m_pCount; }
		} counter{&entries};
		// The counter is attached only around the call, so entries before the row are not counted,
		// and it is removed again because it lives on the loop's stack.
		StateCpnt(oTDogSet::Follow)->m_oActivatedSignal.Add(&counter, &oSCount::On);
		row.m_fnCall(character);
		StateCpnt(oTDogSet::Follow)->m_oActivatedSignal.Remove(&counter, &oSCount::On);
		EXPECT_TRUE(dog.IsCurrentState(row.m_pAfter)) << dog.GetStateName();
		EXPECT_EQ(entries, row.m_uEntries);
		EXPECT_EQ(character.CinematicMoveToIsCurrentlyInThisState(), row.m_pAfter == &oTDog::_CinematicStateMoveTo);
		EXPECT_EQ(character.CinematicPlayAnimIsCurrentlyInThisState(), row.m_pAfter == &oTDog::_CinematicStatePlayAnim);
		EXPECT_EQ(dog.IsBusy(), row.m_pAfter != &oTDog::_AIStateFollow);
	}
}

// While Gorvald is busy the follow state publishes nothing.
TEST_F(K7Dog, ABusyGorvaldHoldsTheFollowUpdate)
{
	oTDog& dog = SpawnDog(oCVec3(3.f, 0.f, 4.f));
	Frame();
	ASSERT_LT(Distance(dog.GetDestination(), oCVec3(0.6f, 0.f, 0.8f)), 1e-4f);
	m_oHero2.m_pController->m_bPlayerMachineActive = false;
	m_oHero2.m_pController->m_bPartnerBusy = true;
	// Mirrored to the other side, the dog would get (-0.6, 0, 0.8) from an update, 1.2 units from
	// the old place, so an update that slipped through cannot go unnoticed.
	Place(*m_pDogEntity, oCVec3(-3.f, 0.f, 4.f));
	Frame();
	EXPECT_LT(Distance(dog.GetDestination(), oCVec3(0.6f, 0.f, 0.8f)), 1e-4f) << "unchanged";
	// Clearing this flag alone is enough to resume the updates; m_bPlayerMachineActive stays
	// false.
	m_oHero2.m_pController->m_bPartnerBusy = false;
	Frame();
	EXPECT_LT(Distance(dog.GetDestination(), oCVec3(-0.6f, 0.f, 0.8f)), 1e-4f);
}

// A wander spell ends when the dog makes no progress or its time is over.
TEST_F(K7Dog, AWanderSpellEndsStuckOrOnTime)
{
	struct oSRow
	{
		float m_fStuck;
		float m_fWander;
		// In each row the other limit is far beyond the 3 s of the run, 10 s of wandering or 100 s
		// of being stuck, so only the limit under test can end the spell.
		float m_fEnds;
		char const* m_szWhy;
	} const rows[] = {
		{0.5f, 10.f, 0.5f, "no progress for the stuck time"},
		{100.f, 1.f, 1.f, "the spell's time over"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f), [&row](oTDogSet& s) {
			s.m_fMaxStuckTimeConsiderDestinationUnreachable = row.m_fStuck;
			// Equal bounds take the chance out of the drawn duration, which makes the end of the
			// spell predictable.
			s.m_fMinWanderTime = s.m_fMaxWanderTime = row.m_fWander;
		});
		Frame();
		dog.ChangeState(&oTDog::_AIStateWander, m_oScene.GetTime());
		float const began = m_oScene.GetTime().m_fCurrent;
		ASSERT_TRUE(RunUntil(&oTDog::_AIStateFollow, 3.f));
		EXPECT_NEAR(m_oScene.GetTime().m_fCurrent - began, row.m_fEnds, 0.05f);
		m_pDogEntity->DestroyEntity();
		Frame();
	}
}

// Waiting at a point around the bone longer than the settings say, the dog
// picks another point on the circle.
TEST_F(K7Dog, TheBoneTrackMovesOnAfterTheWait)
{
	oTDog& dog = SpawnDog(oCVec3(1.f, 0.f, 0.f), [](oTDogSet& s) {
		s.m_fWaitTimeAtEndTrack = 0.5f;
		// A dog waiting at its point makes no progress either; the huge stuck time keeps that from
		// ending the track before the wait is over.
		s.m_fMaxStuckTimeConsiderDestinationUnreachable = 100.f;
	});
	oCEntity* bone = SpawnCollectible(6, oCVec3(2.f, 0.f, 2.f));
	ASSERT_TRUE(RunUntil(&oTDog::_AIStateFollowTrack, 0.5f));
	oCVec3 const point = dog.GetDestination();
	Place(*m_pDogEntity, point);
	// The dog needs an update to notice that it has arrived, so the clock is read after two
	// frames; the tolerance below covers the small part of the wait already gone.
	Frame();
	Frame();
	float const arrived = m_oScene.GetTime().m_fCurrent;
	// The limit of 2 s keeps the loop from running forever; if the point never changes, the time
	// measured is about 2 and the check for 0.5 fails.
	while (Distance(dog.GetDestination(), point) < 1e-5f && m_oScene.GetTime().m_fCurrent < arrived + 2.f)
		Frame();
	EXPECT_NEAR(m_oScene.GetTime().m_fCurrent - arrived, 0.5f, 0.05f) << "the wait at the point";
	EXPECT_NEAR(Distance(dog.GetDestination(), bone->GetPosition()), 2.f, 1e-4f) << "still on the circle";
}
