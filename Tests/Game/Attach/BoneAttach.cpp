// Bone following and attachment on the walker playing its walk (the shipped
// cooked geometry and animation, from a copy of their archives): the prop's
// matrix is the bone's times the owner's every frame, the Y-only flag moves
// it vertically only, attaching with an unresolved owner fails, a bone index
// at the pose's count is unusable; the stored forms of data versions 0 to 3
// and of the level object's minor 0, in both formats.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Game/Animation/oAnimatedMeshGo.h"
#include "Game/Attach/oBoneAttach.h"
#include "Game/Meshes/oGoCptGeometry.h"
#include "Math/GeometryRecorder.h"
#include "PlacedGoTestTypes.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Support/SceneRunner.h"
#include "Support/TestCook.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestResourceRoot.h"
#include "Support/TestSerialization.h"

// Writes an attachment as an older data version laid it out, then reads it
// back through the attachment's own reader: the old forms in both formats.
class oCTestOldBoneAttach : public oISerializable, public oCGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oCTestOldBoneAttach, oISerializable, 1420201)
public:
	oCTestOldBoneAttach() { m_oAttach.Initialize(*this); }
	~oCTestOldBoneAttach() override { m_oAttach.Terminate(); }
	bool Serialize(oISerializer& s) override
	{
		if (!oISerializable::Serialize(s))
			return false;
		if (!s.IsSaving())
			return m_oAttach.Serialize(s);
		unsigned version = m_uVersion;
		oCTGoPtr<oCGameObject> owner(*this, oSGoPtrContext::Default), attached(*this, oSGoPtrContext::Default);
		owner.SetTargetName(oCTStrLiteral<char>("Walker"));
		attached.SetTargetName(oCTStrLiteral<char>("Prop"));
		oCTString<char> bone("LowerArm_R");
		bool ok = s.Serialize(version, nullptr) && owner.Serialize(s, nullptr) && s.Serialize(bone, nullptr) && attached.Serialize(s, nullptr);
		if (version <= 2)
			ok = ok && s.Serialize(m_bOldPositionOnly, nullptr);
		oCVec3 pos(1.f, 2.f, 3.f);
		oCQuaternion rot(0.f, 0.6f, 0.f, 0.8f);
		if (version >= 1)
			ok = ok && oSTSerialize<oCVec3>::Serialize(s, pos, nullptr);
		if (version >= 2)
			ok = ok && oSTSerialize<oCQuaternion>::Serialize(s, rot, nullptr);
		if (version >= 3)
		{
			bool flags[4] = {false, true, false, false};
			oCVec3 worldPos(0.f, 0.5f, 0.f);
			oCQuaternion worldRot(0.f, 0.f, 0.6f, 0.8f);
			for (bool& f : flags)
				ok = ok && s.Serialize(f, nullptr);
			ok = ok && oSTSerialize<oCVec3>::Serialize(s, worldPos, nullptr) && oSTSerialize<oCQuaternion>::Serialize(s, worldRot, nullptr);
		}
		return ok;
	}
	unsigned m_uVersion = 3;
	bool m_bOldPositionOnly = true;
	oCGoBoneAttach m_oAttach;
};
void oCTestOldBoneAttach::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestOldBoneAttach)

namespace
{
	constexpr float c_fBoneTick = 1.f / 30.f;

