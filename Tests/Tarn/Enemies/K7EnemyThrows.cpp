// Enemies the controller moves itself, on the corridor world of
// K7EnemyNavWorld.h: thrown (bounces off the walls, the throw's end,
// re-throws, the enemies it knocks over), knocked into the air (the rise,
// the fall, the landing), carried, and slipping or sliding.
#include <gtest/gtest.h>

#include <cmath>

#include "Enemies/K7EnemyNavWorld.h"
#include "Enemies/K7EnemyWorld.h"

namespace
{
	// The flight test multiplies its frame counts by this to get seconds, so it has to equal the
	// step of a Frame() called without an argument.
	constexpr float c_fThrowTestDt = 1.f / 60.f;
	// Turns a facing into an orientation with y as up. The facing must not be vertical, since a
	// direction along the up axis leaves the sideways axis undefined.
	oCQuaternion ThrowTestFacing(oCVec3 const& at) { return oCQuaternion::FromAtAndUp(at, oCVec3(0.f, 1.f, 0.f)); }
} // namespace

// Adds two heroes to the corridor before each test. The tests then spawn their own enemies, put
// them in a state through the brain and step the world by frames.
class K7EnemyThrows : public K7EnemyNavWorld
{
protected:
	void SetUp() override
	{
		K7EnemyNavWorld::SetUp();
		// A fatal assertion inside the base SetUp only returns from that function, so without this
		// check the heroes would be spawned into a world that was not fully set up.
		if (HasFatalFailure())
			return;
		// Only this hero is kept, because tests need it as the thrower or the attacker. The second
		// one stands farther along the corridor and is not referred to again.
		m_pBrannic = Hero(false, oCVec3(2.f, 0.f, 0.f));
		Hero(true, oCVec3(30.f, 0.f, 0.f));
	}
	// Frames while the enemy is thrown, at most count; the frames run.
	unsigned WhileThrown(oSNavEnemy const& e, unsigned count)
	{
		// The state is tested before each frame, so an enemy that is not thrown gives 0. A result
		// equal to count means that the limit was reached, which is why callers expect less than
		// count to prove that the throw ended.
		unsigned frames = 0;
		while (frames < count && e.m_pBrain->IsStateThrowed())
		{
			Frame();
			++frames;
		}
		return frames;
	}
	oCEntity* m_pBrannic = nullptr;
};

