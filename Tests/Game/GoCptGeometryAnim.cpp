// The geometry animation components: the old class name and the minor-0
// form of the animated geometry, its bone matrices before and after
// registration, the anim track's key points, and the dictionary component
// resolving through its set once registered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "AnimationTestGeometry.h"
#include "Engine/Scene/oGameLevel.h"
#include "Game/Meshes/oGoCptGeometryAnim.h"
#include "Game/Objects/oPosRotGo.h"
#include "Math/GeometryRecorder.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Meshes/oSkeleton.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Support/SceneRunner.h"
#include "Support/TestCook.h"
#include "Support/TestResourceRoot.h"
#include "Support/TestSerialization.h"

namespace
{
	// Plain, or skinned to Root, Arm and Hand, each bound 1 m above its parent.
	oCTResourcePtr<oCGeometry> oSkinnedGeometry(unsigned bones)
	{
		// Only zero against non-zero matters here: any other count gives the same three-bone
		// chain.
		if (!bones)
			return oTestTriangleGeometry();
		// This is the offset of one bone from its parent. Two steps up the chain put Hand at y =
		// 2, the height the bone matrix test expects.
		oCMatrix4 up = oCMatrix4::Identity;
		up.SetTranslation(oCVec3(0.f, 1.f, 0.f));
		return oTestChainGeometry({"Root", "Arm", "Hand"}, up);
	}

	class GoCptGeometryAnim : public ::testing::Test
	{
	protected:
		// The libraries are global and outlive a test, so they are emptied after each one. By then
		// the test body has returned and its local components are gone.
		void TearDown() override
		{
			g_oGeometryLibrary.Clear();
			g_oMeshLibrary.Clear();
			g_oMeshBufferLibrary.Clear();
			g_oSkeletonLibrary.Clear();
			g_oAnimationLibrary.Clear();
		}
	};

	// A component on a dummy, in a headless scene once registered.
	template <class C>
	class oCHeldComponent
	{
	public:
		// This only wires component, dummy and level together. Nothing reaches the runner yet, so
		// a test can check the unregistered state before it calls Register().
		oCHeldComponent()
		{
			m_oGo.AddExistingComponent(m_oCpt, oCTStrLiteral<char>("Cpt"));
			m_oGo.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
			m_oLevel.AddGameObject(m_oGo);
		}
		// Undoes the set-up in reverse order. The component is a member, not a separate
		// allocation, so it is detached from the dummy before the members themselves are
		// destroyed.
		~oCHeldComponent()
		{
			if (m_bIn)
				m_oRunner.RemoveLevel(m_oLevel);
			m_oLevel.RemoveGameObject(m_oGo);
			m_oGo.RemoveComponent(m_oCpt);
		}
		// Call it once per holder, as nothing here guards against a second call. The scene graph
		// is updated straight away so that a test can read world matrices without running a frame.
		void Register()
		{
			m_oRunner.AddLevel(m_oLevel);
			m_oRunner.GrabScene().GrabSceneGraph()._UpdateSceneGraph();
			m_bIn = true;
		}
		C m_oCpt;
		oCDummyGo m_oGo;
		oCGameLevel m_oLevel;
		oCSceneRunner m_oRunner;
		// True while the level is in the runner. A test that removes the level itself must reset
		// it, or the destructor would remove the level a second time.
		bool m_bIn = false;
	};

} // namespace

// The old class name reads as the current one; minor 0 has no flag.
TEST_F(GoCptGeometryAnim, OlderFormsLoad)
{
	oCGoCptGeometryAnim cpt;
	cpt.m_rAnimation = oCTResourceRef<oCAnimation>(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("WalkerWalk.animsrc"));
	cpt.m_bFlag = true;
	// The replacements below edit this saved form as text, so they depend on its exact spelling.
	// The flag is saved as true, which lets the load tell a value that was read from one that was
	// not.
	std::string const saved = oTestSaveObject(cpt, false);
	{
		oCGoCptGeometryAnim back;
		ASSERT_TRUE(oTestLoadObject(back, oTestReplaced(saved, "oCGoCptGeometryAnim[", "oCGoCptGeometryAnm["), false));
		EXPECT_TRUE(back.m_bFlag);
		EXPECT_EQ(std::string(back.m_rAnimation.GetPath().GetPtr()), "WalkerWalk.animsrc");
	}
	{
		// Minor 0: the form ends with the reference.
		std::string older = oTestReplaced(saved, "oCGoCptGeometryAnim[5159192](1.1)", "oCGoCptGeometryAnim[5159192](1.0)");
		// The flag is written last, so the search runs from the end and finds it even if the same
		// text occurs earlier.
		size_t const last = older.rfind("b|(null)=1");
		ASSERT_NE(last, std::string::npos);
		// Eleven characters go: the ten of the pattern and the one that follows it.
		older.erase(last, 11);
		oCGoCptGeometryAnim back;
		ASSERT_TRUE(oTestLoadObject(back, older, false));
		EXPECT_FALSE(back.m_bFlag);
		EXPECT_EQ(std::string(back.m_rAnimation.GetPath().GetPtr()), "WalkerWalk.animsrc");
	}
}

