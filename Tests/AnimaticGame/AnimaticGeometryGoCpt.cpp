// The animatic geometry component: the cinematic's frame follows the owner
// in the same frame, the step (id 9192) holds animated components only while
// started, the pose reaches the graphic object, the stored form through both
// formats, and the old name shared with the animated geometry read both ways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Animatic/AnimaticTestTypes.h"
#include "AnimaticGame/oAnimaticGeometryGoCpt.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/AnimationTestGeometry.h"
#include "Game/Meshes/oGoCptGeometryAnim.h"
#include "Game/Objects/oPosRotGo.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Support/SceneRunner.h"
#include "Support/TestSerialization.h"

namespace
{
	std::vector<oCVec3>& FramePositions()
	{
		static std::vector<oCVec3> s_a;
		return s_a;
	}
} // namespace

// Notes the translation of its cinematic's frame at every update.
class oCFramePosBloc : public oIDurationCineBloc
{
	oREFLECTED_VIRTUAL_CLASS(oCFramePosBloc, oIDurationCineBloc, 95621)
public:
	oCFramePosBloc() : oIDurationCineBloc(10.f) {}
	void Update(oSTime const&) override { FramePositions().push_back(GetCinematicContext()->m_m4Transform.GetTranslation()); }
};
void oCFramePosBloc::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCFramePosBloc)

namespace
{
	class AnimaticGeometryGoCpt : public ::testing::Test
	{
	protected:
		AnimaticGeometryGoCpt()
		{
			m_oGo.AddExistingComponent(m_oCpt, oCTStrLiteral<char>("Cpt"));
			m_oGo.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
			m_oLevel.AddGameObject(m_oGo);
		}
		~AnimaticGeometryGoCpt() override
		{
			if (m_bIn)
				m_oRunner.RemoveLevel(m_oLevel);
			m_oLevel.RemoveGameObject(m_oGo);
			m_oGo.RemoveComponent(m_oCpt);
			oTestClearAnimaticLibraries();
			g_oGeometryLibrary.Clear();
			g_oMeshLibrary.Clear();
			g_oMeshBufferLibrary.Clear();
		}
		// A skinned (root only) or plain geometry, and internal group 0 with
		// one alternate of 2 s whose cinematic notes its frame.
		void Build(bool skinned)
		{
			m_oCpt.SetGeometry(skinned ? oTestChainGeometry({"Root"}, oCMatrix4::Identity) : oTestTriangleGeometry());
			m_oCpt.GrabPlayer().SetInternalGroupsCount(1);
			oCAlternateAnimatic& alternate = *m_oCpt.GrabPlayer().GrabSet().GetInternalGroup(0)->GetAlternate(0);
			oTestHold(alternate, oTestAnimation("Idle", 2.f, oCQuaternion::Identity, oCVec3(0.f, 0.5f, 0.f)));
			alternate.GrabCinematic().AddBloc(*oNew<oCFramePosBloc>());
		}
		void Register()
		{
			m_oRunner.AddLevel(m_oLevel);
			m_bIn = true;
		}
		oCScheduler& Scheduler() { return m_oRunner.GrabScene().GrabScheduler(); }

		oCAnimaticGeometryGoCpt m_oCpt;
		oCDummyGo m_oGo;
		oCGameLevel m_oLevel;
		oCSceneRunner m_oRunner;
		bool m_bIn = false;
	};
} // namespace

// Moving the owner moves the frame of the playing animatic's cinematic in
// the same frame; the pose reaches the graphic object; the step holds the
// component while started only.
TEST_F(AnimaticGeometryGoCpt, TheCinematicFollowsTheOwnerInTheSameFrame)
{
	Build(true);
	Register();
	ASSERT_NE(m_oCpt.GetAnim3dObject(), nullptr);
	oCAnimaticsSet const& set = m_oCpt.GetPlayer().GetSet();
	EXPECT_TRUE(set.IsLoaded());
	EXPECT_EQ(set.GetScene(), &m_oRunner.GrabScene());
	EXPECT_EQ(set.GetLevel(), &m_oLevel);
	EXPECT_EQ(Scheduler().FindFirstStepById(9192), nullptr) << "not before the start";
	m_oRunner.Start();
	oIScheduleStep* step = Scheduler().FindFirstStepById(9192);
	ASSERT_NE(step, nullptr);
	EXPECT_EQ(step->GetPriority(), 0);
	EXPECT_TRUE(m_oCpt.IsInUpdateStep());

	ASSERT_NE(m_oCpt.GrabPlayer().BlendAnimatic(0u, oCAnimaticPlayParam(), 0.f), nullptr);
	FramePositions().clear();
	m_oRunner.Step(0.1f);
	m_oGo.SetCurPos(oCVec3(4.f, 5.f, 6.f));
	m_oRunner.Step(0.1f);
	ASSERT_EQ(FramePositions().size(), 2u);
	EXPECT_EQ(FramePositions()[0], oCVec3(1.f, 2.f, 3.f));
	EXPECT_EQ(FramePositions()[1], oCVec3(4.f, 5.f, 6.f)) << "moved before the player stepped";
	EXPECT_FALSE(m_oCpt.GetWorldPose().IsEmpty());
	EXPECT_TRUE(m_oCpt.GetAnim3dObject()->HasManualPose());
	EXPECT_NEAR(m_oCpt.GetAnim3dObject()->GetPoseInUse().m_amMatrices[0].GetTranslation().m_fY, 0.5f, 1e-5f) << "the animation's pose shows";

	m_oRunner.Stop();
	EXPECT_FALSE(m_oCpt.IsInUpdateStep());
	EXPECT_EQ(Scheduler().FindFirstStepById(9192), nullptr) << "an empty step leaves the scheduler";
	m_oRunner.RemoveLevel(m_oLevel);
	m_bIn = false;
	EXPECT_FALSE(set.IsLoaded());
	EXPECT_FALSE(set.IsCinematicContextSet());
}

