// The blocks that pose animated objects, on the walker (the shipped cooked
// mesh and animations, from a copy of their archives): an animated-mesh
// controller poses it at the block's animation time, overlapping
// controllers hand it over, the start transform is taken and given back
// (also after a skip); a bone attachment carries a prop on the walker's hand
// for a span and leaves it where the last update put it.
#include <filesystem>
#include <string>
#include <unistd.h>

#include "CinematicGame/Objects/oAnimatedMeshCineBlocs.h"
#include "CinematicGameTestTypes.h"
#include "Game/Animation/oAnimatedMeshGo.h"
#include "Game/Meshes/oGoCptGeometry.h"
#include "Game/Objects/oPosRotGo.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Support/TestCook.h"
#include "Support/TestFiles.h"
#include "Support/TestResourceRoot.h"

namespace
{
	constexpr float c_fTick = 1.f / 30.f;

	oCResourceRef AnimRef(char const* file) { return oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStr<char>(file)); }

	// Takes radians about the vertical axis, not degrees.
	oCQuaternion TurnRad(float radians)
	{
		oCQuaternion q;
		q.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), radians);
		return q;
	}

	// The walker's mesh and animations as the resource root; the level holds
	// the cinematic "Cine", the walker "Walker" (placed and turned), a prop
	// and a bench to start from.
	class CineMeshBlocs : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The process id in the name keeps test runs at the same time from sharing, or
			// removing, each other's files.
			m_oRoot = std::filesystem::temp_directory_path() / ("TarnCineMeshBlocs-" + std::to_string(getpid()));
			oTestMakeShippedRoot(m_oRoot, {"Meshes", "Animations", "Materials", "Textures"});
			ASSERT_TRUE(oOpenResourceRoot((m_oRoot.string() + "/").c_str()));
			m_pCine = oTestAddNamedGo<oCCinematicGo>(m_oLevel, "Cine");
			m_pWalker = oTestAddNamedGo<oCAnimatedMeshGo>(m_oLevel, "Walker");
			m_pWalker->Ui_GetGeoCpt().SetGeometryRef(oCResourceRef(oCTStrLiteral<char>("Meshes"), oCTStrLiteral<char>("Walker.meshsrc")));
			m_pWalker->SetInitialPos(oCVec3(0.5f, 0.f, -1.f));
			m_pWalker->SetInitialRot(TurnRad(0.5f));
			m_pProp = oTestAddNamedGo<oCDummyGo>(m_oLevel, "Prop");
			// The prop starts far from the walker, so being carried to the hand and being left
			// alone can't be mistaken for each other.
			m_pProp->SetInitialPos(oCVec3(9.f, 9.f, 9.f));
			m_pBench = oTestAddNamedGo<oCDummyGo>(m_oLevel, "Bench");
			m_pBench->SetInitialPos(oCVec3(3.f, 0.f, 2.f));
			m_pBench->SetInitialRot(TurnRad(1.5f));
		}
		void TearDown() override
		{
			// The level is a member that outlives the runner, so it is taken out of the scene by
			// hand. The files go last, after the managers that read them are shut down.
			m_oRun.Stop();
			m_oRun.RemoveLevel(m_oLevel);
			g_oLibraryManager.ShutDown();
			g_oArchiveManager.ShutDown();
			std::filesystem::remove_all(m_oRoot);
		}
		void Enter()
		{
			m_oRun.AddLevel(m_oLevel);
			m_oRun.Start();
		}
		// Stopping first makes a replay start from 0, with blocks of the previous run left,
		// whatever state that run was in.
		void Play()
		{
			m_pCine->Sc_StopCinematic();
			m_pCine->Sc_PlayCinematic();
		}
		oCCinematic& Cine() { return m_pCine->GrabCpt().GrabCinematic(); }
		// Two start times meet here: start is where the block lies in the cinematic, animStart the
		// time in the animation shown at the block's beginning. Looping is off, so a time past the
		// animation's end is held there unless a test turns it on.
		oCAnimatedMeshGoControllerCineBloc& AddPose(char const* name, float start, float duration, float animStart)
		{
			oCAnimatedMeshGoControllerCineBloc& pose = oCineTestBloc<oCAnimatedMeshGoControllerCineBloc>(Cine(), name, start, duration);
			pose.m_pTarget.SetTargetName(oCTStrLiteral<char>("Walker"));
			pose.UiSetAnimRef(AnimRef("WalkerIdle.animsrc"));
			pose.m_fStartTime = animStart;
			pose.m_bLoop = false;
			return pose;
		}
		// Reads through the mesh's animation object, so it may be used only once that exists. The
		// first test checks this after Enter.
		oCAnimBlendNode const& Node() const { return m_pWalker->_GetAnimObject()->GetBlendNode(); }

		std::filesystem::path m_oRoot;
		oCGameLevel m_oLevel; // outlives the runner, which takes it out of the scene
		oCSceneRunner m_oRun;
		oCCinematicGo* m_pCine = nullptr;
		oCAnimatedMeshGo* m_pWalker = nullptr;
		oCDummyGo* m_pProp = nullptr;
		oCDummyGo* m_pBench = nullptr;
	};
} // namespace

