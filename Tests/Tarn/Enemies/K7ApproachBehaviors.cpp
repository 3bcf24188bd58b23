// The ring around the hero and the walk to the alert position, on the
// entity scene fixture of the enemy controller's tests.

#include <cmath>

#include "K7BehaviorDraws.h"
#include "K7EnemyFight.h"
#include "Tarn/Enemies/Behaviors/oK7MoveNearAlertPositionBehavior.h"
#include "Tarn/Enemies/Behaviors/oK7MoveNearPlayerBehavior.h"

namespace
{
	template <class TSettings>
	TSettings& AddBehavior(K7Fighter& f, char const* name)
	{
		return f.m_oWorld.Add<TSettings>(*f.m_pModel, name);
	}

	// The enemy in combat (TargetFound), knowing the target at t, then the behaviour on.
	template <class TCpnt>
	TCpnt* StartInCombat(K7Fighter& f, char const* name, oCVec3 const& t)
	{
		f.Spawn();
		f.Frames(1);
		f.m_pAttacker->Report(true, t);
		f.m_pBrain->SetStateAsTargetFound();
		f.Frames(1);
		EXPECT_TRUE(f.m_pBrain->IsInCombat());
		EXPECT_TRUE(f.m_pBrain->IsStateTargetFound() || f.m_pBrain->IsStateAggro());
		auto* behavior = K7EnemyWorld::Find<TCpnt>(*f.m_pEntity, name);
		oIEntityCpnt::SafeActivate(behavior);
		return behavior;
	}

	void Place(oCEntity& entity, oCVec3 const& at) { entity.Teleport(at, entity.GetOrientation()); }

	// Ring (2, 4) around the origin: walks to the middle, settles inside,
	// leaves only 0.2 m past either edge; on the target itself its facing
	// (+z) is the way out.
	TEST(K7MoveNearPlayer, TheRingAroundTheTargetWithItsHysteresis)
	{
		K7Fighter f;
		auto& s = AddBehavior<oCK7EntityCpntMoveNearPlayerEnemyBehaviorSettings>(f, "Near");
		s.m_fReachDistance = 2.f;
		s.m_fLeaveDistance = 4.f;
		oCVec3 const t(0.f, 0.f, 0.f);
		auto* near = StartInCombat<oCK7EntityCpntMoveNearPlayerEnemyBehavior>(f, "Near", t);
		ASSERT_NE(near, nullptr);
		struct oSRow
		{
			oCVec3 m_v3At;
			bool m_bReached;
			oCVec3 m_v3Target;
			char const* m_szWhy;
		} const rows[] = {
			{oCVec3(6.f, 0.f, 0.f), false, oCVec3(3.f, 0.f, 0.f), "6 m away: the ring's middle towards it"},
			{oCVec3(3.9f, 0.f, 0.f), true, oCVec3(3.9f, 0.f, 0.f), "under 4 m: settles where it stands"},
			{oCVec3(4.1f, 0.f, 0.f), true, oCVec3(4.1f, 0.f, 0.f), "settled: 4.1 m is within the margin"},
			{oCVec3(4.2f, 0.f, 0.f), false, oCVec3(3.f, 0.f, 0.f), "4.2 m: leaves"},
			{oCVec3(0.f, 0.f, 3.f), true, oCVec3(0.f, 0.f, 3.f), "back in the ring"},
			{oCVec3(0.f, 0.f, 1.85f), true, oCVec3(0.f, 0.f, 1.85f), "settled: 1.85 m is within the margin"},
			{oCVec3(0.f, 0.f, -1.8f), false, oCVec3(0.f, 0.f, -3.f), "1.8 m: out on its own side"},
		};
		for (oSRow const& row : rows)
		{
			SCOPED_TRACE(row.m_szWhy);
			Place(*f.m_pEntity, row.m_v3At);
			f.Frames(1);
			ASSERT_TRUE(near->IsActivated());
			EXPECT_EQ(near->IsTargetReached(), row.m_bReached);
			EXPECT_NEAR(near->GetPosToMove().m_fX, row.m_v3Target.m_fX, 1e-3f);
			EXPECT_NEAR(near->GetPosToMove().m_fZ, row.m_v3Target.m_fZ, 1e-3f);
			EXPECT_NEAR(near->GetDirectionToLook().m_fX, t.m_fX - row.m_v3At.m_fX, 1e-4f) << "faces the target, not normalised";
		}
		// Exactly on the target (the controller never keeps one that close,
		// so the step is asked directly): its facing, +z, is the way out.
		oCVec3 const at = f.m_pEntity->GetPosition();
		oK7RingStep(*near, at, 2.f, 4.f);
		EXPECT_FALSE(near->IsTargetReached());
		EXPECT_NEAR(near->GetPosToMove().m_fX, at.m_fX, 1e-4f);
		EXPECT_NEAR(near->GetPosToMove().m_fZ, at.m_fZ + 3.f, 1e-4f);
	}