	// The walker's mesh and walk as the resource root.
	class BoneAttach : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			m_oRoot = std::filesystem::temp_directory_path() / ("TarnBoneAttach-" + std::to_string(getpid()));
			oTestMakeShippedRoot(m_oRoot, {"Meshes", "Animations", "Materials", "Textures"});
			ASSERT_TRUE(oOpenResourceRoot((m_oRoot.string() + "/").c_str()));
		}
		void TearDown() override
		{
			g_oLibraryManager.ShutDown();
			g_oArchiveManager.ShutDown();
			std::filesystem::remove_all(m_oRoot);
		}
		std::filesystem::path m_oRoot;
	};

	// The walker (walking, placed and turned), a prop and the attachment.
	struct oSWalkerScene
	{
		oSWalkerScene()
		{
			m_pWalker = oTestAddNamedGo<oCAnimatedMeshGo>(m_oLevel, "Walker");
			m_pWalker->Ui_GetGeoCpt().SetGeometryRef(oCResourceRef(oCTStrLiteral<char>("Meshes"), oCTStrLiteral<char>("Walker.meshsrc")));
			m_pWalker->m_rAnimation = oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("WalkerWalk.animsrc"));
			m_pWalker->m_bPlayOnStart = true;
			m_pWalker->SetInitialPos(oCVec3(0.5f, 0.f, -1.f));
			oCQuaternion turn;
			turn.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), 0.5f);
			m_pWalker->SetInitialRot(turn);
			m_pProp = oTestAddNamedGo<oCDummyGo>(m_oLevel, "Prop");
			m_pProp->SetInitialPos(oCVec3(9.f, 9.f, 9.f));
			m_pAttach = oTestAddNamedGo<oCBoneAttachGo>(m_oLevel, "Rider");
			m_pAttach->m_oBoneAttach.GrabOwner().SetTargetName(oCTStrLiteral<char>("Walker"));
			m_pAttach->m_oBoneAttach.m_sBoneName = "LowerArm_R";
			m_pAttach->m_oBoneAttach.GrabAttached().SetTargetName(oCTStrLiteral<char>("Prop"));
		}
		void Start()
		{
			m_oRun.AddLevel(m_oLevel);
			m_oRun.Start();
		}
		// Bone matrix × the owner's transform.
		oCMatrix4 Expected() const
		{
			oCAnimGraphic3dObject const* graphic = m_pAttach->m_oBoneAttach.GetGraphicObject();
			oCMatrix4 owner = oCMatrix4::Identity;
			owner.SetOrientation(m_pWalker->GetRot());
			owner.SetTranslation(m_pWalker->GetPos());
			oCMatrix4 out;
			owner.TransformMatrix(graphic->GetPoseInUse().m_amMatrices[m_pAttach->m_oBoneAttach.GetBoneIndex()], out);
			return out;
		}
		oCMatrix4 PropMatrix() const
		{
			oCMatrix4 m = oCMatrix4::Identity;
			m.SetOrientation(m_pProp->GetRot());
			m.SetTranslation(m_pProp->GetPos());
			return m;
		}
		oCGameLevel m_oLevel;
		oCSceneRunner m_oRun;
		oCAnimatedMeshGo* m_pWalker = nullptr;
		oCDummyGo* m_pProp = nullptr;
		oCBoneAttachGo* m_pAttach = nullptr;
	};

	void oExpectMatrixNear(oCMatrix4 const& a, oCMatrix4 const& b, float tolerance)
	{
		for (int r = 0; r < 4; ++r)
			for (int c = 0; c < 3; ++c)
				EXPECT_NEAR(a(r, c), b(r, c), tolerance) << "row " << r << " column " << c;
	}
} // namespace

TEST(BoneAttachClasses, Registrations)
{
	oExpectClassRegistration({"oCGoBoneFollow", 120078116, nullptr, 1, 0, false});
	oExpectClassRegistration({"oCGoBoneAttach", 120078117, nullptr, 1, 0, false});
	oExpectClassRegistration({"oCBoneAttachGo", 120071810, "oIImmaterialGo", 1, 1, false});
	oCBoneAttachGo go;
	EXPECT_TRUE(go.m_bAttachedOnStart);
	EXPECT_FALSE(go.m_bSyncVisibility);
	EXPECT_TRUE(go.m_oBoneAttach.m_bUseRotation);
	EXPECT_EQ(go.m_oBoneAttach.GetBoneIndex(), 0xFFFFFFFFu);
}

