// Wandering about a rectangle and meandering, on the entity scene fixture
// of the enemy controller's tests, with injected draws.

#include <cmath>

#include "GameEntity/Move/oEntityCpntLookAt.h"
#include "K7BehaviorDraws.h"
#include "K7EnemyFight.h"
#include "Tarn/Enemies/Behaviors/oK7MoveRandomlyBehavior.h"
#include "Tarn/Enemies/Behaviors/oK7WanderBehavior.h"

namespace
{
	oSTime Step(float dt)
	{
		oSTime t;
		t.Increment(dt);
		return t;
	}

	// The enemy linked at (10, 0, 5), the wanderer on in place of the base
	// state's behaviour.
	oCK7EntityCpntWanderEnemyBehavior* StartWander(K7Fighter& f, oCVec2 const& size)
	{
		auto& s = f.m_oWorld.Add<oCK7EntityCpntWanderEnemyBehaviorSettings>(*f.m_pModel, "Wander");
		s.m_v2AreaSize = size;
		f.m_pHero = &f.m_oWorld.Spawn(*f.m_pHeroModel, oCVec3(30.f, 0.f, 30.f));
		f.m_pEntity = &f.m_oWorld.Spawn(*f.m_pModel, oCVec3(10.f, 0.f, 5.f));
		f.m_pBrain = K7EnemyWorld::Find<oCK7EntityCpntCrazyEnemyController>(*f.m_pEntity, "Brain");
		f.m_oWorld.Frame();
		oIEntityCpnt::SafeDeactivate(K7EnemyWorld::Find<oIEntityCpnt>(*f.m_pEntity, "Walk"));
		auto* wander = K7EnemyWorld::Find<oCK7EntityCpntWanderEnemyBehavior>(*f.m_pEntity, "Wander");
		oIEntityCpnt::SafeActivate(wander);
		return wander;
	}

	// Area (4, 2) around home (10, 5): x in [8, 12), z in [4, 6), steps of
	// 0.004 and 0.002, height 0; the draws are x then z.
	TEST(K7Wander, PointsFillTheHomeRectangleInStepsOfAThousandth)
	{
		K7Fighter f;
		auto* wander = StartWander(f, oCVec2(4.f, 2.f));
		ASSERT_TRUE(wander && wander->IsActivated());
		struct oSRow
		{
			int m_iDrawX, m_iDrawZ;
			float m_fX, m_fZ;
			char const* m_szWhy;
		} const rows[] = {
			{0, 0, 8.f, 4.f, "the lowest draws: the corner, included"},
			{999, 999, 11.996f, 5.998f, "the highest: one step short of the far corner"},
			{1, 1, 8.004f, 4.002f, "one step"},
			{500, 1500, 10.f, 5.f, "draws are taken modulo 1000"},
		};
		for (oSRow const& row : rows)
		{
			SCOPED_TRACE(row.m_szWhy);
			K7BehaviorDraws draws({row.m_iDrawX, row.m_iDrawZ});
			wander->ComputeWander(Step(10.f));
			EXPECT_EQ(K7BehaviorDraws::Taken(), 2u);
			EXPECT_NEAR(wander->GetPosToMove().m_fX, row.m_fX, 1e-4f);
			EXPECT_NEAR(wander->GetPosToMove().m_fZ, row.m_fZ, 1e-4f);
			EXPECT_EQ(wander->GetPosToMove().m_fY, 0.f);
		}
	}

	// Reached 1 s into the 10 s period: the next point 2 s later; reached
	// with 1 s left: nothing changes.
	TEST(K7Wander, TheWaitAfterReachingShortensThePeriodOnly)
	{
		K7Fighter f;
		auto* wander = StartWander(f, oCVec2(4.f, 2.f));
		ASSERT_TRUE(wander && wander->IsActivated());
		K7BehaviorDraws draws({});
		wander->ComputeWander(Step(10.f));
		ASSERT_FLOAT_EQ(wander->GetWanderTimer(), 10.f);
		wander->ComputeWander(Step(1.f));
		wander->TargetLocationReached();
		EXPECT_FLOAT_EQ(wander->GetWanderTimer(), 2.f) << "9 s left: cut to the wait";
		wander->ComputeWander(Step(10.f)); // a new point, a new period
		wander->ComputeWander(Step(9.f));
		wander->TargetLocationReached();
		EXPECT_NEAR(wander->GetWanderTimer(), 1.f, 1e-5f) << "1 s left: kept";
	}

	// Both bounds π at frame times from tiny to huge: the turn speed stays in
	// [-π, π]; a target 1 m ahead every frame sends reached false each time.
	TEST(K7MoveRandomly, TheTurnSpeedStaysBoundedAndEveryFrameIsANewTarget)
	{
		K7Fighter f;
		f.m_oWorld.Add<oCK7EntityCpntMoveRandomlyEnemyBehaviorSettings>(*f.m_pModel, "Meander");
		f.m_oWorld.Add<oCEntityCpntLookAtSettings>(*f.m_pModel, "LookAt");
		f.Spawn();
		f.Frames(1);
		f.Done("Walk");
		auto* meander = K7EnemyWorld::Find<oCK7EntityCpntMoveRandomlyEnemyBehavior>(*f.m_pEntity, "Meander");
		oIEntityCpnt::SafeActivate(meander);
		ASSERT_TRUE(meander && meander->IsActivated());
		K7SignalTrace trace;
		trace.Watch(*meander, {oIK7EntityCpntEnemyBehavior::c_iReachedSignalId});
		float const dts[] = {1e-4f, 1.f / 60.f, 0.5f, 10.f, 1000.f};
		for (float dt : dts)
			for (int draw : {999, 0})
			{
				SCOPED_TRACE(dt);
				K7BehaviorDraws draws({draw, draw, draw, draw});
				trace.m_aoEntries.clear();
				for (int i = 0; i < 3; ++i)
					meander->PreUpdate(Step(dt));
				EXPECT_LE(std::fabs(meander->GetTurnSpeed()), 3.1415927f);
				EXPECT_TRUE(std::isfinite(meander->GetHeading()));
				ASSERT_FALSE(trace.m_aoEntries.empty());
				for (auto const& e : trace.m_aoEntries)
					EXPECT_FALSE(e.m_oValue.GetBool());
			}
	}

	TEST(K7MoveRandomly, WithoutALookAtComponentEveryActivationIsUndone)
	{
		K7Fighter f;
		f.m_oWorld.Add<oCK7EntityCpntMoveRandomlyEnemyBehaviorSettings>(*f.m_pModel, "Meander");
		f.Spawn();
		f.Frames(1);
		f.Done("Walk");
		auto* meander = K7EnemyWorld::Find<oCK7EntityCpntMoveRandomlyEnemyBehavior>(*f.m_pEntity, "Meander");
		oIEntityCpnt::SafeActivate(meander);
		f.Frames(1);
		ASSERT_NE(meander, nullptr);
		EXPECT_FALSE(meander->IsActivated());
	}
} // namespace
