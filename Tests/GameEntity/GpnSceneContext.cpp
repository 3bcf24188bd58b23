// The scene's positioning-node context: its fresh state, custom ids and their
// debug-draw flags, roots made on demand with the current bounding, the frame
// step that reshapes every non-empty root once, and the scene's pointer.
#include <gtest/gtest.h>

#include "Basis/oDebugDrawFlagsMgr.h"
#include "GameEntity/oGpnSceneContext.h"
#include "Support/TestDebugDrawFlags.h"

#include <string>
#include <type_traits>
#include <vector>

// A scene keeps a pointer to its context, the scheduler holds the context's update step, and nodes
// point at the roots the context owns. All of these go by address, so a copy would have roots and
// a step that no scene or node knows about.
static_assert(!std::is_copy_constructible_v<oCGpnSceneContext> && !std::is_copy_assignable_v<oCGpnSceneContext>,
	"a context is never copied");

namespace
{
	std::string S(oCTStr<char> const& s) { return std::string(s.GetPtr(), s.GetLength()); }

	// A debug-draw registry of its own for each test; the process-wide one is
	// current again afterwards.
	class GpnSceneContext : public ::testing::Test
	{
	protected:
		// A missing flag gives a readable text instead of a null access, so a failed comparison
		// shows what was absent.
		std::string FlagLabel(int id) const
		{
			oCDebugDrawFlag const* flag = m_pFlags->_FindFlag(id);
			return flag ? S(flag->m_sLabel) : std::string("<none>");
		}

		// Must stay declared before m_pFlags: members are initialised in declaration order, and
		// the pointer below is fetched from this object.
		oCTestDebugDrawFlags m_oOwn;
		oCDebugDrawFlagsMgr* const m_pFlags = m_oOwn.Get();
	};

	// Nine nodes in one spot, enough to split a leaf.
	struct oSCrowd
	{
		// The fields are filled in by hand, including the one that marks the position as set.
		// Because all nine share one spot, a split sends them into the same sub-cell, which is
		// then crowded again.
		explicit oSCrowd(oCVec3 const& at)
		{
			for (oCGlobalPositioningNode& node : m_aNodes)
			{
				node.m_v3Position = at;
				node.m_bHasPosition = true;
				node.m_fRadius = 0.1f;
			}
		}
		oCGlobalPositioningNode m_aNodes[9];
	};

	// The context hands back this very array's address rather than a copy, so the labels must
	// outlive every context they are registered with.
	oCTStr<char> const c_asBodyLabels[] = {oCTStrLiteral<char>("Arms"), oCTStrLiteral<char>("Legs")};
} // namespace

TEST_F(GpnSceneContext, AFreshContextHoldsTheDefaultIdAndItsRoot)
{
	oCGpnSceneContext context;
	ASSERT_EQ(context.GetGpnRootCustomIds().GetLength(), 1u);
	EXPECT_EQ(context.GetGpnRootCustomIds()[0].first, 0);
	EXPECT_EQ(S(context.GetGpnRootIdName(0)), "Default");
	EXPECT_EQ(context.GetGpnRootElementFlagsNumber(0), 0u);
	EXPECT_EQ(context.GetGpnRootElementFlagsLabel(0), nullptr);
	EXPECT_EQ(context.GetGpnRootCount(), 1u);
	ASSERT_NE(context.GetGpnRoot(0), nullptr);
	EXPECT_EQ(context.GetGpnRoot(0)->GetRootBounding(), (oCBox2{oCVec2(-1000, -1000), oCVec2(1000, 1000)}));
	EXPECT_EQ(FlagLabel(oCGpnSceneContext::c_iQuadTreeDebugFlag), "GPN Quad-tree");
	EXPECT_EQ(FlagLabel(0), "GPN - Default");
	// Two flags: one for the quad-tree and one for the default root.
	EXPECT_EQ(m_pFlags->GetIds().GetLength(), 2u);
	EXPECT_FALSE(m_pFlags->IsFlagActive(0)) << "flags start off";

	// Created while the first context is still alive, so both share the same registry.
	oCGpnSceneContext second;
	EXPECT_EQ(m_pFlags->GetIds().GetLength(), 2u) << "a second context registers nothing again";
}