// Each data version, written as it was laid out, reads as listed.
TEST(BoneAttachClasses, DataVersionsInBothFormats)
{
	struct oSCase
	{
		char const* m_szWhy;
		unsigned m_uVersion;
		bool m_bOld;
		oCVec3 m_v3Local;
		oCQuaternion m_qLocal;
		bool m_bX, m_bY, m_bZ, m_bUseRotation;
		oCVec3 m_v3World;
	} const cases[] = {
		{"0: the pointers and the old bool only", 0, true, oCVec3::Null, oCQuaternion::Identity, true, true, true, false, oCVec3::Null},
		{"1: the local position; identity rotation, every axis, use-rotation the old bool inverted", 1, false, oCVec3(1.f, 2.f, 3.f),
			oCQuaternion::Identity, true, true, true, true, oCVec3::Null},
		{"2: the local rotation too", 2, true, oCVec3(1.f, 2.f, 3.f), oCQuaternion(0.f, 0.6f, 0.f, 0.8f), true, true, true, false,
			oCVec3::Null},
		{"3: the flags and the world offset", 3, true, oCVec3(1.f, 2.f, 3.f), oCQuaternion(0.f, 0.6f, 0.f, 0.8f), false, true, false,
			false, oCVec3(0.f, 0.5f, 0.f)},
	};
	for (oSCase const& c : cases)
		for (bool binary : {false, true})
		{
			SCOPED_TRACE(std::string(c.m_szWhy) + (binary ? ", binary" : ", text"));
			oCTestOldBoneAttach old;
			old.m_uVersion = c.m_uVersion;
			old.m_bOldPositionOnly = c.m_bOld;
			oCTestOldBoneAttach back;
			ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(old, binary), binary));
			oCGoBoneAttach const& a = back.m_oAttach;
			EXPECT_EQ(oTestStr(a.GetOwner().GetTargetName()), "Walker");
			EXPECT_EQ(oTestStr(a.m_sBoneName), "LowerArm_R");
			EXPECT_EQ(oTestStr(a.GetAttached().GetTargetName()), "Prop");
			EXPECT_EQ(oTestVec(a.m_v3LocalOffsetPos), oTestVec(c.m_v3Local));
			EXPECT_EQ(oTestQuat(a.m_qLocalOffsetRot), oTestQuat(c.m_qLocal));
			EXPECT_EQ(a.m_bAxisX, c.m_bX);
			EXPECT_EQ(a.m_bAxisY, c.m_bY);
			EXPECT_EQ(a.m_bAxisZ, c.m_bZ);
			EXPECT_EQ(a.m_bUseRotation, c.m_bUseRotation);
			EXPECT_EQ(oTestVec(a.m_v3WorldOffsetPos), oTestVec(c.m_v3World));
		}
}

// The level object round-trips; its minor 0 has no visibility sync, which
// stays off; a NaN offset is refused.
TEST(BoneAttachClasses, LevelObjectStoredForm)
{
	oCBoneAttachGo go;
	go.m_bAttachedOnStart = false;
	go.m_bSyncVisibility = true;
	go.m_oBoneAttach.m_sBoneName = "Head";
	go.m_oBoneAttach.m_v3WorldOffsetPos = oCVec3(0.f, 1.f, 0.f);
	for (bool binary : {false, true})
	{
		oCBoneAttachGo back;
		ASSERT_TRUE(oTestLoadObject(back, oTestSaveObject(go, binary), binary));
		EXPECT_FALSE(back.m_bAttachedOnStart);
		EXPECT_TRUE(back.m_bSyncVisibility);
		EXPECT_EQ(oTestStr(back.m_oBoneAttach.m_sBoneName), "Head");
		EXPECT_EQ(oTestVec(back.m_oBoneAttach.m_v3WorldOffsetPos), oTestVec(oCVec3(0.f, 1.f, 0.f)));
	}
	// Minor 0: the class written as 1.0 and its last bool taken off.
	std::string text = oTestSaveObject(go, false);
	size_t const version = text.find("oCBoneAttachGo[120071810](1.1)");
	ASSERT_NE(version, std::string::npos);
	text.replace(version, 30, "oCBoneAttachGo[120071810](1.0)");
	size_t const last = text.rfind("b|(null)=1\n}");
	ASSERT_NE(last, std::string::npos);
	text.erase(last, 11);
	oCBoneAttachGo minor0;
	minor0.m_bSyncVisibility = true;
	ASSERT_TRUE(oTestLoadObject(minor0, text, false));
	EXPECT_FALSE(minor0.m_bSyncVisibility);
	EXPECT_FALSE(minor0.m_bAttachedOnStart);

	go.m_oBoneAttach.m_v3LocalOffsetPos = oCVec3(std::nanf(""), 0.f, 0.f);
	for (bool binary : {false, true})
	{
		oCBoneAttachGo back;
		EXPECT_FALSE(oTestLoadObject(back, oTestSaveObject(go, binary), binary));
	}
}

