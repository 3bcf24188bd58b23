// The guard, the sentry and the two behaviours that stand and face the
// hero, on the entity scene fixture of the enemy controller's tests.

#include <cmath>

#include "K7EnemyFight.h"
#include "Tarn/Enemies/Behaviors/oK7DontMoveAndLookAtPlayerBehavior.h"
#include "Tarn/Enemies/Behaviors/oK7KeepPositionBehavior.h"
#include "Tarn/Enemies/Behaviors/oK7LookAtMultipleAnglesBehavior.h"
#include "Tarn/Enemies/Behaviors/oK7LookAtPlayerAndLaunchAttackBehavior.h"

namespace
{
	constexpr float c_fPi = 3.14159265f;

	// Keeps the entity's own orientation, so a push changes where the enemy stands and not which
	// way it faces.
	void Place(oCEntity& entity, oCVec3 const& at) { entity.Teleport(at, entity.GetOrientation()); }

	// The enemy spawned at (1, 0, 1) facing +z; the behaviour switched on by hand.
	template <class TCpnt>
	TCpnt* Switch(K7Fighter& f, char const* name)
	{
		// The lookup casts by name without checking the type, so TCpnt must be the class the
		// settings added under that name create. The entity must be spawned first.
		auto* behavior = K7EnemyWorld::Find<TCpnt>(*f.m_pEntity, name);
		// Activation can be undone by the behaviour itself, as for a sentry without angles, so
		// callers check IsActivated() as well as the pointer.
		oIEntityCpnt::SafeActivate(behavior);
		return behavior;
	}

	// Angle about +y measured from +z: +z gives 0, +x gives π/2, -x gives -π/2. The length of v
	// drops out, so directions that are not normalised can be passed.
	float Yaw(oCVec3 const& v) { return std::atan2(v.m_fX, v.m_fZ); }