TEST_F(K7EnemyThrows, ThrowsBounceOffWallsAndEndAfterTheMaximum)
{
	struct oSRow
	{
		char const* m_szReason;
		oCVec3 m_v3Direction;
		int m_iMaxBounces;
		unsigned m_uBounces; // when the throw ends
		bool m_bStunned;     // else dead
	};
	oSRow const rows[] = {
		{"across the corridor: the fourth bounce ends it with at most 3", oCVec3(1.f, 0.f, 1.f), 3, 4, true},
		{"at most 0: the first bounce ends it", oCVec3(1.f, 0.f, -1.f), 0, 1, true},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szReason);
		// The lambda adjusts this enemy's own settings, so each row can have its own bounce limit
		// while everything else keeps the defaults, among them the speed of 15 expected below.
		oSNavEnemy e = Enemy(oCVec3(5.f, 0.f, 0.f), false,
			[&](oCK7EntityCpntCrazyEnemyControllerSettings& s) { s.m_oThrowMaxBounces.GrabDefaultValue().SetValue(row.m_iMaxBounces); });
		Frames(2);
		e.m_pBrain->SetStateAsThrowed(row.m_v3Direction, false, nullptr);
		ASSERT_TRUE(e.m_pBrain->IsStateThrowed());
		// Both rows start with x = 1 and z = 1 or -1, a length of sqrt(2), so a normalized
		// direction has x = 1 / sqrt(2), about 0.707.
		EXPECT_NEAR(e.m_pBrain->GetThrowDirection().m_fX, std::sqrt(0.5f), 1e-5f) << "flat and unit";
		EXPECT_EQ(e.m_pBrain->GetThrowSpeed(), 15.f);
		// The sign of the starting z direction, 1 or -1, lets one check below serve both rows,
		// whichever wall is met first.
		float const side = row.m_v3Direction.m_fZ;
		unsigned bounces = 0;
		// The limit of 480 frames keeps a throw that never ends from hanging the test; the checks
		// after the loop then fail instead.
		for (unsigned frame = 0; frame < 60 * 8 && e.m_pBrain->IsStateThrowed(); ++frame)
		{
			Frame();
			if (e.m_pBrain->GetBounceCount() > bounces)
			{
				// Each bounce turns it back across the corridor, off the wall it met.
				bounces = e.m_pBrain->GetBounceCount();
				// After an odd bounce z must oppose the starting side, after an even one it must
				// match it again. In the second row side is -1, so after bounce 1 z is about 0.707
				// and the product 0.707 * -1 * 1 is negative, as expected.
				EXPECT_LT(e.m_pBrain->GetThrowDirection().m_fZ * side * ((bounces & 1) ? 1.f : -1.f), 0.f) << "bounce " << bounces;
				EXPECT_GT(e.m_pBrain->GetThrowDirection().m_fX, 0.f) << "still along the corridor";
				EXPECT_GT(std::fabs(e.m_pEntity->GetPosition().m_fZ), 2.5f) << "at a wall";
			}
			EXPECT_LT(std::fabs(e.m_pEntity->GetPosition().m_fZ), 4.f) << "never through a wall";
		}
		// The bounce that ends the throw is counted too, so a limit of 3 ends with 4 and a limit
		// of 0 ends with 1.
		EXPECT_EQ(e.m_pBrain->GetBounceCount(), row.m_uBounces);
		EXPECT_EQ(e.m_pBrain->IsStateStunned(), row.m_bStunned);
		EXPECT_GE(e.m_pBrain->GetStun(), 9.9f);
		EXPECT_TRUE(e.On("ThrowOver"));
		EXPECT_TRUE(e.On("Bounce"));
		EXPECT_LT(e.m_pBrain->GetHitPoint()->GetHitPoint(), 100.f) << "each bounce hurts";
		// The next row spawns its enemy at the same place, so this one is removed first and a
		// frame is run before the loop goes on.
		e.m_pEntity->Despawn(false);
		Frame();
	}
}

// A throw at 30 m/s flies 1.5 m a frame at 20 frames a second, farther than
// its volume reaches: it must still bounce off a wall met head-on as at 60,
// never stop short at it, and end the same way. The starts are placed so
// that at 20 a whole frame's flight would carry the throw's ray past the
// wall before the volume touches it.
TEST_F(K7EnemyThrows, AThrowEndsTheSameAtEveryFrameRate)
{
	struct oSRow
	{
		char const* m_szReason;
		oCVec3 m_v3Start, m_v3Direction;
		unsigned m_uBounces; // when the throw ends
		bool m_bFall;        // dead by the fall past the open end, else stunned
	};
	// At 20 frames a second the second row would step through z = -0.35, 1.15, 2.65 and 4.15, so
	// the third step would land beyond the 4 m that the test allows.
	oSRow const rows[] = {
		{"head-on at the end wall, back along the corridor and off its open end", oCVec3(51.1f, 0.f, -2.f), oCVec3(1.f, 0.f, 0.f), 1,
			true},
		{"straight across the corridor: the fourth bounce ends it", oCVec3(20.f, 0.f, -0.35f), oCVec3(0.f, 0.f, 1.f), 4, false},
	};
	// The time limit below scales with the rate: 8 seconds are 480, 240 or 160 frames.
	float const rates[] = {60.f, 30.f, 20.f};
	for (oSRow const& row : rows)
		for (float const rate : rates)
		{
			SCOPED_TRACE(std::string(row.m_szReason) + " at " + std::to_string(int(rate)) + " frames a second");
			oSNavEnemy e = Enemy(row.m_v3Start, false,
				[](oCK7EntityCpntCrazyEnemyControllerSettings& s) {
					s.m_oThrowMaxBounces.GrabDefaultValue().SetValue(3);
					s.m_oThrowSpeed.GrabDefaultValue().SetValue(30.f);
				});
			Frames(2);
			// Two frames have run since the spawn. The case depends on the exact distance to the
			// wall, so the enemy is put back on its start just before the throw.
			Place(*e.m_pEntity, row.m_v3Start);
			e.m_pBrain->SetStateAsThrowed(row.m_v3Direction, false, nullptr);
			ASSERT_TRUE(e.m_pBrain->IsStateThrowed());
			unsigned bounces = 0, frames = 0;
			// The expected direction, kept apart from the brain's own. Both throws meet their
			// walls at a right angle, so a bounce is a plain change of sign. It flips once per
			// frame in which the count grew, so two bounces within one frame would fail the check.
			oCVec3 along = row.m_v3Direction;
			for (; frames < unsigned(rate) * 8u && e.m_pBrain->IsStateThrowed(); ++frames)
			{
				Frame(1.f / rate);
				if (e.m_pBrain->GetBounceCount() > bounces)
				{
					// Each bounce turns it straight back, off the wall it met.
					bounces = e.m_pBrain->GetBounceCount();
					along = along * -1.f;
					oCVec3 const d = e.m_pBrain->GetThrowDirection();
					// For unit vectors a dot product above 0.999 allows a deviation of about 2.5
					// degrees.
					EXPECT_GT(d.Dot(along), 0.999f) << "bounce " << bounces << " turns it back: " << d.m_fX << ", " << d.m_fZ;
				}
			}
			EXPECT_LT(frames, unsigned(rate) * 8u) << "the throw ends";
			EXPECT_EQ(e.m_pBrain->GetBounceCount(), row.m_uBounces);
			EXPECT_EQ(e.m_pBrain->IsStateStunned(), !row.m_bFall);
			EXPECT_EQ(e.m_pBrain->IsStateDead(), row.m_bFall);
			if (row.m_bFall)
			{
				EXPECT_EQ(e.m_pBrain->GetDeathType(), oSEntityCpntEnemyDeathType::Fall);
			}
			EXPECT_LT(std::fabs(e.m_pEntity->GetPosition().m_fZ), 4.f) << "never through a side wall";
			EXPECT_LT(e.m_pEntity->GetPosition().m_fX, 60.f) << "never through the end wall";
			e.m_pEntity->Despawn(false);
			Frame();
		}
}