	TEST(K7MoveNearPlayer, DefaultsSettleAnywhereUnderThreeMetresAndLeavingCombatSwitchesItOff)
	{
		K7Fighter f;
		AddBehavior<oCK7EntityCpntMoveNearPlayerEnemyBehaviorSettings>(f, "Near");
		auto* near = StartInCombat<oCK7EntityCpntMoveNearPlayerEnemyBehavior>(f, "Near", oCVec3(1.f, 0.f, 4.f));
		ASSERT_NE(near, nullptr);
		Place(*f.m_pEntity, oCVec3(1.f, 0.f, 1.f)); // 3 m: on the edge, outside
		f.Frames(1);
		EXPECT_FALSE(near->IsTargetReached());
		EXPECT_NEAR(near->GetPosToMove().m_fZ, 2.5f, 1e-4f) << "1.5 m from the target";
		Place(*f.m_pEntity, oCVec3(1.f, 0.f, 1.1f));
		f.Frames(1);
		EXPECT_TRUE(near->IsTargetReached());
		f.m_pAttacker->Report(false);
		f.m_pBrain->SetStateAsAlert(oCVec3(1.f, 0.f, 4.f), 0.5f);
		f.Frames(2);
		EXPECT_FALSE(near->IsActivated()) << "out of combat: off by itself";
	}

	// A bad ring (inner above outer) is the outer circle: it still settles.
	TEST(K7MoveNearPlayer, AnInnerRadiusAboveTheOuterOneIsTakenAsTheOuter)
	{
		K7Fighter f;
		auto& s = AddBehavior<oCK7EntityCpntMoveNearPlayerEnemyBehaviorSettings>(f, "Near");
		s.m_fReachDistance = 5.f;
		s.m_fLeaveDistance = 2.f;
		auto* near = StartInCombat<oCK7EntityCpntMoveNearPlayerEnemyBehavior>(f, "Near", oCVec3(1.f, 0.f, 7.f));
		ASSERT_NE(near, nullptr);
		f.Frames(1);
		EXPECT_NEAR(near->GetPosToMove().m_fZ, 5.f, 1e-4f) << "2 m from the target";
		Place(*f.m_pEntity, oCVec3(1.f, 0.f, 5.f));
		f.Frames(1);
		EXPECT_FALSE(near->IsTargetReached()) << "the edge itself is outside";
		EXPECT_TRUE(std::isfinite(near->GetPosToMove().m_fX));
	}

	class K7MoveNearAlertPosition : public testing::Test
	{
	protected:
		// Alert at the enemy's spawn (1, 0, 1), the enemy facing -x: nothing
		// fills or drains the ratio during the test.
		oCK7EntityCpntMoveNearAlertPositionEnemyBehavior* Start(float period)
		{
			auto& s = AddBehavior<oCK7EntityCpntMoveNearAlertPositionEnemyBehaviorSettings>(m_oF, "Look");
			s.m_fLookAroundPeriod = period;
			m_oF.m_pSettings->m_oAlertIncreaseTime.GrabDefaultValue().SetValue(1000.f);
			m_oF.m_pSettings->m_oAlertDecreaseTime.GrabDefaultValue().SetValue(1000.f);
			m_oF.Spawn();
			m_oF.m_pEntity->SetOrientation(oCQuaternion::FromAtAndUp(oCVec3(-1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f)));
			m_oF.Frames(1);
			m_oF.m_pBrain->SetStateAsAlert(oCVec3(1.f, 0.f, 1.f), 0.5f);
			m_oF.Frames(1);
			EXPECT_TRUE(m_oF.m_pBrain->IsStateAlert());
			auto* look = K7EnemyWorld::Find<oCK7EntityCpntMoveNearAlertPositionEnemyBehavior>(*m_oF.m_pEntity, "Look");
			oIEntityCpnt::SafeActivate(look);
			return look;
		}
		K7Fighter m_oF;
	};

	// Draw 250 is a quarter turn: the first one turns world +z (not the
	// enemy's -x facing) to +x, then +x to -z.
	TEST_F(K7MoveNearAlertPosition, TheFirstTurnStartsFromWorldZAndAPeriodOfZeroTurnsEveryReachedFrame)
	{
		auto* look = Start(0.f);
		K7BehaviorDraws draws({250, 250});
		ASSERT_TRUE(look && look->IsActivated());
		m_oF.Frames(1);
		ASSERT_TRUE(look->IsTargetReached()) << "standing on the alert position";
		m_oF.Frames(1);
		EXPECT_NEAR(look->GetDirectionToLook().m_fX, 1.f, 1e-4f);
		EXPECT_NEAR(look->GetDirectionToLook().m_fZ, 0.f, 1e-4f);
		m_oF.Frames(1);
		EXPECT_NEAR(look->GetDirectionToLook().m_fX, 0.f, 1e-4f);
		EXPECT_NEAR(look->GetDirectionToLook().m_fZ, -1.f, 1e-4f);
	}

	TEST_F(K7MoveNearAlertPosition, ItTurnsOncePerPeriodAndFollowsAMovedAlertPosition)
	{
		auto* look = Start(0.5f);
		K7BehaviorDraws draws({500});
		ASSERT_TRUE(look && look->IsActivated());
		m_oF.Frames(20);
		EXPECT_NEAR(look->GetDirectionToLook().m_fZ, 1.f, 1e-4f) << "a third of a second: no turn yet";
		m_oF.Frames(15);
		EXPECT_NEAR(look->GetDirectionToLook().m_fZ, -1.f, 1e-4f) << "half a turn from +z";
		m_oF.m_pBrain->UpdateAlertPos(oCVec3(6.f, 0.f, 1.f));
		m_oF.Frames(1);
		EXPECT_FALSE(look->IsTargetReached());
		EXPECT_FLOAT_EQ(look->GetPosToMove().m_fX, 6.f);
		EXPECT_NEAR(look->GetDirectionToLook().m_fZ, -1.f, 1e-4f) << "reached at the frame's start: still looking around";
		m_oF.Frames(1);
		EXPECT_FLOAT_EQ(look->GetDirectionToLook().m_fX, 5.f) << "then towards the alert position";
	}
} // namespace
