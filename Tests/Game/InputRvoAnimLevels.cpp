// The Input, Rvo and AnimTester test levels of TarnResources/Levels/Tests/
// (tools/make_test_levels.py): each read from its text file and again from
// the binary form of what was read, then started and played 120 frames in a
// headless scene; their objects are there and the crowd walks.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Game/Tests/oAnimTesterGo.h"
#include "Game/Tests/oInputTestGo.h"
#include "Game/Tests/oRVOTestGo.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Support/SceneRunner.h"
#include "Support/TestSerialization.h"

namespace
{
	template <class T>
	unsigned oCountOf(oCGameLevel const& level)
	{
		unsigned n = 0;
		for (oCGameObject const* go : level.GetGameObjects())
			n += dynamic_cast<T const*>(go) ? 1u : 0u;
		return n;
	}

	// The level as read from its file, or from the binary form of that.
	bool oReadTestLevel(char const* name, bool binary, oCGameLevel& into)
	{
		std::string const path = std::string(TARN_RESOURCES) + "/Levels/Tests/" + name + ".level.ot";
		if (!binary)
		{
			oCSceneRunner reader;
			return reader.LoadLevel(into, path) && (reader.RemoveLevel(into), true);
		}
		oCGameLevel text;
		oCSceneRunner reader;
		if (!reader.LoadLevel(text, path))
			return false;
		reader.RemoveLevel(text);
		return oTestLoadObject(into, oTestSaveObject(text, true), true);
	}
} // namespace

TEST(InputRvoAnimLevels, EachReadsInBothFormsAndPlays)
{
	struct
	{
		char const* m_szName;
		unsigned m_uInputTests, m_uAgents, m_uRvoTests, m_uTesters;
	} const levels[] = {
		{"Input", 1, 0, 0, 0},
		{"Rvo", 0, 12, 1, 0},
		{"AnimTester", 0, 0, 0, 1},
	};
	for (auto const& l : levels)
		for (bool binary : {false, true})
		{
			SCOPED_TRACE(std::string(l.m_szName) + (binary ? " (binary)" : " (text)"));
			oCGameLevel level;
			ASSERT_TRUE(oReadTestLevel(l.m_szName, binary, level));
			EXPECT_EQ(oCountOf<oCInputTestGo>(level), l.m_uInputTests);
			EXPECT_EQ(oCountOf<oCRVOTestAgentGo>(level), l.m_uAgents);
			EXPECT_EQ(oCountOf<oCRVOTestGo>(level), l.m_uRvoTests);
			EXPECT_EQ(oCountOf<oCAnimTesterGO>(level), l.m_uTesters);
			oCSceneRunner run;
			run.AddLevel(level);
			run.Start();
			run.Steps(120, 1.f / 60.f);
			for (oCGameObject* go : level.GetGameObjects())
			{
				if (oCRVOTestAgentGo* agent = dynamic_cast<oCRVOTestAgentGo*>(go))
				{
					EXPECT_NE(agent->GetSceneGo(), nullptr);
					oCVec3 const before = agent->GetInitialPos() - agent->m_v3Target;
					oCVec3 const now = agent->GetPosition() - agent->m_v3Target;
					EXPECT_LT(now.GetNorm(), before.GetNorm() - 1.f) << "two seconds on, nearer its target";
				}
				else if (oCRVOTestGo* test = dynamic_cast<oCRVOTestGo*>(go))
				{
					EXPECT_EQ(test->GetObstacleNodeCount(), 6u);
				}
				else if (oCAnimTesterGO* tester = dynamic_cast<oCAnimTesterGO*>(go))
				{
					EXPECT_EQ(std::string(tester->m_rAnimation.GetPath().GetPtr()), "WalkerWalk.animsrc");
				}
			}
			run.Stop();
			run.RemoveLevel(level);
		}
	// The walker's requests stay in the libraries: gone before they are.
	g_oGeometryLibrary.Clear();
	g_oMeshLibrary.Clear();
	g_oMeshBufferLibrary.Clear();
	g_oSkeletonLibrary.Clear();
	g_oAnimationLibrary.Clear();
}