// A throw with no ground left below it would fly on for ever: past the
// corridor's open west end it ends in a fall's death. A trigger box in its
// way (a ghost of the world's groups) is nothing solid: it flies through.
TEST_F(K7EnemyThrows, AThrowPastTheGroundsEdgeEndsInAFall)
{
	struct oSRow
	{
		char const* m_szReason;
		oCVec3 m_v3Start, m_v3Direction;
		unsigned m_uBounces;
	};
	// The 0 bounces of the first row are what show that the trigger was passed: had the enemy
	// bounced off it, the count would be 1.
	oSRow const rows[] = {
		{"west through a trigger and off the open end", oCVec3(-4.f, 0.f, 0.f), oCVec3(-1.f, 0.f, 0.f), 0},
		{"east to the end wall, back along the corridor and off its open end", oCVec3(50.f, 0.f, -2.f), oCVec3(1.f, 0.f, 0.f), 1},
	};
	auto* trigger = NavNew<oCEntityCpntCollisionVolumeSettings>("Trigger");
	trigger->m_oExtent = oCExtentUnion(oCVec3(0.5f, 1.f, 3.f));
	trigger->m_bGhost = true;
	trigger->m_oFilter = oCPhysicFilter::All;
	trigger->m_oLocator.m_m4Offset.SetRow(3, oCVec3(0.f, 1.f, 0.f));
	// The trigger needs an entity to carry it. Its host stands at z = 2.5, beside the path along z
	// = 0, and the box's extent of 3 in z reaches across that path. The host stays for both rows.
	oSNavEnemy const host = Enemy(oCVec3(-7.f, 0.f, 2.5f), false, {}, oSK7PhysicMode::Inert, {trigger});
	Frames(2);
	Place(*host.m_pEntity, oCVec3(-7.f, 0.f, 2.5f));
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szReason);
		oSNavEnemy e = Enemy(row.m_v3Start);
		Frames(2);
		e.m_pBrain->SetStateAsThrowed(row.m_v3Direction, false, nullptr);
		ASSERT_TRUE(e.m_pBrain->IsStateThrowed());
		unsigned const frames = WhileThrown(e, 60 * 8);
		EXPECT_LT(frames, 60u * 8u) << "the throw ends";
		EXPECT_EQ(e.m_pBrain->GetBounceCount(), row.m_uBounces);
		EXPECT_TRUE(e.m_pBrain->IsStateDead());
		EXPECT_EQ(e.m_pBrain->GetDeathType(), oSEntityCpntEnemyDeathType::Fall);
		EXPECT_TRUE(e.On("ThrowOver"));
		EXPECT_LT(e.m_pEntity->GetPosition().m_fX, -10.f) << "past the floor's end";
		// At the default 15 m/s and 60 frames a second a frame covers 0.25 m, so the first
		// position past -10 is no farther than -10.25; the rest is tolerance.
		EXPECT_GT(e.m_pEntity->GetPosition().m_fX, -10.3f) << "no farther than one frame's flight";
		e.m_pEntity->Despawn(false);
		Frame();
	}
}

