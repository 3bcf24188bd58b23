// The entity context in a running scene: the order of one frame's phases,
// sub-steps and passes; sub-step counts; the scene's time scale; the own
// spawner at stop and removal; spawners leaving with despawns queued.
#include <gtest/gtest.h>

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "PhaseTraceTypes.h"
#include "Support/TestFiles.h"

namespace
{
	struct oSDeletionProbe
	{
		void OnDestroyed(oCEntity&) { oCSceneTrace::Add("entity deleted"); }
	};

	// Counts the runs of a sub-scheduler and keeps their deltas.
	struct oSStepCounter
	{
		void Run(oSTime const& time) { m_afDeltas.push_back(time.m_fDelta); }
		void OnPass(oCEntitySceneContext::EPass pass, oSTime const&) { m_uDispatches += pass == oCEntitySceneContext::PassDispatch; }
		std::vector<float> m_afDeltas;
		unsigned m_uDispatches = 0;
	};

	oCEntitySpawnerGo* oFindSpawner(oCGameLevel const& level, char const* name)
	{
		return dynamic_cast<oCEntitySpawnerGo*>(level.FindGameObjectByName(oCTStr<char>(name)));
	}
} // namespace

// The level holds a spawner whose template inherits "Slow" (priority 10,
// pushing the entity along x) from a model and holds "Fast" (20) and
// "Killer" (0, step only, asks its entity's destruction at its fourth step
// run: the first sub-step of frame 2). The golden shows per frame: the
// pre-update and a dispatch, three sub-steps of 0.04, 0.04 and 0.02 s at t,
// t + 0.04 and t + 0.08 each followed by a dispatch, with the velocity step
// (500) moving the entity before the components (x), the post-update and a
// dispatch, the last update, a dispatch, the despawn pass and the waiting
// list. The components are torn down at the dispatch after the asking
// sub-step, the entity deleted in that frame's despawn pass; frame 3 runs
// passes only. Rewrite on purpose: TARN_UPDATE_GOLDEN=1.
TEST(EntitySceneContext, PhaseTraceOfALevelSpawner)
{
	oCGameLevel level; // outlives the world, which takes it out of the scene
	oSPhaseWorld world;
	ASSERT_TRUE(world.m_oRun.LoadLevel(level, TARN_TEST_DATA "/spawner_trace.level.ot"));
	oCEntitySpawnerGo* spawner = oFindSpawner(level, "Spawner");
	ASSERT_NE(spawner, nullptr);
	EXPECT_EQ(world.m_oRun.Schedule().find("7000\n6000\n5000\n4000\n"), 0u) << world.m_oRun.Schedule();
	world.m_oRun.Start();
	ASSERT_NE(spawner->GetEntity(), nullptr);
	ASSERT_TRUE(spawner->GetEntity()->IsReady());
	EXPECT_EQ(spawner->GetEntity()->GetComponents().GetLength(), 3u);
	oSDeletionProbe probe;
	spawner->GetEntity()->m_oDestroyedSignal.Add(&probe, &oSDeletionProbe::OnDestroyed);
	oCSceneTrace::Clear();
	world.m_oRun.Steps(3, 0.1f);
	std::string const trace = world.m_oRun.Trace();
	EXPECT_TRUE(oTestMatchesGolden(TARN_TEST_DATA "/spawner_trace.golden.txt", trace)) << trace;
	EXPECT_EQ(spawner->GetEntity(), nullptr);
	EXPECT_FALSE(spawner->IsMustBeSpawned()) << "an entity gone by itself stays gone";
}