// A geometry that is not skinned: the set loads, the step never holds it.
TEST_F(AnimaticGeometryGoCpt, APlainGeometryIsNeverStepped)
{
	Build(false);
	Register();
	m_oRunner.Start();
	EXPECT_EQ(m_oCpt.GetAnim3dObject(), nullptr);
	EXPECT_TRUE(m_oCpt.GetPlayer().GetSet().IsLoaded());
	EXPECT_FALSE(m_oCpt.IsInUpdateStep());
	EXPECT_EQ(Scheduler().FindFirstStepById(9192), nullptr);
	m_oRunner.Stop();
}

// The component through both formats: the geometry part and the player's set.
TEST_F(AnimaticGeometryGoCpt, StoredFormGoesThroughBothFormats)
{
	m_oCpt.SetUniformScale(2.f);
	m_oCpt.GrabPlayer().SetInternalGroupsCount(2);
	m_oCpt.GrabPlayer().GrabSet().GetInternalGroup(1)->m_sName = "Walk";
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCAnimaticGeometryGoCpt back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(m_oCpt, binary), binary));
		EXPECT_EQ(back.GetUniformScale(), 2.f);
		ASSERT_EQ(back.GetPlayer().GetSet().GetInternalGroupCount(), 2u);
		EXPECT_EQ(std::string(back.GetPlayer().GetSet().GetInternalGroup(1)->m_sName.GetPtr()), "Walk");
	}
}

// "oCGoCptGeometryAnm" names two classes in old files: a record of id 9192
// (a player after the geometry fields) reads as the animatic geometry
// component, one of id 5159192 (an animation and a flag) as the animated
// geometry; each refuses the other's, and pasted (made by class id) each
// record becomes its own class.
TEST_F(AnimaticGeometryGoCpt, TheSharedOldNameReadsByTheStoredId)
{
	m_oCpt.GrabPlayer().SetInternalGroupsCount(1);
	m_oCpt.GrabPlayer().GrabSet().GetInternalGroup(0)->m_sName = "Idle";
	std::string const animatic =
		[&] {
			std::string s = oTestSaveObject(m_oCpt, false);
			s.replace(s.find("oCAnimaticGeometryGoCpt["), 23, "oCGoCptGeometryAnm");
			return s;
		}();
	oCGoCptGeometryAnim anim;
	anim.m_rAnimation = oCTResourceRef<oCAnimation>(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("WalkerWalk.animsrc"));
	anim.m_bFlag = true;
	std::string const animated =
		[&] {
			std::string s = oTestSaveObject(anim, false);
			s.replace(s.find("oCGoCptGeometryAnim["), 19, "oCGoCptGeometryAnm");
			return s;
		}();
	ASSERT_NE(animatic.find("oCGoCptGeometryAnm[9192]"), std::string::npos);
	ASSERT_NE(animated.find("oCGoCptGeometryAnm[5159192]"), std::string::npos);
	{
		oCAnimaticGeometryGoCpt back;
		ASSERT_TRUE(oTestLoadObject(back, animatic, false));
		ASSERT_EQ(back.GetPlayer().GetSet().GetInternalGroupCount(), 1u);
		EXPECT_EQ(std::string(back.GetPlayer().GetSet().GetInternalGroup(0)->m_sName.GetPtr()), "Idle");
	}
	{
		oCGoCptGeometryAnim back;
		ASSERT_TRUE(oTestLoadObject(back, animated, false));
		EXPECT_TRUE(back.m_bFlag);
		EXPECT_EQ(std::string(back.m_rAnimation.GetPath().GetPtr()), "WalkerWalk.animsrc");
	}
	{
		oCAnimaticGeometryGoCpt wrong;
		EXPECT_FALSE(oTestLoadObject(wrong, animated, false)) << "an animated geometry's record holds no player";
		oCGoCptGeometryAnim wrongToo;
		EXPECT_FALSE(oTestLoadObject(wrongToo, animatic, false)) << "an animatic component's record holds no animation";
	}

	// Made by class id: the pasted object list of each kind, under the old name.
	for (oIMetaClass const* meta : {oCTRegisterClass<oCAnimaticGeometryGoCpt>::MetaClass(), oCTRegisterClass<oCGoCptGeometryAnim>::MetaClass()})
	{
		SCOPED_TRACE(meta->GetName().GetPtr());
		oISerializable* sample = meta->GetId() == oCAnimaticGeometryGoCpt::c_uClassId ? static_cast<oISerializable*>(&m_oCpt) : &anim;
		oCTString<char> list;
		ASSERT_TRUE(oISerializable::CopyToString(*sample, list));
		std::string copied(list.GetPtr());
		std::string const current = std::string(meta->GetName().GetPtr()) + "[";
		ASSERT_NE(copied.find(current), std::string::npos);
		copied.replace(copied.find(current), current.size() - 1, "oCGoCptGeometryAnm");
		oISerializable* made = nullptr;
		ASSERT_TRUE(oISerializable::PasteFromString(oCTStr<char>(copied.c_str()), made));
		ASSERT_NE(made, nullptr);
		EXPECT_EQ(made->GetMetaClass(), meta);
		oISerializable::DestroyObject(made);
	}
}
