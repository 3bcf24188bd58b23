// The RVO test objects: an agent's arrival and stop, the crowd of agents
// reaching their targets apart, the single test's seeded scatter, and their
// stored forms (a typed older agent among them).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Game/Tests/oRVOTestGo.h"
#include "Support/SceneRunner.h"
#include "Support/TestSerialization.h"

namespace
{
	// At this step the crowd test's 1200 frames make 40 seconds, and its steering weight of 30
	// times the step is exactly one full blend per frame; another step would change both.
	constexpr float c_fDelta = 1.f / 30.f;

	// Tests put their objects into m_oLevel and set the fields first, then call Begin. Starting
	// hands the settings on to the nodes, so a value the test wants in force has to be there
	// before that.
	class RVOTestObjects : public ::testing::Test
	{
	protected:
		// Runs after a failed ASSERT as well, so the level leaves the scene before the members are
		// destroyed. Because it stops the run whenever Begin was called, a test that stops by
		// itself has to start again before it ends.
		void TearDown() override
		{
			if (m_bIn)
			{
				m_oRun.Stop();
				m_oRun.RemoveLevel(m_oLevel);
			}
		}
		// The counter keeps names apart within one test: Agent0, Agent1 and so on.
		oCRVOTestAgentGo* AddAgent(oCVec3 const& from, oCVec3 const& to)
		{
			oCRVOTestAgentGo* agent = oTestAddNamedGo<oCRVOTestAgentGo>(m_oLevel, ("Agent" + std::to_string(m_uAgents++)).c_str());
			agent->SetInitialPos(from);
			agent->m_v3Target = to;
			return agent;
		}
		void Begin()
		{
			m_oRun.AddLevel(m_oLevel);
			// Set as soon as the level is in, since from here on TearDown has to take it out.
			m_bIn = true;
			m_oRun.Start();
		}

		oCSceneRunner m_oRun;
		oCGameLevel m_oLevel;
		bool m_bIn = false;
		unsigned m_uAgents = 0;
	};
} // namespace

TEST_F(RVOTestObjects, AnAgentOnItsTargetAsksForNoVelocity)
{
	oCRVOTestSceneGo* scene = oTestAddNamedGo<oCRVOTestSceneGo>(m_oLevel, "Scene");
	scene->m_fRadius = 0.5f;
	// Start and target are the same point, so the arrival steering has no distance to cover.
	oCRVOTestAgentGo* still = AddAgent(oCVec3(2.f, 0.f, 3.f), oCVec3(2.f, 0.f, 3.f));
	oCRVOTestAgentGo* walker = AddAgent(oCVec3(-20.f, 0.f, 0.f), oCVec3(-10.f, 0.f, 0.f));
	Begin();
	ASSERT_EQ(still->GetSceneGo(), scene);
	// The agent was given no radius of its own; 0.5 can only have come from the scene object found
	// at start.
	EXPECT_EQ(still->GetNode().m_fRadius, 0.5f) << "the scene's radius";
	EXPECT_EQ(still->GetNode().GetGpnRoot(), &scene->GrabRoot());
	m_oRun.Step(c_fDelta);
	ASSERT_NE(still->GetResult(), nullptr);
	EXPECT_EQ(still->GetResult()->GetTargetVelocity(), oCVec3::Null);
	EXPECT_EQ(still->GetArrivalVelocity(), oCVec3::Null);
	EXPECT_EQ(still->GetPosition(), oCVec3(2.f, 0.f, 3.f));
	EXPECT_TRUE(still->IsStopped());
	// 10 m away with a slowing radius of 10: the full top speed toward it.
	EXPECT_NEAR(walker->GetArrivalVelocity().m_fX, 5.f, 1e-5f);
	EXPECT_GT(walker->GetPosition().m_fX, -20.f);
	EXPECT_FALSE(walker->IsStopped());

	// Stopping has to undo what starting linked: the scene object, the result and the node's place
	// under the root are gone, so nothing points into a scene that no longer runs.
	m_oRun.Stop();
	EXPECT_EQ(still->GetSceneGo(), nullptr);
	EXPECT_EQ(still->GetResult(), nullptr);
	EXPECT_EQ(still->GetNode().GetGpnRoot(), nullptr);
	// TearDown will stop the run once more, so it is handed back started.
	m_oRun.Start();
}