// Bone matrices: false without skeleton, for an unknown bone, for a pose
// too short and before registration; the bind pose under the node after.
TEST_F(GoCptGeometryAnim, BoneMatricesComeFromThePoseShown)
{
	// A translation that no bone here has, so a failed call that wrote to its output would show up
	// in the comparisons.
	oCMatrix4 untouched = oCMatrix4::Identity;
	untouched.SetTranslation(oCVec3(9.f, 9.f, 9.f));
	oCMatrix4 out = untouched;
	{
		// The inner scope takes this holder and its runner down before the skinned one is built.
		oCHeldComponent<oCGoCptGeometryAnim> plain;
		plain.m_oCpt.SetGeometry(oSkinnedGeometry(0));
		plain.Register();
		EXPECT_FALSE(plain.m_oCpt.ComputeBoneMatrixLocal(oCTStrLiteral<char>("Root"), out)) << "no skeleton";
		EXPECT_FALSE(plain.m_oCpt.ComputeBoneMatrixInWorld(oCTStrLiteral<char>("Root"), out));
	}
	oCHeldComponent<oCGoCptGeometryAnim> held;
	held.m_oCpt.SetGeometry(oSkinnedGeometry(3));
	EXPECT_FALSE(held.m_oCpt.ComputeBoneMatrixInWorld(oCTStrLiteral<char>("Arm"), out)) << "before registration: no node";
	held.Register();
	ASSERT_NE(held.m_oCpt.GetAnim3dObject(), nullptr);
	EXPECT_FALSE(held.m_oCpt.ComputeBoneMatrixLocal(oCTStrLiteral<char>("Tail"), out)) << "not a bone of the skeleton";
	// One check covers all the failed calls so far, since they shared the same output.
	EXPECT_EQ(out, untouched);

	// Root at 0, Arm at 1 and Hand at 2. The local matrix leaves out where the node stands.
	ASSERT_TRUE(held.m_oCpt.ComputeBoneMatrixLocal(oCTStrLiteral<char>("Hand"), out));
	EXPECT_EQ(out.GetTranslation(), oCVec3(0.f, 2.f, 0.f));
	held.m_oCpt.SetTranslation(oCVec3(1.f, 2.f, 3.f));
	// The node's world matrix is brought up to date here, before it is read. Hand then lies at (0,
	// 2, 0) + (1, 2, 3) = (1, 4, 3).
	held.m_oRunner.GrabScene().GrabSceneGraph()._UpdateSceneGraph();
	ASSERT_TRUE(held.m_oCpt.ComputeBoneMatrixInWorld(oCTStrLiteral<char>("Hand"), out));
	EXPECT_EQ(out.GetTranslation(), oCVec3(1.f, 4.f, 3.f)) << "the node's world matrix after the bone's";

	// A manual pose of one bone: the hand lies past it.
	oCWorldAnimPose shortPose;
	// One matrix covers index 0, Root, while Hand has index 2. The same pose must therefore fail
	// for Hand and still work for Root.
	shortPose.m_amMatrices.SetLength(1);
	shortPose.m_amMatrices[0] = oCMatrix4::Identity;
	held.m_oCpt.GrabAnim3dObject()->UpdateManualWorldPose(shortPose);
	// The output still holds Hand's world matrix from the last success, so it is reset before the
	// next failure is checked.
	out = untouched;
	EXPECT_FALSE(held.m_oCpt.ComputeBoneMatrixLocal(oCTStrLiteral<char>("Hand"), out)) << "a pose too short";
	EXPECT_EQ(out, untouched);
	EXPECT_TRUE(held.m_oCpt.ComputeBoneMatrixLocal(oCTStrLiteral<char>("Root"), out));
	held.m_oCpt.GrabAnim3dObject()->ClearManualPose();

	// Any non-zero value would do: the check is that GameStart() sets it back to 0.
	held.m_oCpt.m_uValue = 7;
	held.m_oCpt.GameStart();
	EXPECT_EQ(held.m_oCpt.m_uValue, 0u);
}