TEST_F(GpnSceneContext, CustomIdsAndTheirLookups)
{
	oCGpnSceneContext context;
	context.AddGpnRootCustomId(5, oCTStrLiteral<char>("Body"), 2, c_asBodyLabels);
	context.AddGpnRootCustomId(5, oCTStrLiteral<char>("Other"), 0, nullptr);
	// The default id plus both entries for 5. Roots and flags are kept per id instead, hence two
	// roots and three flags, the quad-tree's included.
	EXPECT_EQ(context.GetGpnRootCustomIds().GetLength(), 3u) << "duplicates stay";
	EXPECT_EQ(S(context.GetGpnRootIdName(5)), "Body") << "lookups find the first";
	EXPECT_EQ(context.GetGpnRootElementFlagsNumber(5), 2u);
	EXPECT_EQ(context.GetGpnRootElementFlagsLabel(5), c_asBodyLabels);
	EXPECT_EQ(context.GetGpnRootCount(), 2u) << "one root per id";
	EXPECT_EQ(FlagLabel(5), "GPN - Body") << "one flag, from the first name";
	EXPECT_EQ(m_pFlags->GetIds().GetLength(), 3u);

	struct
	{
		int m_iId;
		// Id 5 has two labels, so index 2 is the first one out of range. Id 0 is registered
		// without labels, and 99 is not registered at all.
		unsigned m_uIndex;
		char const* m_szLabel;
	} const labels[] = {{5, 0, "Arms"}, {5, 1, "Legs"}, {5, 2, "(None)"}, {0, 0, "(None)"}, {99, 0, "(None)"}};
	for (auto const& row : labels)
		EXPECT_EQ(S(context.GetGpnRootElementOneFlagLabel(row.m_iId, row.m_uIndex)), row.m_szLabel)
			<< row.m_iId << ", " << row.m_uIndex;
	EXPECT_EQ(S(context.GetGpnRootIdName(99)), "(None)");
	EXPECT_TRUE(context.GetGpnRootElement(99).m_sName.IsEmpty());
	EXPECT_EQ(context.GetGpnRootElementFlagsNumber(99), 0u);
	EXPECT_EQ(context.GetGpnRootElementFlagsLabel(99), nullptr);
	EXPECT_EQ(context.GetGpnRoot(99), nullptr) << "lookups never create a root";

	// A count without labels is answered as missing labels.
	context.AddGpnRootCustomId(7, oCTStrLiteral<char>("Careless"), 3, nullptr);
	// Index 1 is below the count of 3, so a range check alone would let it through to a null
	// array; the array itself has to be checked too.
	EXPECT_EQ(S(context.GetGpnRootElementOneFlagLabel(7, 1)), "(None)");
}

TEST_F(GpnSceneContext, RootsOnDemandWithTheCurrentBounding)
{
	oCGpnSceneContext context;
	oCBox2 const bounds{oCVec2(-20, -30), oCVec2(40, 50)};
	// Set before node 12 is added: the bounding is applied to roots that exist and also remembered
	// for those made later.
	context.SetGpnRootBounding(bounds);
	EXPECT_EQ(context.GetGpnRoot(0)->GetRootBounding(), bounds) << "existing roots take it";
	oCGlobalPositioningNode node;
	context.AddGpn(12, node);
	ASSERT_NE(context.GetGpnRoot(12), nullptr) << "an unregistered id gets a root";
	EXPECT_EQ(context.GetGpnRoot(12)->GetRootBounding(), bounds);
	EXPECT_EQ(node.GetGpnRoot(), context.GetGpnRoot(12));
	EXPECT_TRUE(node.IsActive());
	// Root 0 exists but does not hold the node, while id 13 has no root. Both removals must leave
	// the node where it is, and the second must not create a root.
	context.RemoveGpn(0, node);
	EXPECT_EQ(node.GetGpnRoot(), context.GetGpnRoot(12)) << "another root's removal leaves it";
	context.RemoveGpn(13, node);
	EXPECT_EQ(context.GetGpnRoot(13), nullptr) << "nothing without a root";
	context.RemoveGpn(12, node);
	EXPECT_EQ(node.GetGpnRoot(), nullptr);
	EXPECT_FALSE(node.IsActive());
}