TEST_F(K7EnemyThrows, DirectionRethrowsAndTouches)
{
	oSNavEnemy e = Enemy(oCVec3(5.f, 0.f, 0.f));
	Frames(2);
	// The throw below has no horizontal part, so there is nothing left of it once flattened.
	// Facing -x, against the direction used by the re-throws, makes it clear where the result
	// comes from.
	e.m_pEntity->SetOrientation(ThrowTestFacing(oCVec3(-1.f, 0.f, 0.f)));
	e.m_pBrain->SetStateAsThrowed(oCVec3(0.f, 5.f, 0.f), false, nullptr);
	EXPECT_NEAR(e.m_pBrain->GetThrowDirection().m_fX, -1.f, 1e-5f) << "straight up: along the facing";
	EXPECT_EQ(e.m_pBrain->GetThrowDirection().m_fY, 0.f);
	// Six re-throws in one throw: the gain each time, the pass on the sixth.
	for (unsigned i = 1; i <= 6; ++i)
	{
		// No frame runs between these calls, so the enemy is still in its first throw and the
		// gains add up: 25 after the first re-throw, 75 after the sixth.
		e.m_pBrain->SetStateAsThrowed(oCVec3(1.f, 0.f, 0.f), true, nullptr);
		EXPECT_EQ(e.m_pBrain->GetThrowSpeed(), 15.f + 10.f * float(i));
		EXPECT_EQ(m_oAchievements.IsBoolAchieved(20), i >= 6) << "re-throw " << i;
	}
	EXPECT_EQ(m_oAchievements.GetUIntAchievedValue(18), 1u) << "one throw counted";
	// Touches: other enemies only, with a thrower; above ten in one throw.
	oCK7EntityCpntHeroController* thrower = Find<oCK7EntityCpntHeroController>(*m_pBrannic);
	// The throws so far had no thrower, and touches count only with one. This re-throw supplies it
	// without starting a new throw.
	e.m_pBrain->SetStateAsThrowed(oCVec3(1.f, 0.f, 0.f), true, thrower);
	std::vector<oCEntity*> others;
	for (unsigned i = 0; i < 11; ++i)
		others.push_back(Enemy(oCVec3(8.f + float(i), 0.f, -2.f)).m_pEntity);
	oCEntityValueUnion const self(oCTypedPtr(e.m_pEntity, *oCTRegisterClass<oCEntity>::MetaClass()));
	oCEntityValueUnion const hero(oCTypedPtr(m_pBrannic, *oCTRegisterClass<oCEntity>::MetaClass()));
	e.m_pBrain->_ThrowAttackTouched(self);
	e.m_pBrain->_ThrowAttackTouched(hero);
	EXPECT_EQ(e.m_pBrain->GetThrowTouchCount(), 0u) << "itself and a hero are no enemies";
	for (unsigned i = 0; i < 11; ++i)
	{
		e.m_pBrain->_ThrowAttackTouched(oCEntityValueUnion(oCTypedPtr(others[i], *oCTRegisterClass<oCEntity>::MetaClass())));
		// The index starts at 0, so the change is expected at i = 10, the eleventh touch; ten
		// touches are not enough.
		EXPECT_EQ(m_oAchievements.IsBoolAchieved(16), i >= 10) << "touch " << i + 1;
	}
	// The answer is false for the enemy touched last and true for one touched earlier, so true
	// means that the entity may still be chosen.
	EXPECT_FALSE(e.m_pBrain->TestHittedThrowedIsLastHittedEntity(others.back()));
	EXPECT_TRUE(e.m_pBrain->TestHittedThrowedIsLastHittedEntity(others.front()));
}