// Key positions as points, for a single-track animation only.
TEST_F(GoCptGeometryAnim, AnimTrackDrawsTheKeysOfASingleTrack)
{
	// Builds an animation in memory with three keys per track, added in rising time order. All
	// tracks share one name and the same keys, so the cases differ only in the number of tracks.
	auto animation = [](unsigned tracks) {
		oCTResourcePtr<oCAnimation> a = g_oAnimationLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		for (unsigned t = 0; t < tracks; ++t)
		{
			oCAnimationTrack& track = a->_AddTrack(oCTStrLiteral<char>("Path"));
			track.AddEndKey(0.f, oCAnimKeyTr(oCQuaternion::Identity, oCVec3(0.f, 0.f, 0.f)), false);
			track.AddEndKey(1.f, oCAnimKeyTr(oCQuaternion::Identity, oCVec3(1.f, 0.f, 2.f)), false);
			track.AddEndKey(2.f, oCAnimKeyTr(oCQuaternion::Identity, oCVec3(3.f, 1.f, 2.f)), false);
		}
		return a;
	};
	struct
	{
		unsigned m_uTracks;
		size_t m_uPoints;
		char const* m_szWhy;
	} const cases[] = {
		{1, 3, "one transform track: its three keys"},
		{2, 0, "bone tracks: nothing"},
		{0, 0, "no track: nothing"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCGoCptAnimTrack track;
		// The resource is put straight into the reference, so no archive or path is needed.
		track.m_rAnimation.m_pResource = animation(c.m_uTracks);
		CGeometryRecorder recorder;
		track.DebugDraw(recorder, oCDebugDrawInfo());
		std::vector<SGeometryDrawCall> const points = recorder.Named("Points");
		// Counts draw calls of every kind, so the empty cases prove that nothing at all was drawn.
		// Three keys still make a single call with three points.
		ASSERT_EQ(recorder.m_aCalls.size(), c.m_uPoints ? 1u : 0u);
		if (c.m_uPoints)
		{
			ASSERT_EQ(points.size(), 1u);
			ASSERT_EQ(points[0].m_aPoints.size(), c.m_uPoints);
			EXPECT_EQ(points[0].m_aPoints[1], oCVec3(1.f, 0.f, 2.f));
			EXPECT_EQ(points[0].m_aPoints[2], oCVec3(3.f, 1.f, 2.f));
		}
	}
	oCGoCptAnimTrack empty;
	CGeometryRecorder recorder;
	empty.DebugDraw(recorder, oCDebugDrawInfo());
	EXPECT_TRUE(recorder.m_aCalls.empty()) << "nothing loaded";
}

// The dictionary resolves through the shipped walker set once registered,
// the null animation before, after, and for a name it does not hold.
TEST_F(GoCptGeometryAnim, AnimDictionaryResolvesThroughItsSetWhileRegistered)
{
	// The process id keeps parallel runs out of each other's directory, and leftovers under the
	// same name are removed first.
	std::filesystem::path const root = std::filesystem::temp_directory_path() / ("TarnAnimDic-" + std::to_string(getpid()));
	std::filesystem::remove_all(root);
	std::filesystem::create_directories(root);
	oTestCopyShippedArchive(root, "Animations");
	ASSERT_TRUE(oOpenResourceRoot((root.string() + "/").c_str()));
	{
		// The scope ends before the managers are shut down, so the holder releases its animations
		// while they still exist.
		oCHeldComponent<oCGoCptAnimDic> held;
		oCGoCptAnimDic& dic = held.m_oCpt;
		dic.m_oAnimDic.GrabAnimSetRef() = oCTResourceRef<oCAnimSet>(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("Walker.animset"));
		// The entry name differs from the animation's name in the set: a lookup of Stroll has to
		// go through Walk.
		dic.m_oAnimDic.AddEntry(oCTStrLiteral<char>("Stroll"), oCTStrLiteral<char>("Walk"));
		dic.AddEntry(oCTStrLiteral<char>("Nothing"));
		// Saved before registration, to be compared with a reloaded component that is never
		// registered either.
		std::string const saved = oTestSaveObject(dic, true);
		EXPECT_EQ(dic.ResolveEntry(oCTStrLiteral<char>("Stroll")).Get(), nullptr) << "before registration";
		held.Register();
		oCAnimation const* stroll = dic.ResolveEntry(oCTStrLiteral<char>("Stroll")).Get();
		ASSERT_NE(stroll, nullptr);
		// A non-null result is not enough: it must not be a default-loaded animation either.
		EXPECT_FALSE(stroll->IsDefaultLoaded());
		EXPECT_EQ(stroll->GetDuration(), 1.f) << "the walk";
		EXPECT_EQ(dic.ResolveEntry(oCTStrLiteral<char>("Nothing")).Get(), nullptr) << "an entry naming nothing";
		EXPECT_EQ(dic.ResolveEntry(oCTStrLiteral<char>("Absent")).Get(), nullptr);
		held.m_oRunner.RemoveLevel(held.m_oLevel);
		// The level was removed by hand, so the destructor must not do it again.
		held.m_bIn = false;
		EXPECT_EQ(dic.ResolveEntry(oCTStrLiteral<char>("Stroll")).Get(), nullptr) << "released";

		oCGoCptAnimDic back;
		ASSERT_TRUE(oTestLoadObject(back, saved, true));
		// Stroll and Nothing: the entry without an animation survives the round trip too.
		EXPECT_EQ(back.m_oAnimDic.GetEntries().GetLength(), 2u);
		EXPECT_EQ(oTestSaveObject(back, true), saved);
	}
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();
}