// Sub-steps in 32-bit floats: at most 0.04 s each, the remainder last
// however small, a dispatch after each run.
TEST(EntitySceneContext, SubSteps)
{
	struct oSCase
	{
		float m_fFrame;
		unsigned m_uRuns;
		float m_fLast; // delta of the last run
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{0.12f, 3, 0.04f, "0.12 - 0.04 - 0.04 is not above 0.04 in floats"},
		{0.08f, 2, 0.04f, "exactly two steps"},
		{0.05f, 2, 0.01f, "a remainder of about 0.01 still runs"},
		{0.04f, 1, 0.04f, "strictly greater: one run of the whole frame"},
		{1.f / 30.f, 1, 1.f / 30.f, "a 30 Hz frame fits one step"},
		{0.f, 1, 0.f, "a zero frame still runs once with delta 0"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSPhaseWorld world;
		world.m_bTracePasses = false;
		oSStepCounter counter;
		oCCallScheduleStep step(0, oCTStrLiteral<char>("Counter"));
		step.m_oCall = oCTCall1<oSTime const&>(&counter, &oSStepCounter::Run);
		world.m_oContext.GrabStepUpdateScheduler().AddStep(step);
		world.m_oContext.m_oPassSignal.Add(&counter, &oSStepCounter::OnPass);
		oSTime time;
		time.Increment(c.m_fFrame);
		world.m_oContext.RunStepUpdate(time);
		world.m_oContext.GrabStepUpdateScheduler().RemoveStep(step);
		ASSERT_EQ(counter.m_afDeltas.size(), c.m_uRuns);
		EXPECT_EQ(counter.m_uDispatches, c.m_uRuns);
		EXPECT_NEAR(counter.m_afDeltas.back(), c.m_fLast, 1e-6f);
	}
}

// The scene's time scale is the product of the float modifiers; the last
// one removed gives exactly 1.0 and the per-frame step leaves.
TEST(EntitySceneContext, TimeScale)
{
	oSPhaseWorld world;
	world.m_bTracePasses = false;
	oCGameScene& scene = world.m_oRun.GrabScene();
	world.m_oRun.Start();
	oCEntityModifiersHolder& scale = world.m_oContext.GrabTimeScaleModifiers();
	oCEntityFloatModifier half(0.5f), third(1.f / 3.f), slow(0.25f);
	scale.AddMod(half);
	scale.AddMod(third);
	EXPECT_TRUE(world.m_oContext.IsInTimeScaleStep());
	EXPECT_FLOAT_EQ(scene.GetTimeScale(), 0.5f / 3.f);
	// A timed modifier counts until it runs out in the pre-update.
	scale.AddNewTempMod(slow, 0.15f);
	EXPECT_FLOAT_EQ(scene.GetTimeScale(), 0.5f / 3.f * 0.25f);
	world.m_oRun.Steps(2, 0.1f);
	EXPECT_FLOAT_EQ(scene.GetTimeScale(), 0.5f / 3.f);
	scale.RemoveMod(half);
	scale.RemoveMod(third);
	EXPECT_EQ(scene.GetTimeScale(), 1.0f);
	EXPECT_FALSE(world.m_oContext.IsInTimeScaleStep());
	// The scaled frame is what the phases see.
	scale.AddMod(half);
	float const before = scene.GetTime().m_fCurrent;
	world.m_oRun.Step(0.1f);
	EXPECT_FLOAT_EQ(scene.GetTime().m_fCurrent - before, 0.05f);
	scale.RemoveMod(half);
	EXPECT_EQ(scene.GetTimeScale(), 1.0f);
}

// The own spawner joins the registry at start; its entities go at stop and
// when the context leaves the scene, and so do the context's steps.
TEST(EntitySceneContext, OwnSpawnerAtStopAndRemoval)
{
	oSPhaseWorld world;
	world.m_bTracePasses = false;
	oCEntitySettings settings;
	settings.OnGameRegister();
	oCEntitySceneContext& context = world.m_oContext;
	oCSpawner& own = context.GrabOwnSpawner();
	EXPECT_TRUE(context.GetSpawners().IsEmpty());
	world.m_oRun.Start();
	EXPECT_EQ(context.GetSpawners().GetFirst(), &own);
	oCEntitySpawnData data;
	own.AddSpawnableObject(*context.CreateNewEntity(settings), data);
	world.m_oRun.Stop();
	EXPECT_TRUE(own.IsEmpty()) << "despawned at stop";
	EXPECT_FALSE(own.IsInList());
	world.m_oRun.Start();
	own.AddSpawnableObject(*context.CreateNewEntity(settings), data);
	world.m_oRun.GrabScene().RemoveSceneContext(context);
	EXPECT_TRUE(own.IsEmpty()) << "despawned at removal";
	EXPECT_EQ(world.m_oRun.Schedule().find("7000"), std::string::npos);
	EXPECT_EQ(oGetEntityContext(world.m_oRun.GrabScene()), nullptr);
	world.m_oRun.Stop();
	settings.OnGameUnregister();
}

// A spawner leaving the registry with a despawn still queued has it done
// then: the destroyed entity does not outlive the registration.
TEST(EntitySceneContext, UnregisterProcessesQueuedDespawns)
{
	oSPhaseWorld world;
	world.m_bTracePasses = false;
	oCEntitySettings settings;
	settings.OnGameRegister();
	oCEntitySceneContext& context = world.m_oContext;
	oCSpawner spawner;
	spawner.SetSpawnContext(&context);
	context.RegisterSpawner(spawner);
	context.RegisterSpawner(spawner); // listed once
	EXPECT_EQ(context.GetSpawners().GetLength(), 1u);
	oCEntity* entity = context.CreateNewEntity(settings);
	oCEntitySpawnData data;
	spawner.AddSpawnableObject(*entity, data);
	entity->Despawn(false);
	EXPECT_EQ(spawner.ComputeSpawned(), 1u) << "asked: waits for the pass";
	context.UnregisterSpawner(spawner);
	EXPECT_TRUE(spawner.IsEmpty());
	EXPECT_FALSE(spawner.IsInList());
	context.UnregisterSpawner(spawner); // not listed: nothing
	settings.OnGameUnregister();
}