TEST_F(RVOTestObjects, StoppedAtExactlyTheStopSpeed)
{
	oCRVOTestSceneGo* scene = oTestAddNamedGo<oCRVOTestSceneGo>(m_oLevel, "Scene");
	scene->m_oTargetSteering.m_fWeight = 0.f; // the velocity stays as set
	// 0.25 and its square 0.0625 are both exact in binary, so the equal cases do not hang on
	// rounding. The last case, 0.2500001f, lies three float steps higher.
	scene->m_fMaxSpeedToStop = 0.25f;
	oCRVOTestAgentGo* agent = AddAgent(oCVec3::Null, oCVec3::Null);
	Begin();
	struct
	{
		oCVec3 m_v3Velocity;
		bool m_bStopped;
		char const* m_szWhy;
	} const cases[] = {
		{oCVec3(0.25f, 0.f, 0.f), true, "exactly the stop speed counts as stopped"},
		{oCVec3(0.f, 0.f, -0.25f), true, "along z too"},
		{oCVec3(0.f, 9.f, 0.25f), true, "the vertical part does not count"},
		{oCVec3(0.2500001f, 0.f, 0.f), false, "just above it moves"},
	};
	for (auto const& c : cases)
	{
		// Set before the step because the stopped flag is worked out during it. For (0, 9, 0.25)
		// the full length is about 9, but the horizontal length is 0.25, which still counts as
		// stopped.
		agent->SetVelocity(c.m_v3Velocity);
		m_oRun.Step(c_fDelta);
		EXPECT_EQ(agent->IsStopped(), c.m_bStopped) << c.m_szWhy;
		EXPECT_EQ(agent->GetNode().m_bHasVelocity, !c.m_bStopped) << c.m_szWhy << ": the node refreshed after the motion";
	}
}

TEST_F(RVOTestObjects, WithoutASceneObjectAnAgentStaysInert)
{
	// The target is 8 m away, so an unchanged position below means the agent did not act, not that
	// it had arrived.
	oCRVOTestAgentGo* agent = AddAgent(oCVec3(1.f, 0.f, 1.f), oCVec3(9.f, 0.f, 1.f));
	Begin();
	EXPECT_EQ(agent->GetSceneGo(), nullptr);
	m_oRun.Steps(3, c_fDelta);
	EXPECT_EQ(agent->GetPosition(), oCVec3(1.f, 0.f, 1.f));
	EXPECT_EQ(agent->GetResult(), nullptr);
	EXPECT_NE(m_oRun.Schedule().find("10\n"), std::string::npos) << "its steps stay registered";
}