// Every frame of the walk the prop rides the hand bone: its matrix is the
// bone's times the walker's.
TEST_F(BoneAttach, PropFollowsTheBoneEveryFrame)
{
	oSWalkerScene scene;
	scene.Start();
	ASSERT_TRUE(scene.m_pAttach->Sc_IsAttached());
	ASSERT_NE(scene.m_pAttach->m_oBoneAttach.GetGraphicObject(), nullptr);
	oCVec3 first;
	for (unsigned frame = 0; frame < 20; ++frame)
	{
		SCOPED_TRACE(frame);
		scene.m_oRun.Step(c_fBoneTick);
		oExpectMatrixNear(scene.PropMatrix(), scene.Expected(), 1e-5f);
		if (frame == 0)
			first = scene.m_pProp->GetPos();
	}
	EXPECT_GT((scene.m_pProp->GetPos() - first).GetNorm(), 0.01f) << "the hand moves with the walk";
	// Its debug drawing joins the prop to the bone.
	CGeometryRecorder recorder;
	scene.m_pAttach->DebugDraw(recorder, oCDebugDrawInfo());
	ASSERT_EQ(recorder.m_aCalls.size(), 1u);
	EXPECT_EQ(oTestVec(recorder.m_aCalls[0].m_aPoints[0]), oTestVec(scene.m_pProp->GetPos()));
	EXPECT_EQ(oTestVec(recorder.m_aCalls[0].m_aPoints[1]), oTestVec(scene.m_pAttach->m_oBoneAttach.EvaluateWorldPosition()));
	// With the visibility sync, a hidden walker hides the prop.
	scene.m_pAttach->m_bSyncVisibility = true;
	scene.m_pWalker->SetVisible(false);
	scene.m_oRun.Step(c_fBoneTick);
	EXPECT_FALSE(scene.m_pProp->IsVisible());
	scene.m_pWalker->SetVisible(true);
	scene.m_oRun.Step(c_fBoneTick);
	EXPECT_TRUE(scene.m_pProp->IsVisible());
	// Script toggles.
	scene.m_pAttach->Sc_ToggleAttachement();
	EXPECT_FALSE(scene.m_pAttach->Sc_IsAttached());
	scene.m_pAttach->Sc_SetAttached(true);
	EXPECT_TRUE(scene.m_pAttach->Sc_IsAttached());
	scene.m_pAttach->Sc_Detach();
	EXPECT_FALSE(scene.m_pAttach->Sc_IsAttached());
	scene.m_pAttach->Sc_Attach();
	EXPECT_TRUE(scene.m_pAttach->Sc_IsAttached());
	scene.m_oRun.Stop();
	EXPECT_FALSE(scene.m_pAttach->Sc_IsAttached());
	EXPECT_EQ(oTestVec(scene.m_pProp->GetPos()), oTestVec(oCVec3(9.f, 9.f, 9.f))) << "the prop falls back";
}

