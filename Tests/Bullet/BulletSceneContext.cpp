#include <gtest/gtest.h>

#include <string>

#include "Basis/oDebugDrawFlagsMgr.h"
#include "Bullet/oBulletPhysicModule.h"
#include "Bullet/oBulletSceneContext.h"
#include "Reflection/oIcons.h"
#include "Support/SceneRunner.h"
#include "Support/TestReflection.h"

namespace
{
	// A scene step that traces "step <priority>".
	class oCTracedStep : public oCCallScheduleStep
	{
	public:
		explicit oCTracedStep(int priority) : oCCallScheduleStep(priority, oCTStrLiteral<char>("Traced step"))
		{
			m_oCall = oCTCall1<oSTime const&>(this, &oCTracedStep::_Run);
		}

	private:
		void _Run(oSTime const&) { oCSceneTrace::Add("step " + std::to_string(GetPriority())); }
	};

	// Traces every simulation step Bullet takes, with its length in ms.
	void oTraceTick(btDynamicsWorld*, btScalar step)
	{
		oCSceneTrace::Add("step world " + std::to_string(int(step * 1000.f + 0.5f)));
	}

	oCBulletSceneContext& oMakeContext()
	{
		oCBulletSceneContext* context = static_cast<oCBulletSceneContext*>(g_oBulletPhysicModule.CreateSceneContext());
		context->GrabWorld().GetDynamicsWorld().setInternalTickCallback(&oTraceTick);
		return *context;
	}

	oCDebugDrawFlagsMgr& oFlags()
	{
		return *oCDebugDrawFlagsMgr::GetSingleton();
	}

	// A world that traces the game start and stop it is told of.
	class oCTracingWorld : public oCBulletWorld
	{
	public:
		void GameStart() override { oCSceneTrace::Add("world start"); }
		void GameStop() override { oCSceneTrace::Add("world stop"); }
	};
	class oCTracingContext : public oIPhysicSceneContext
	{
	public:
		~oCTracingContext() override { _LeaveScene(); }
		oIPhysicWorld* GetWorld() override { return &m_oWorld; }
		oCTracingWorld m_oWorld;
	};
} // namespace

TEST(BulletSceneContext, Classes)
{
	oSTestClassRegistration const rows[] = {
		{"oIPhysicSceneContext", 22044925, "oIGameSceneContext", 1, 0, true},
		{"oCBulletSceneContext", 22044924, "oIPhysicSceneContext", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
}

// Joining fills both slots and schedules the world between the navigation
// swap (-4800) and the camera blend (-5000), stepped with the scene's frame
// time; leaving empties the slots, so no query goes through the scene.
TEST(BulletSceneContext, PublishesStepsAndLeaves)
{
	oCSceneTrace::Clear();
	oCSceneRunner run;
	oCGameScene& scene = run.GrabScene();
	oCTracedStep before(-4800), after(-5000);
	scene.GrabScheduler().AddStep(after); // added first: order comes from priorities
	scene.GrabScheduler().AddStep(before);
	oCBulletSceneContext& context = oMakeContext();
	EXPECT_EQ(scene.GetPhysicWorld(), nullptr);

	scene.AddSceneContext(context);
	EXPECT_EQ(scene.GetPhysicContext(), &context);
	EXPECT_EQ(scene.GetPhysicWorld(), &context.GrabWorld());
	EXPECT_EQ(context.GetScene(), &scene);
	EXPECT_EQ(context.GetWorldUpdateStep().GetPriority(), -4900);
	EXPECT_EQ(context.GetWorldUpdateStep().GetScheduler(), &scene.GrabScheduler());

	run.Start();
	run.Steps(2, 0.05f);
	// No sub-steps yet: each frame is one world step of the frame's length.
	EXPECT_EQ(run.Trace("step"), "step -4800\nstep world 50\nstep -5000\nstep -4800\nstep world 50\nstep -5000\n");
	run.Stop();

	scene.RemoveSceneContext(context);
	EXPECT_EQ(scene.GetPhysicContext(), nullptr);
	EXPECT_EQ(scene.GetPhysicWorld(), nullptr);
	EXPECT_EQ(context.GetWorldUpdateStep().GetScheduler(), nullptr);
	EXPECT_EQ(context.GetScene(), nullptr);
	oCSceneTrace::Clear();
	run.Start();
	run.Step(0.05f);
	EXPECT_EQ(run.Trace("step"), "step -4800\nstep -5000\n") << "the world step is gone";
	run.Stop();

	// Handed back while still in a scene, a context leaves it first: no slot
	// is left naming a destroyed world.
	scene.AddSceneContext(context);
	g_oBulletPhysicModule.DestroySceneContext(context);
	EXPECT_EQ(scene.GetPhysicContext(), nullptr);
	EXPECT_EQ(scene.GetPhysicWorld(), nullptr);
	EXPECT_EQ(scene.GetSceneContextCount(), 0u);
	EXPECT_EQ(run.Schedule().find("-4900"), std::string::npos);
	scene.GrabScheduler().RemoveStep(before);
	scene.GrabScheduler().RemoveStep(after);
}

TEST(BulletSceneContext, RegistersThePhysicFlagOnce)
{
	oFlags().UnregisterFlag(oIPhysicSceneContext::c_iDebugDrawFlag);
	oCSceneRunner first, second;
	oCBulletSceneContext& a = oMakeContext();
	oCBulletSceneContext& b = oMakeContext();

	first.GrabScene().AddSceneContext(a);
	oCDebugDrawFlag const* flag = oFlags()._FindFlag(oIPhysicSceneContext::c_iDebugDrawFlag);
	ASSERT_NE(flag, nullptr);
	EXPECT_TRUE(flag->m_sLabel == "Physic");
	EXPECT_TRUE(flag->m_sIcon == oIcons::ColMesh);

	// Renamed meanwhile: a second registration would show as the old label.
	oFlags().RegisterFlag(oIPhysicSceneContext::c_iDebugDrawFlag, oCTStrLiteral<char>("Renamed"), oIcons::ColMesh);
	second.GrabScene().AddSceneContext(b);
	unsigned count = 0;
	for (int id : oFlags().GetIds())
		count += id == oIPhysicSceneContext::c_iDebugDrawFlag;
	EXPECT_EQ(count, 1u);
	EXPECT_TRUE(oFlags()._FindFlag(oIPhysicSceneContext::c_iDebugDrawFlag)->m_sLabel == "Renamed");

	oFlags().RegisterFlag(oIPhysicSceneContext::c_iDebugDrawFlag, oCTStrLiteral<char>("Physic"), oIcons::ColMesh);
	g_oBulletPhysicModule.DestroySceneContext(a);
	g_oBulletPhysicModule.DestroySceneContext(b);
}

TEST(BulletSceneContext, GameStartAndStopReachTheWorld)
{
	oCSceneTrace::Clear();
	oCSceneRunner run;
	oCTracingContext context;
	run.GrabScene().AddSceneContext(context);
	EXPECT_EQ(run.GrabScene().GetPhysicWorld(), &context.m_oWorld);
	run.Start();
	run.Stop();
	EXPECT_EQ(run.Trace("world"), "world start\nworld stop\n");
	run.GrabScene().RemoveSceneContext(context);
}