// 50 agents start on a seeded scatter in a 54 m square and walk to a
// scatter of targets; the trace of positions shows every target reached and
// no two agents ever closer than twice the radius.
TEST_F(RVOTestObjects, ACrowdReachesItsTargetsApart)
{
	oCRVOTestSceneGo* scene = oTestAddNamedGo<oCRVOTestSceneGo>(m_oLevel, "Scene");
	scene->m_fRadius = 0.5f;
	// At 2.5 m/s the 40 simulated seconds cover 100 m. The longest way, corner to corner of the 54
	// m square, is about 76 m, which leaves time for detours.
	scene->m_fVelocityMax = 2.5f;
	scene->m_oTargetSteering.m_fRadius = 2.f;
	// A finer grid and a dearer impact than the defaults: the sampled choice
	// then keeps the agents apart.
	scene->m_oRVOSettings.m_uCellSideCount = 9;
	scene->m_oRVOSettings.m_fTOIWeight = 8.f;
	scene->m_oTargetSteering.m_fWeight = 30.f; // times the frame: the chosen velocity at once
	constexpr unsigned c_uCount = 50;
	// One seed feeds both scatters, the second carrying on where the first stopped. The sequence
	// of std::rand differs between C libraries, so the layout repeats on one platform but need not
	// match another's.
	std::srand(1789);
	// Cells of a 10 x 10 grid, 6 m apart, drawn without repeat: starts and
	// targets both begin clear of each other.
	auto scatter = [](std::vector<oCVec3>& out) {
		// Each call starts from a full list, so cells are distinct within one scatter only: one
		// agent's target may be another agent's start.
		std::vector<int> cells(100);
		for (int i = 0; i < 100; ++i)
			cells[size_t(i)] = i;
		for (unsigned i = 0; i < c_uCount; ++i)
		{
			// A partial shuffle: the pick falls between i and 99, so cells already drawn are not
			// touched again. With i = 49 and a draw of 999, 999 * 51 / 1000 gives 50 and the pick
			// is 99. Multiplying before dividing matters, as the integer division would otherwise
			// yield 0.
			size_t const pick = i + size_t(std::rand() % 1000) * (100 - i) / 1000;
			std::swap(cells[i], cells[pick]);
			// The cell number splits into column and row. Cell 37 is column 7, row 3 and lands at
			// (15, 0, -9); cells 0 and 99 are the corners at -27 and 27.
			out.push_back(oCVec3(float(cells[i] % 10) * 6.f - 27.f, 0.f, float(cells[i] / 10) * 6.f - 27.f));
		}
	};
	std::vector<oCVec3> starts, targets;
	scatter(starts);
	scatter(targets);
	std::vector<oCRVOTestAgentGo*> agents;
	for (unsigned i = 0; i < c_uCount; ++i)
		agents.push_back(AddAgent(starts[i], targets[i]));
	Begin();
	float closest = 1e9f;
	unsigned mostNeighbours = 0;
	std::string trace;
	for (unsigned frame = 0; frame < 1200; ++frame)
	{
		m_oRun.Step(c_fDelta);
		for (unsigned i = 0; i < c_uCount; ++i)
		{
			mostNeighbours = std::max(mostNeighbours, agents[i]->GetLastNeighbourCount());
			// Starting at i + 1 visits each pair once, 1225 pairs a frame, and keeps an agent from
			// being measured against itself at distance 0.
			for (unsigned j = i + 1; j < c_uCount; ++j)
			{
				oCVec3 d = agents[i]->GetPosition() - agents[j]->GetPosition();
				// Height is left out, so this is the distance on the ground. It is taken after
				// each step, and a single overlap in any frame stays in the minimum.
				closest = std::min(closest, std::sqrt(d.m_fX * d.m_fX + d.m_fZ * d.m_fZ));
			}
		}
		// Adds a line after frames 150, 300 and so on up to 1200, one for each 5 seconds, shown
		// only when a check fails.
		if (frame % 150 == 149)
			trace += std::to_string(frame + 1) + ": agent 0 at " + std::to_string(agents[0]->GetPosition().m_fX) + ", " +
					 std::to_string(agents[0]->GetPosition().m_fZ) + "\n";
	}
	for (unsigned i = 0; i < c_uCount; ++i)
	{
		// Agent i was made from targets[i], so the two lists share their index.
		oCVec3 const d = agents[i]->GetPosition() - targets[i];
		EXPECT_LT(std::sqrt(d.m_fX * d.m_fX + d.m_fZ * d.m_fZ), 0.3f) << "agent " << i << "\n"
																	  << trace;
	}
	// Two agents of radius 0.5 touch at 1 m.
	EXPECT_GE(closest, 2.f * scene->m_fRadius) << trace;
	EXPECT_LT(mostNeighbours, c_uCount) << "the root is asked about neighbourhoods, not the crowd";
}