	// Angles (-π/2, 0, π/2) every 2 s from the link-time facing (+z), kept
	// when the enemy turns later.
	TEST(K7HoldingBehaviors, TheSentryLooksAtItsAnglesInTurnFromItsLinkTimeFacing)
	{
		K7Fighter f;
		auto& s = f.m_oWorld.Add<oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehaviorSettings>(*f.m_pModel, "Sentry");
		// The angles are offsets from the base facing, visited in the order added. With a base of
		// +z (yaw 0) the expected yaws equal the offsets themselves.
		s.m_afLookAngles.AddCopy(-c_fPi / 2.f);
		s.m_afLookAngles.AddCopy(0.f);
		s.m_afLookAngles.AddCopy(c_fPi / 2.f);
		s.m_fLookPeriod = 2.f;
		f.Spawn();
		f.Frames(1);
		// Turned to +x before the sentry is switched on. A base taken at activation would be π/2
		// and give 0, π/2, π in place of the -π/2, 0, π/2 expected below.
		f.m_pEntity->SetOrientation(oCQuaternion::FromAtAndUp(oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f)));
		f.Done("Walk"); // the base state's behaviour gives the slot back
		auto* sentry = Switch<oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehavior>(f, "Sentry");
		ASSERT_TRUE(sentry && sentry->IsActivated());
		struct oSRow
		{
			// Frames run on top of the earlier rows: 0, 118, 180, 300 and 420 in total, or 0,
			// 1.97, 3, 5 and 7 s at 1/60 s. From 3 s on the samples fall in the middle of a 2 s
			// period, where rounding in the summed time cannot change the angle.
			unsigned m_uFrames;
			float m_fYaw;
			char const* m_szWhy;
		} const rows[] = {
			{0, -c_fPi / 2.f, "at activation: the first angle"},
			{118, -c_fPi / 2.f, "just under 2 s: still the first"},
			{62, 0.f, "3 s: the link-time facing (not the later +x)"},
			{120, c_fPi / 2.f, "5 s: the third"},
			{120, -c_fPi / 2.f, "7 s: round to the first"},
		};
		for (oSRow const& row : rows)
		{
			SCOPED_TRACE(row.m_szWhy);
			f.Frames(row.m_uFrames);
			EXPECT_NEAR(Yaw(sentry->GetDirectionToLook()), row.m_fYaw, 1e-4f);
		}
	}

	TEST(K7HoldingBehaviors, ASentryWithoutAnglesUndoesItsActivation)
	{
		K7Fighter f;
		// The returned settings are left alone, so the list of angles stays empty.
		f.m_oWorld.Add<oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehaviorSettings>(*f.m_pModel, "Sentry");
		f.Spawn();
		f.Frames(1);
		f.Done("Walk");
		auto* sentry = Switch<oCK7EntityCpntKeepPositionAndLookAtMultiplesAnglesEnemyBehavior>(f, "Sentry");
		f.Frames(1);
		// Checked first, so that the expectation below speaks of a component that exists and is
		// off, not of one that was never found.
		ASSERT_NE(sentry, nullptr);
		EXPECT_FALSE(sentry->IsActivated());
	}

	// Max turn 0.1 rad a frame; the hero placed at the yaw given from the
	// enemy (which looks along +z): the look turns 0.1 rad on the shorter side.
	TEST(K7HoldingBehaviors, DontMoveTurnsAtMostTheMaximumAFrameOnTheShorterSide)
	{
		struct oSRow
		{
			oCVec3 m_v3Hero; // from the enemy
			// Signed yaw after one frame. A hero at (3, 0, -3) is at atan2(3, -3) = 3π/4, cut to
			// 0.1; (-3, 0, -3) is at -3π/4, cut to -0.1; (0.25, 0, 5) is at about 0.05, under the
			// maximum, so it is reached at once.
			float m_fFirstTurn;
			char const* m_szWhy;
		} const rows[] = {
			{oCVec3(3.f, 0.f, -3.f), 0.1f, "behind on the left: positive"},
			{oCVec3(-3.f, 0.f, -3.f), -0.1f, "behind on the right: negative"},
			{oCVec3(0.f, 0.f, -5.f), 0.1f, "exactly behind, a half turn: positive"},
			{oCVec3(0.25f, 0.f, 5.f), std::atan2(0.25f, 5.f), "nearly ahead: the rest only"},
		};
		for (oSRow const& row : rows)
		{
			SCOPED_TRACE(row.m_szWhy);
			// A new fighter for each row: the turn adds up from frame to frame, so a shared one
			// would start the next row from the last look.
			K7Fighter f;
			auto& s = f.m_oWorld.Add<oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehaviorSettings>(*f.m_pModel, "Stand");
			s.m_fMaxTurnAngle = 0.1f;
			f.Spawn();
			f.Frames(1);
			oCVec3 const at = f.m_pEntity->GetPosition();
			oCVec3 const hero = at + row.m_v3Hero;
			// The hero is reported and the state set before the frame that brings the enemy into
			// combat; only then is the behaviour switched on, so its first update has a hero to
			// turn to.
			f.m_pAttacker->Report(true, hero);
			f.m_pBrain->SetStateAsTargetFound();
			f.Frames(1);
			ASSERT_TRUE(f.m_pBrain->IsInCombat());
			auto* stand = Switch<oCK7EntityCpntDontMoveAndLookAtPlayerEnemyBehavior>(f, "Stand");
			ASSERT_TRUE(stand && stand->IsActivated());
			EXPECT_NEAR(Yaw(stand->GetDirectionToLook()), 0.f, 1e-4f) << "its facing at activation";
			f.Frames(1);
			EXPECT_NEAR(Yaw(stand->GetDirectionToLook()), row.m_fFirstTurn, 1e-4f);
			f.Frames(1);
			// Only rows cut by the maximum go on turning, to 0.2 rad in all. The nearly-ahead row
			// has already arrived at 0.05 and must not double.
			if (std::fabs(row.m_fFirstTurn) >= 0.1f)
			{
				EXPECT_NEAR(Yaw(stand->GetDirectionToLook()), 2.f * row.m_fFirstTurn, 1e-4f) << "the second frame";
			}
			EXPECT_NEAR(stand->GetPosToMove().m_fX, f.m_pEntity->GetPosition().m_fX, 1e-4f) << "stays where it is";
		}
	}

	TEST(K7HoldingBehaviors, LookAndAttackRequestsTheAttackEveryFrameWhileTheCooldownIsOver)
	{
		K7Fighter f;
		f.m_oWorld.Add<oCK7EntityCpntLookAtPlayerAndLaunchAttackEnemyBehaviorSettings>(*f.m_pModel, "Gate");
		f.Spawn();
		f.Frames(1);
		f.m_pAttacker->Report(true, oCVec3(1.f, 0.f, 4.f));
		f.m_pBrain->SetStateAsTargetFound();
		f.Frames(1);
		ASSERT_TRUE(f.m_pBrain->IsInCombat());
		// Precondition of the test: with a cooldown still running, a missing attack below would
		// say nothing about the behaviour.
		ASSERT_LE(f.m_pBrain->GetAttackCooldown(), 0.f);
		auto* gate = Switch<oCK7EntityCpntLookAtPlayerAndLaunchAttackEnemyBehavior>(f, "Gate");
		ASSERT_TRUE(gate && gate->IsActivated());
		f.m_asLog.clear();
		f.Frames(1);
		EXPECT_TRUE(f.m_pBrain->IsStateAttack());
		// The hero is at z 4 and the enemy spawned at z 1, so about 3 is expected, where a unit
		// vector would give 1.
		EXPECT_NEAR(gate->GetDirectionToLook().m_fZ, 4.f - f.m_pEntity->GetPosition().m_fZ, 1e-4f) << "towards the hero, not normalised";
	}

	// Leave distance 3: pushed 2.5 m it stays, 3.5 m it walks home, looking
	// the home direction throughout.
	TEST(K7HoldingBehaviors, TheGuardWalksHomeOnlyWhenPushedPastTheLeaveDistance)
	{
		K7Fighter f;
		auto& s = f.m_oWorld.Add<oCK7EntityCpntKeepPositionEnemyBehaviorSettings>(*f.m_pModel, "Guard");
		s.m_fLeaveDistance = 3.f;
		f.Spawn();
		f.Frames(1);
		f.Done("Walk");
		auto* guard = Switch<oCK7EntityCpntKeepPositionEnemyBehavior>(f, "Guard");
		ASSERT_TRUE(guard && guard->IsActivated());
		// Home is read from the behaviour, and both pushes are measured from it.
		oCVec3 const home = guard->GetHomePosition();
		f.Frames(1);
		// The guard has settled at home before the first push, so the rows test when a settled
		// guard leaves its place.
		ASSERT_TRUE(guard->IsTargetReached());
		struct oSRow
		{
			float m_fPush;
			float m_fTargetX;
			char const* m_szWhy;
		} const rows[] = {
			{2.5f, home.m_fX + 2.5f, "2.5 m: stays where it lands"},
			{3.5f, home.m_fX, "3.5 m: walks home"},
		};
		for (oSRow const& row : rows)
		{
			SCOPED_TRACE(row.m_szWhy);
			Place(*f.m_pEntity, home + oCVec3(row.m_fPush, 0.f, 0.f));
			f.Frames(1);
			EXPECT_NEAR(guard->GetPosToMove().m_fX, row.m_fTargetX, 1e-3f);
			EXPECT_NEAR(Yaw(guard->GetDirectionToLook()), 0.f, 1e-4f) << "the home direction";
			// Back home for two frames, so the next row again starts from a settled guard and not
			// from the state the last push left.
			Place(*f.m_pEntity, home);
			f.Frames(2);
		}
	}
} // namespace