// The Y flag alone: only the height follows the bone; an identity world
// offset rotation leaves the bone's rotation as it is, another multiplies
// on the left.
TEST_F(BoneAttach, AxisFlagsAndWorldRotation)
{
	oSWalkerScene scene;
	oCGoBoneAttach& attach = scene.m_pAttach->m_oBoneAttach;
	attach.m_bAxisX = attach.m_bAxisZ = false;
	attach.m_bUseRotation = false;
	scene.Start();
	for (unsigned frame = 0; frame < 5; ++frame)
	{
		scene.m_oRun.Step(c_fBoneTick);
		EXPECT_EQ(scene.m_pProp->GetPos().m_fX, 9.f);
		EXPECT_EQ(scene.m_pProp->GetPos().m_fZ, 9.f);
		EXPECT_NEAR(scene.m_pProp->GetPos().m_fY, attach.EvaluateWorldPosition().m_fY, 1e-5f);
	}
	EXPECT_NE(scene.m_pProp->GetPos().m_fY, 9.f);

	attach.m_bAxisX = attach.m_bAxisZ = attach.m_bUseRotation = true;
	attach.ApplyTransform(false);
	oCQuaternion bone;
	bone.SetFromMatrix(scene.Expected());
	EXPECT_EQ(oTestQuat(scene.m_pProp->GetRot()), oTestQuat(bone));
	attach.m_qWorldOffsetRot = oCQuaternion(0.f, 0.6f, 0.f, 0.8f);
	attach.ApplyTransform(false);
	oCQuaternion const turned = attach.m_qWorldOffsetRot * bone;
	EXPECT_NEAR(std::fabs(scene.m_pProp->GetRot().Dot(turned)), 1.f, 1e-6f);
	scene.m_oRun.Stop();
}

// Attaching fails with an unresolved owner or an unknown bone; a pose with
// no more matrices than the bone's index makes the bone unusable and the
// step leaves the prop alone.
TEST_F(BoneAttach, UnusableBonesDoNotAttach)
{
	{
		oSWalkerScene scene;
		scene.m_pAttach->m_oBoneAttach.GrabOwner().SetTargetName(oCTStrLiteral<char>("Nobody"));
		scene.Start();
		EXPECT_FALSE(scene.m_pAttach->Sc_IsAttached());
		scene.m_pAttach->Sc_Attach();
		EXPECT_FALSE(scene.m_pAttach->Sc_IsAttached());
		scene.m_oRun.Stop();
	}
	{
		oSWalkerScene scene;
		scene.m_pAttach->m_oBoneAttach.m_sBoneName = "Tail";
		scene.Start();
		EXPECT_FALSE(scene.m_pAttach->Sc_IsAttached());
		scene.m_oRun.Stop();
	}
	oSWalkerScene scene;
	scene.Start();
	scene.m_oRun.Step(c_fBoneTick);
	oCGoBoneAttach& attach = scene.m_pAttach->m_oBoneAttach;
	oCAnimGraphic3dObject* graphic = attach.GetGraphicObject();
	ASSERT_NE(graphic, nullptr);
	// A pose cut short right at the bone: index == count.
	oCWorldAnimPose shorter;
	shorter.m_amMatrices.SetLength(attach.GetBoneIndex());
	for (unsigned i = 0; i < attach.GetBoneIndex(); ++i)
		shorter.m_amMatrices[i] = oCMatrix4::Identity;
	graphic->UpdateManualWorldPose(shorter);
	EXPECT_FALSE(attach.CanEvaluateWorldTransform());
	EXPECT_EQ(oTestVec(attach.EvaluateWorldPosition()), oTestVec(oCVec3::Null));
	oCVec3 const before = scene.m_pProp->GetPos();
	scene.m_oRun.Step(c_fBoneTick);
	EXPECT_EQ(oTestVec(scene.m_pProp->GetPos()), oTestVec(before));
	graphic->ClearManualPose();
	scene.m_oRun.Stop();
}