TEST_F(K7EnemyThrows, KnockedUpRisesHalfTheFlightAndLands)
{
	struct oSRow
	{
		char const* m_szReason;
		oCVec3 m_v3Spawn; // the last valid position
		oCVec3 m_v3Start;
		float m_fMaxDistance;
		bool m_bStunned; // else dead by a fall
	};
	// Spawn and start differ in the second row: the enemy first stands on valid ground, then is
	// placed on the ledge. With a distance of 0 the landing cannot move sideways to better ground,
	// which makes the flight deadly.
	oSRow const rows[] = {
		{"over the floor: a valid landing, stunned", oCVec3(20.f, 0.f, 0.f), oCVec3(20.f, 0.f, 0.f), 3.f, true},
		{"over the ledge, straight down: no valid landing, dead by the fall", oCVec3(12.f, 0.f, 1.f), c_v3Ledge, 0.f, false},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szReason);
		oSNavEnemy e = Enemy(row.m_v3Spawn, false, [&](oCK7EntityCpntCrazyEnemyControllerSettings& s) {
			s.m_oFlyMaxDistance.GrabDefaultValue().SetValue(row.m_fMaxDistance);
			s.m_oShoesGraphic.SetCpntName(oCTStrLiteral<char>("Idle"));
			s.m_oNoShoesGraphic.SetCpntName(oCTStrLiteral<char>("Alert"));
		});
		Frames(2);
		Place(*e.m_pEntity, row.m_v3Start);
		e.m_pBrain->SetStateAsFlying();
		ASSERT_TRUE(e.m_pBrain->IsStateFlying());
		// The landing point, whether the flight kills and the loss of the shoes are all settled by
		// SetStateAsFlying itself; they are read here before a single frame has run.
		oCVec3 const landing = e.m_pBrain->GetLandingPoint();
		EXPECT_LE(std::hypot(landing.m_fX - row.m_v3Start.m_fX, landing.m_fZ - row.m_v3Start.m_fZ), row.m_fMaxDistance + 1e-4f);
		EXPECT_NEAR(landing.m_fY, row.m_v3Start.m_fY, 0.05f) << "on the ground found below";
		EXPECT_EQ(e.m_pBrain->IsFlightLethal(), !row.m_bStunned);
		EXPECT_EQ(e.m_pBrain->HasShoes(), row.m_bStunned) << "a deadly flight loses the shoes (chance 1)";
		EXPECT_EQ(e.On("NoShoes"), !row.m_bStunned);
		unsigned frames = 0, topFrame = 0;
		float top = -1e9f;
		while (frames < 60 * 6 && e.m_pBrain->IsStateFlying())
		{
			Frame();
			++frames;
			// While it still rises, the top is at the next frame at the earliest. If frame 119 is
			// the last one seen rising, topFrame ends at 120, which is 2 s.
			if (e.m_pBrain->IsFlyRising())
				topFrame = frames + 1;
			top = std::max(top, e.m_pEntity->GetPosition().m_fY);
		}
		// T 4, R = F = 70: 2 s up to 140 above the start, 2 s down.
		EXPECT_NEAR(float(topFrame) * c_fThrowTestDt, 2.f, 2.5f * c_fThrowTestDt);
		EXPECT_NEAR(top - row.m_v3Start.m_fY, 140.f, 2.5f);
		// Four seconds are 240 frames, well inside the loop's limit of 360, so a flight that fails
		// to end shows up here as 6 s.
		EXPECT_NEAR(float(frames) * c_fThrowTestDt, 4.f, 3.5f * c_fThrowTestDt);
		EXPECT_NEAR(e.m_pEntity->GetPosition().m_fX, landing.m_fX, 1e-4f);
		EXPECT_NEAR(e.m_pEntity->GetPosition().m_fY, landing.m_fY, 1e-4f);
		EXPECT_TRUE(e.On("FlyTop"));
		EXPECT_TRUE(e.On("FlyOver"));
		EXPECT_EQ(e.m_pBrain->IsStateStunned(), row.m_bStunned);
		EXPECT_EQ(e.m_pBrain->IsStateDead(), !row.m_bStunned);
		if (!row.m_bStunned)
		{
			EXPECT_EQ(e.m_pBrain->GetDeathType(), oSEntityCpntEnemyDeathType::Fall);
		}
		EXPECT_GE(e.m_pBrain->GetStun(), 9.9f);
		e.m_pEntity->Despawn(false);
		Frame();
	}
}