TEST_F(RVOTestObjects, TheSingleTestScattersItsObstaclesFromTheSeed)
{
	oCRVOTestGo* test = oTestAddNamedGo<oCRVOTestGo>(m_oLevel, "Test");
	test->SetInitialPos(oCVec3(3.f, 1.f, -2.f));
	test->m_uGpnCount = 4;
	test->m_fGpnSpawnRadius = 8.f;
	test->m_fGpnSpeed = 2.f;
	test->m_fGpnRadius = 0.75f;
	std::srand(42);
	// Twelve draws are three for each of the four nodes. They are recorded first, then the same
	// seed is set again so that the start inside Begin draws the same numbers. Another use of
	// std::rand between the reseeding and the scatter would shift them all.
	std::vector<int> draws;
	for (int i = 0; i < 12; ++i)
		draws.push_back(std::rand() % 1000);
	std::srand(42);
	Begin();
	ASSERT_EQ(test->GetObstacleNodeCount(), 4u);
	for (unsigned i = 0; i < 4; ++i)
	{
		// Angle, distance, heading, node after node.
		float const a = float(draws[3 * i]) * 0.001f * 6.2831855f, d = float(draws[3 * i + 1]) * 0.001f * 8.f;
		// Angles run from +z towards +x. An angle draw of 250 is a quarter turn, so its sine is 1
		// and its cosine 0, and with a distance draw of 500 the node stands 4 m along x from the
		// object, at (7, 1, -2).
		float const b = float(draws[3 * i + 2]) * 0.001f * 6.2831855f;
		oCGlobalPositioningNode const& node = test->GetObstacleNode(i);
		EXPECT_NEAR(node.m_v3Position.m_fX, 3.f + std::sin(a) * d, 1e-5f) << i;
		EXPECT_EQ(node.m_v3Position.m_fY, 1.f) << i;
		EXPECT_NEAR(node.m_v3Position.m_fZ, -2.f + std::cos(a) * d, 1e-5f) << i;
		EXPECT_NEAR(node.m_v3Velocity.m_fX, std::sin(b) * 2.f, 1e-5f) << i;
		EXPECT_NEAR(node.m_v3Velocity.m_fZ, std::cos(b) * 2.f, 1e-5f) << i;
		EXPECT_EQ(node.m_fRadius, 0.75f);
	}
	m_oRun.Step(c_fDelta);
	EXPECT_EQ(test->GetNode().m_v3Position, oCVec3(3.f, 1.f, -2.f)) << "nothing moves";
	// The object was given no rotation, so it faces +z. Neither speed is set in this test; 2.5 and
	// 1 are the object's defaults.
	EXPECT_NEAR(test->GetResult().GetTargetVelocity().m_fZ, 2.5f, 1e-6f) << "the wanted speed along its facing";
	EXPECT_NEAR(test->GetNode().m_v3Velocity.m_fZ, 1.f, 1e-6f) << "the present speed";

	// No obstacles: after a restart the root holds the object's node alone.
	m_oRun.Stop();
	EXPECT_EQ(test->GetObstacleNodeCount(), 0u);
	// The count is read when the scatter is made at start, so it is changed while stopped.
	test->m_uGpnCount = 0;
	m_oRun.Start();
	m_oRun.Step(c_fDelta);
	oCGlobalPositioningNodeRoot::oTResult all;
	test->GrabRoot().GetAllGpn(&all, nullptr);
	ASSERT_EQ(all.GetLength(), 1u);
	EXPECT_EQ(all[0], &test->GetNode());
	EXPECT_EQ(test->GetResult().GetObstacleCount(), 0u);
}