TEST_F(CineMeshBlocs, ControllerPosesAtItsAnimationTime)
{
	oCAnimatedMeshGoControllerCineBloc& pose = AddPose("Pose", 0.f, 2.f, 0.5f);
	pose.m_fAnimSpeed = 2.f;
	Enter();
	ASSERT_NE(m_pWalker->_GetAnimObject(), nullptr);
	ASSERT_NE(pose.GetAnimation(), nullptr);
	EXPECT_EQ(pose.GetAnimation()->GetDuration(), 2.f);
	// Block time 1 x speed 2 + start 0.5 = 2.5, past the idle's 2 s.
	struct
	{
		char const* m_szWhy;
		bool m_bLoop;
		float m_fTime;
	} const rows[] = {
		{"looping: 2.5 wraps to 0.5", true, 0.5f},
		{"not looping: held at the end", false, 2.f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		pose.m_bLoop = row.m_bLoop;
		Play();
		// The block starts at 0, so playing alone enters it and takes the mesh, before the first
		// step.
		EXPECT_EQ(m_pWalker->m_pActiveController, &pose);
		m_oRun.Step(1.f);
		EXPECT_EQ(Node().GetCurrentAnimation().Get(), pose.GetAnimation());
		EXPECT_FLOAT_EQ(Node().GetCurrentTime(), row.m_fTime);
		EXPECT_EQ(Node().GetCurrentParam().m_fSpeed, 0.f) << "frozen at the pose";
	}
	// The last row stands at 1 s, and two more seconds pass the block's end at 2 s.
	m_oRun.Steps(2, 1.f);
	EXPECT_FALSE(pose.IsEntered());
	EXPECT_EQ(m_pWalker->m_pActiveController, nullptr) << "released at the exit";
	EXPECT_EQ(pose.GetControlledMesh(), nullptr);
}

TEST_F(CineMeshBlocs, TheLaterOfTwoControllersKeepsTheMesh)
{
	// The spans are 0 to 1 s and 0.5 to 2.5 s. The animation start times differ as well, so the
	// pose shows which of the two set it.
	oCAnimatedMeshGoControllerCineBloc& first = AddPose("First", 0.f, 1.f, 0.f);
	oCAnimatedMeshGoControllerCineBloc& later = AddPose("Later", 0.5f, 2.f, 1.f);
	Enter();
	Play();
	// At 0.75 s the later block is 0.25 s in, which with its start at 1 gives 1.25. The first
	// block would give 0.75.
	m_oRun.Steps(3, 0.25f);
	EXPECT_EQ(m_pWalker->m_pActiveController, &later);
	EXPECT_FLOAT_EQ(Node().GetCurrentTime(), 1.25f) << "the later's pose; the first's updates leave it";
	// At 1.5 s the first block has ended. The later one is at 1 + 1 = 2, the end of the animation.
	m_oRun.Steps(3, 0.25f);
	EXPECT_FALSE(first.IsEntered());
	EXPECT_EQ(m_pWalker->m_pActiveController, &later) << "the first's exit released nothing";
	EXPECT_FLOAT_EQ(Node().GetCurrentTime(), 2.f);
	m_oRun.Steps(6, 0.25f);
	EXPECT_EQ(m_pWalker->m_pActiveController, nullptr);
}

TEST_F(CineMeshBlocs, StartTransformIsTakenAndGivenBack)
{
	// The block covers 0.5 to 1.5 s, so the walker stands at its own place for a while before it
	// is moved.
	oCAnimatedMeshGoControllerCineBloc& pose = AddPose("Pose", 0.5f, 1.f, 0.f);
	pose.m_bApplyStartRotation = true;
	Enter();
	oCVec3 const home(0.5f, 0.f, -1.f);
	// An empty start name means no start transform. That row uses a place of its own, so a wrong
	// move to the bench or back home would show.
	struct
	{
		char const* m_szWhy;
		char const* m_szStart;
		bool m_bRestore, m_bSkip;
		oCVec3 m_v3After;
	} const rows[] = {
		{"restored after the block", "Bench", true, false, home},
		{"restored after a skip", "Bench", true, true, home},
		{"without restore: left on the bench", "Bench", false, false, oCVec3(3.f, 0.f, 2.f)},
		{"no start transform: neither moved nor restored", "", true, false, oCVec3(7.f, 0.f, 7.f)},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		pose.m_pStartTransform.SetTargetName(oCTStr<char>(row.m_szStart));
		pose.m_bRestoreTransform = row.m_bRestore;
		// Each row sets the walker's place anew, because the one without restore leaves it on the
		// bench.
		m_pWalker->SetCurPos(*row.m_szStart ? home : oCVec3(7.f, 0.f, 7.f));
		m_pWalker->SetCurRot(TurnRad(0.5f));
		Play();
		if (row.m_bSkip)
		{
			// The skip passes over the block as a whole, so the transform is taken and given back
			// within the single step that follows.
			Cine().GrabPlayer().FastForwardToTimeAsap(Cine().GetDuration());
			m_oRun.Step(c_fTick);
		}
		else
		{
			// Ends at 0.75 s, inside the block. The four steps further down reach 1.75 s, behind
			// it.
			m_oRun.Steps(3, 0.25f);
			ASSERT_TRUE(pose.IsEntered());
			EXPECT_EQ(m_pWalker->GetPos(), *row.m_szStart ? oCVec3(3.f, 0.f, 2.f) : oCVec3(7.f, 0.f, 7.f));
			if (*row.m_szStart)
			{
				EXPECT_EQ(m_pWalker->GetRot(), TurnRad(1.5f)) << "the bench's rotation too";
			}
			m_oRun.Steps(4, 0.25f);
		}
		EXPECT_FALSE(pose.IsEntered());
		EXPECT_EQ(m_pWalker->GetPos(), row.m_v3After);
		if (row.m_bRestore && *row.m_szStart)
		{
			EXPECT_EQ(m_pWalker->GetRot(), TurnRad(0.5f));
		}
	}
}

TEST_F(CineMeshBlocs, ControllerWithoutAnimationOrMeshTakesNothing)
{
	oCAnimatedMeshGoControllerCineBloc& none = AddPose("None", 0.f, 1.f, 0.f);
	// Clears the reference AddPose has set, so this block has a mesh but no animation. The other
	// has an animation but no mesh.
	none.UiSetAnimRef(oCResourceRef());
	oCAnimatedMeshGoControllerCineBloc& elsewhere = AddPose("Elsewhere", 0.f, 1.f, 0.f);
	elsewhere.m_pTarget.SetTargetName(oCTStrLiteral<char>("Nobody"));
	Enter();
	Play();
	m_oRun.Step(0.5f);
	EXPECT_EQ(m_pWalker->m_pActiveController, nullptr);
	EXPECT_EQ(none.GetControlledMesh(), nullptr);
	EXPECT_EQ(elsewhere.GetControlledMesh(), nullptr);
}

// --- bone attach --------------------------------------------------------------------------------

TEST_F(CineMeshBlocs, PropRidesTheHandForTheBlockAndStaysAfter)
{
	// The walk is played by the walker itself, not by a controller block, so the hand goes on
	// moving after the attachment has ended.
	m_pWalker->m_rAnimation = AnimRef("WalkerWalk.animsrc");
	m_pWalker->m_bPlayOnStart = true;
	oCGoBoneAttachCineBloc& ride = oCineTestBloc<oCGoBoneAttachCineBloc>(Cine(), "Ride", 0.f, 2.f);
	ride.m_oAttach.GrabOwner().SetTargetName(oCTStrLiteral<char>("Walker"));
	ride.m_oAttach.m_sBoneName = "LowerArm_R";
	ride.m_oAttach.GrabAttached().SetTargetName(oCTStrLiteral<char>("Prop"));
	// Only the position is carried over, which is why the checks leave the prop's rotation out.
	ride.m_oAttach.m_bUseRotation = false;
	Enter();
	Play();
	ASSERT_TRUE(ride.IsActive());
	oCVec3 first = m_pProp->GetPos();
	for (unsigned frame = 0; frame < 30; ++frame)
	{
		// Where the hand is when the block runs: the pose the scene showed last.
		oCVec3 const hand = ride.m_oAttach.EvaluateWorldPosition();
		// The hand is read before the step because the prop is placed by the pose of the frame
		// before. Read afterwards, it would be one frame of walking ahead of the prop.
		m_oRun.Step(c_fTick);
		SCOPED_TRACE(frame);
		EXPECT_NEAR((m_pProp->GetPos() - hand).GetNorm(), 0.f, 1e-5f);
	}
	// Without this the loop above would pass just as well with a hand that stands still.
	EXPECT_GT((m_pProp->GetPos() - first).GetNorm(), 0.01f) << "the hand moves with the walk";
	// Thirty and forty ticks make about 2.33 s, past the block's end at 2 s.
	m_oRun.Steps(40, c_fTick);
	EXPECT_FALSE(ride.IsEntered());
	oCVec3 const left = m_pProp->GetPos();
	m_oRun.Steps(10, c_fTick);
	EXPECT_EQ(m_pProp->GetPos(), left) << "stays where the last update put it";
	EXPECT_GT((ride.m_oAttach.EvaluateWorldPosition() - left).GetNorm(), 1e-4f) << "while the hand walks on";
}

TEST_F(CineMeshBlocs, BoneAttachWithoutItsObjectIsInert)
{
	// Two separate gaps are tried, an attached object that does not exist and a bone the walker
	// lacks. The rest of each block is valid.
	oCGoBoneAttachCineBloc& ride = oCineTestBloc<oCGoBoneAttachCineBloc>(Cine(), "Ride", 0.f, 2.f);
	ride.m_oAttach.GrabOwner().SetTargetName(oCTStrLiteral<char>("Walker"));
	ride.m_oAttach.m_sBoneName = "LowerArm_R";
	ride.m_oAttach.GrabAttached().SetTargetName(oCTStrLiteral<char>("Nowhere"));
	oCGoBoneAttachCineBloc& noBone = oCineTestBloc<oCGoBoneAttachCineBloc>(Cine(), "No bone", 0.f, 2.f);
	noBone.m_oAttach.GrabOwner().SetTargetName(oCTStrLiteral<char>("Walker"));
	noBone.m_oAttach.m_sBoneName = "Tail";
	noBone.m_oAttach.GrabAttached().SetTargetName(oCTStrLiteral<char>("Prop"));
	Enter();
	Play();
	m_oRun.Steps(5, 0.25f);
	// Entered and active are different states: the player enters the block by its time, but it
	// becomes active only with all it needs.
	EXPECT_TRUE(ride.IsEntered());
	EXPECT_FALSE(ride.IsActive());
	EXPECT_FALSE(noBone.IsActive());
	EXPECT_EQ(m_pProp->GetPos(), oCVec3(9.f, 9.f, 9.f));
}