TEST_F(K7EnemyThrows, CarriedIgnoresHitsAndDeath)
{
	oSNavEnemy e = Enemy(oCVec3(5.f, 0.f, 0.f));
	Frames(2);
	e.m_pBrain->SetStateAsCarried();
	ASSERT_TRUE(e.m_pBrain->IsStateCarried());
	oCK7Damage blow;
	blow.m_fDamage = 30.f;
	oCEntityHitData hit;
	hit.m_pDamage = &blow;
	hit.m_pAttacker = Find<oCK7EntityCpntHeroController>(*m_pBrannic);
	hit.m_v3Position = e.m_pEntity->GetPosition();
	hit.m_m4AttackMatrix = oCMatrix4::Identity;
	// The hit takes 30 of 100 points and could not kill by itself, so death is also requested
	// directly. Both must leave the state and the hit points untouched.
	e.m_pEntity->OnHit(hit);
	e.m_pBrain->SetStateAsDead(oSEntityCpntEnemyDeathType::Normal);
	// The carrying hero moves it.
	for (unsigned i = 0; i < 30; ++i)
	{
		// Each step starts from the current position, so any movement the controller added itself
		// would build up and show in the result. Thirty steps of 0.05 are 1.5 m, from x = 5 to
		// 6.5.
		e.m_pEntity->MoveTo(e.m_pEntity->GetPosition() + oCVec3(0.05f, 0.f, 0.f));
		Frame();
	}
	EXPECT_TRUE(e.m_pBrain->IsStateCarried());
	EXPECT_EQ(e.m_pBrain->GetHitPoint()->GetHitPoint(), 100.f);
	EXPECT_NEAR(e.m_pEntity->GetPosition().m_fX, 6.5f, 1e-3f);
	EXPECT_TRUE(e.On("Carried"));
}

TEST_F(K7EnemyThrows, SlipAndSlide)
{
	// The angles are 30 and 60 degrees in radians. A normal of (sin a, cos a, 0) belongs to ground
	// tilted by a that descends toward +x, so moving down means that x grows.
	float const c30 = std::cos(0.5235988f), s30 = std::sin(0.5235988f), c60 = 0.5f, s60 = std::sin(1.0471976f);
	struct oSRow
	{
		char const* m_szReason;
		oCVec3 m_v3Normal;
		uint32_t m_uFlags;
		bool m_bMoves; // down the slope (+x)
		// Slipping and sliding are told apart by this signal: a slide moves the enemy without it,
		// while slippery flat ground raises it without any movement.
		bool m_bSlips; // 307531878 says true
	};
	oSRow const rows[] = {
		{"slippery slope of 30 degrees: it slips down", oCVec3(s30, c30, 0.f), 4u, true, true},
		{"slippery flat ground, no push: it stays", oCVec3(0.f, 1.f, 0.f), 4u, false, true},
		{"60 degrees, steeper than the slip angle: it slides", oCVec3(s60, c60, 0.f), 0u, true, false},
		{"30 degrees, gentler than the slip angle: it stays", oCVec3(s30, c30, 0.f), 0u, false, false},
		{"30 degrees flagged to slide: it slides", oCVec3(s30, c30, 0.f), 2u, true, false},
		{"60 degrees in the air: no slide", oCVec3(s60, c60, 0.f), 0u, false, false},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szReason);
		oSNavEnemy e = Enemy(oCVec3(20.f, 0.f, 0.f));
		{
			// The inner block ends the trace before the enemy whose brain it watches is despawned.
			K7SignalTrace trace;
			trace.Watch(*e.m_pBrain, {307531878});
			Frames(2);
			// The row's text decides the case here: the enemy is off the ground when its reason
			// contains "air". A new reason with these letters inside another word, such as
			// "stairs", would switch the ground off as well.
			bool const air = std::string(row.m_szReason).find("air") != std::string::npos;
			// The ground contact is written straight into the body, so no sloped floor has to be
			// built for each row.
			e.m_pBody->m_bOnGround = !air;
			e.m_pBody->m_v3GroundNormal = row.m_v3Normal;
			e.m_pBody->m_uGroundUserFlags = row.m_uFlags;
			Frames(30);
			float const moved = e.m_pEntity->GetPosition().m_fX - 20.f;
			EXPECT_EQ(moved > 0.01f, row.m_bMoves) << moved;
			EXPECT_GE(moved, -1e-4f) << "never up the slope";
			// One entry after 30 frames means that the signal is sent when the state changes, not
			// in each frame. The assertion is fatal because the entries are indexed right after
			// it.
			ASSERT_EQ(trace.m_aoEntries.size(), row.m_bSlips ? 1u : 0u);
			if (row.m_bSlips)
			{
				EXPECT_TRUE(trace.m_aoEntries[0].m_oValue.GetBool());
				e.m_pBody->m_uGroundUserFlags = 0;
				e.m_pBody->m_v3GroundNormal = oCVec3(0.f, 1.f, 0.f);
				Frames(2);
				ASSERT_EQ(trace.m_aoEntries.size(), 2u);
				EXPECT_FALSE(trace.m_aoEntries[1].m_oValue.GetBool()) << "off the slippery ground";
			}
		}
		e.m_pEntity->Despawn(false);
		Frame();
	}
}