TEST_F(GpnSceneContext, TheSceneStepReshapesEveryNonEmptyRootOncePerFrame)
{
	oIGameScene scene;
	oCGpnSceneContext context;
	context.AddGpnRootCustomId(3, oCTStrLiteral<char>("Flat"), 0, nullptr);
	scene.AddSceneContext(context);
	EXPECT_EQ(scene.GetGpnSceneContext(), &context);
	// Adding the context to the scene also puts its update step into the scene's scheduler;
	// nothing else here registers it.
	EXPECT_EQ(context.GetUpdateStep().GetScheduler(), &scene.GrabScheduler());
	EXPECT_EQ(context.GetUpdateStep().GetPriority(), 10000);

	// One crowd each for the default id, a registered id and an id that is never registered. They
	// are declared after the context so that they are destroyed before it.
	oSCrowd inDefault(oCVec3(1, 0, 1)), inFlat(oCVec3(1, 0, 1)), inUnregistered(oCVec3(1, 0, 1));
	for (int i = 0; i < 9; ++i)
	{
		context.AddGpn(0, inDefault.m_aNodes[i]);
		context.AddGpn(3, inFlat.m_aNodes[i]);
		context.AddGpn(8, inUnregistered.m_aNodes[i]);
	}
	// Root 3 has empty bounds: min equal to max on X.
	context.GetGpnRoot(3)->SetRootBounding(oCBox2{oCVec2(5, -10), oCVec2(5, 10)});
	oSTime time;
	time.Increment(0.016f);
	// The context is not called directly: the scheduler runs its step, as in a real frame.
	scene.GrabScheduler().Run(time);
	EXPECT_EQ(context.GetGpnRoot(0)->CountSubCells(), 4u) << "one level per frame";
	EXPECT_EQ(context.GetGpnRoot(8)->CountSubCells(), 4u) << "roots made on demand too";
	EXPECT_EQ(context.GetGpnRoot(3)->CountSubCells(), 0u) << "empty bounds are never reshaped";
	scene.GrabScheduler().Run(time);
	// The first frame splits the root into 4 cells. All nine nodes fall into one of them, and the
	// second frame splits that one: 4 + 4 = 8.
	EXPECT_EQ(context.GetGpnRoot(0)->CountSubCells(), 8u);

	// Removal has to undo both links, the scene's pointer and the scheduled step.
	scene.RemoveSceneContext(context);
	EXPECT_EQ(scene.GetGpnSceneContext(), nullptr);
	EXPECT_EQ(context.GetUpdateStep().GetScheduler(), nullptr);
	EXPECT_EQ(scene.GrabScheduler().GetStepsCount(), 0u);
	for (int i = 0; i < 9; ++i)
		inDefault.m_aNodes[i].RemoveFromGpnRoot();
	// The other nodes leave their roots as they are destroyed, before the context.
}

TEST_F(GpnSceneContext, AContextDestroyedInItsSceneLeavesIt)
{
	oIGameScene scene;
	// Declared outside the block so that the node outlives the context and can be examined
	// afterwards.
	oCGlobalPositioningNode node;
	{
		oCGpnSceneContext context;
		scene.AddSceneContext(context);
		context.AddGpn(0, node);
	}
	EXPECT_EQ(scene.GetGpnSceneContext(), nullptr);
	EXPECT_EQ(scene.GetSceneContextCount(), 0u);
	EXPECT_EQ(scene.GrabScheduler().GetStepsCount(), 0u);
	// Without this detaching, the node would keep pointing at a destroyed root and use it in its
	// own destructor.
	EXPECT_FALSE(node.IsInTree()) << "its roots detach the nodes left in them";
}