TEST(RVOTestObjectForms, EachObjectThroughBothFormats)
{
	oCRVOTestSceneGo scene;
	scene.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
	scene.m_oRVOSettings.m_uCellSideCount = 9;
	scene.m_fRadius = 0.4f;
	scene.m_fVelocityMax = 2.f;
	scene.m_oTargetSteering.m_fRadius = 3.f;
	scene.m_fMinSpeedToMove = 0.7f;
	scene.m_fMaxSpeedToStop = 0.05f;
	oCRVOTestAgentGo agent;
	agent.SetInitialPos(oCVec3(-1.f, 0.f, 4.f));
	agent.m_v3Target = oCVec3(5.f, 0.f, 6.f);
	oCRVOTestGo test;
	test.m_uGpnCount = 12;
	test.m_fGpnSpawnRadius = 6.f;
	test.m_fTestCurSpeed = 0.5f;
	test.m_oRVOSettings.m_fSideWeight = 1.5f;
	for (bool binary : {false, true})
	{
		// Fresh objects for each format, so values loaded from text cannot satisfy the binary
		// checks.
		oCRVOTestSceneGo s;
		ASSERT_TRUE(oTestLoadObject(s, oTestSaveObject(scene, binary), binary));
		EXPECT_EQ(s.GetInitialPos(), oCVec3(1.f, 2.f, 3.f));
		EXPECT_EQ(s.m_oRVOSettings.m_uCellSideCount, 9u);
		// Compared exactly: 0.4 has no exact binary form, so the text format must write enough
		// digits to give back the same float.
		EXPECT_EQ(s.m_fRadius, 0.4f);
		EXPECT_EQ(s.m_fVelocityMax, 2.f);
		EXPECT_EQ(s.m_oTargetSteering.m_fRadius, 3.f);
		EXPECT_EQ(s.m_fMinSpeedToMove, 0.7f);
		EXPECT_EQ(s.m_fMaxSpeedToStop, 0.05f);
		oCRVOTestAgentGo a;
		ASSERT_TRUE(oTestLoadObject(a, oTestSaveObject(agent, binary), binary));
		EXPECT_EQ(a.GetInitialPos(), oCVec3(-1.f, 0.f, 4.f));
		EXPECT_EQ(a.m_v3Target, oCVec3(5.f, 0.f, 6.f));
		oCRVOTestGo t;
		ASSERT_TRUE(oTestLoadObject(t, oTestSaveObject(test, binary), binary));
		EXPECT_EQ(t.m_uGpnCount, 12u);
		EXPECT_EQ(t.m_fGpnSpawnRadius, 6.f);
		EXPECT_EQ(t.m_fTestCurSpeed, 0.5f);
		EXPECT_EQ(t.m_oRVOSettings.m_fSideWeight, 1.5f);
		// Cut files are refused.
		for (oISerializable* object : {static_cast<oISerializable*>(&scene), static_cast<oISerializable*>(&agent), static_cast<oISerializable*>(&test)})
		{
			std::string const whole = oTestSaveObject(*object, binary);
			oCRVOTestGo cutInto;
			oCRVOTestAgentGo cutAgent;
			oCRVOTestSceneGo cutScene;
			// The cut data must go into an object of the class that wrote it; otherwise the load
			// could fail for the wrong class rather than for the missing end.
			oISerializable& into = object == &scene   ? static_cast<oISerializable&>(cutScene)
								   : object == &agent ? static_cast<oISerializable&>(cutAgent)
													  : static_cast<oISerializable&>(cutInto);
			EXPECT_FALSE(oTestLoadObject(into, whole.substr(0, whole.size() * 2 / 3), binary)) << (binary ? "binary" : "text");
		}
	}
}
// An agent stored at minor 3: a steering definition and two floats before
// the target and three floats after it, all dropped.
TEST(RVOTestObjectForms, AnAgentOfMinorThreeDropsWhatItNoLongerHas)
{
	// Stops after the target without the closing brace, so each case below can add its own ending.
	// Most fields carry no name, so their order decides what they are: if the steering were
	// dropped but not the two floats, the target would read as (0.25, 0.75, 7).
	std::string const head = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=9\n"
							 "*Class0=oIGameObject[6033](1.0)<[45427]\n*Class1=oCGameObject[6034](1.12)<[6033]\n"
							 "*Class2=oIGameComposite[45427](1.0)<[45428]\n*Class3=oIGameAtom[45428](1.1)<[836570]\n"
							 "*Class4=oISynchronizable[836570](1.1)<[1941868]\n*Class5=oISerializable[1941868](1.0)\n"
							 "*Class6=oCPosRotGo[5488622](1.1)<[6034]\n*Class7=oCRVOTestAgentGo[213634106](1.3)<[5488622]\n"
							 "*Class8=oCSteeringDef[205164457](1.0)<[1941868]\n*Objects=0\nObject=C7\n{\n"
							 "b|(null)=0\ns|(null)=\ns|(null)=\nb|(null)=0\nb|(null)=1\nb|(null)=1\nb|(null)=1\n"
							 "u|FlagsMgrVersion=0\nu|Flags=0\nb|(null)=0\ns|=\ns|=\nf|=1\nf|=1\nf|=1\nf|=1\nf|=1\nf|=1\nb|=0\nb|=0\n"
							 // position (2, 0, -3), rotation identity
							 "f|(null)=2\nf|(null)=0\nf|(null)=-3\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=1\n"
							 // the old steering and two floats
							 "(null)=C8\n{\nb|m_bFullCircle=1\nf|m_fAngle=6.28318548\nf|m_fRadius=4\nf|m_fWeight=2\n}\n"
							 "f|(null)=0.25\nf|(null)=0.75\n"
							 // the target
							 "f|(null)=7\nf|(null)=0\nf|(null)=8\n";
	// Values unlike the target's, so a reader that took them for it would be noticed.
	std::string const tail = "f|(null)=11\nf|(null)=12\nf|(null)=13\n}\n";
	oCRVOTestAgentGo agent;
	ASSERT_TRUE(oTestLoadObject(agent, head + tail, false));
	EXPECT_EQ(agent.GetInitialPos(), oCVec3(2.f, 0.f, -3.f));
	EXPECT_EQ(agent.m_v3Target, oCVec3(7.f, 0.f, 8.f));
	// Without the three trailing floats the minor-3 file is cut.
	oCRVOTestAgentGo cut;
	// The closing brace now stands where the first of the three floats is due, and the load must
	// fail rather than accept the target already read.
	EXPECT_FALSE(oTestLoadObject(cut, head + "}\n", false));
	// Minor 4 has no trailing floats.
	oCRVOTestAgentGo four;
	// Only the agent's entry in the class table holds (1.3), so the replacement raises that minor
	// and no other. The steering and the two floats stay in the data, so minor 4 still has to read
	// past them.
	ASSERT_TRUE(oTestLoadObject(four, oTestReplaced(head, "(1.3)", "(1.4)") + "}\n", false));
	EXPECT_EQ(four.m_v3Target, oCVec3(7.f, 0.f, 8.f));
}