// A thrown enemy with a target detector heads for the first node it finds;
// once it touched that enemy it leaves it out.
TEST_F(K7EnemyThrows, ThrowsSnapToTheNearestTarget)
{
	// The name must match the one the enemy's settings ask for below, since the controller finds
	// its detector by component name.
	auto* detect = NavNew<oCEntityCpntGpnDetectorSettings>("Detect");
	auto* around = oCTRegisterClass<oCGpnDetectorAroundPositionTraverserSettings>::MetaClass()
					   ->template CreateObjectPtrT<oCGpnDetectorAroundPositionTraverserSettings>();
	around->m_oMaxDistance.GrabDefaultValue().SetValue(30.f);
	detect->AddTraverser(*around);
	detect->m_oCommon.m_oLineOfSight.GrabDefaultValue().SetValue(false);
	oSNavEnemy e = Enemy(
		oCVec3(5.f, 0.f, 0.f), false,
		[](oCK7EntityCpntCrazyEnemyControllerSettings& s) { s.m_oThrowTargetDetector.SetCpntName(oCTStrLiteral<char>("Detect")); },
		oSK7PhysicMode::Inert, {detect});
	oSNavEnemy other = Enemy(oCVec3(9.f, 0.f, 3.f), false, {}, oSK7PhysicMode::Inert, {Body()});
	Frames(2);
	oCK7EntityCpntHeroController* thrower = Find<oCK7EntityCpntHeroController>(*m_pBrannic);
	e.m_pBrain->SetStateAsThrowed(oCVec3(1.f, 0.f, 0.f), true, thrower);
	// The other enemy is 4 m along x and 3 m along z away, a distance of 5, which gives the
	// direction (0.8, 0.6) in place of the (1, 0) that was asked for.
	EXPECT_NEAR(e.m_pBrain->GetThrowDirection().m_fX, 0.8f, 1e-3f) << "toward the other enemy";
	EXPECT_NEAR(e.m_pBrain->GetThrowDirection().m_fZ, 0.6f, 1e-3f);
	e.m_pBrain->_ThrowAttackTouched(oCEntityValueUnion(oCTypedPtr(other.m_pEntity, *oCTRegisterClass<oCEntity>::MetaClass())));
	// The same request as before, with no frame in between, so only the recorded touch can change
	// the outcome. With no target left to snap to, the requested direction is kept.
	e.m_pBrain->SetStateAsThrowed(oCVec3(1.f, 0.f, 0.f), true, thrower);
	EXPECT_NEAR(e.m_pBrain->GetThrowDirection().m_fX, 1.f, 1e-5f) << "the enemy touched last is left out";
}
