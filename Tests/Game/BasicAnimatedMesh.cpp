// The basic animated mesh and its settings: fresh settings and their
// dictionary edits, the first pose from "Static" or the bind pose, the scale
// on the mesh node, the debug text while blending and not, a mesh without
// geometry, shader parameters freed, attaching and destroying, and the
// settings through both formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationTestGeometry.h"
#include "Game/Animation/oBasicAnimatedMesh.h"
#include "Math/GeometryRecorder.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Support/SceneRunner.h"
#include "Support/TestSerialization.h"

namespace
{
	// Fixture that builds geometry and animations in code and puts them straight into settings. A
	// test then makes a mesh from the settings, calls Init with the runner's scene, and ends with
	// Destroy and oDelete, or oDelete alone. The settings must be filled before Init, which
	// already sets up nodes, graphic object and first pose from them.
	class BasicAnimatedMesh : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			// The libraries are globals, so what one test requested would otherwise still be there
			// for the next.
			g_oGeometryLibrary.Clear();
			g_oMeshLibrary.Clear();
			g_oMeshBufferLibrary.Clear();
			g_oSkeletonLibrary.Clear();
			g_oAnimationLibrary.Clear();
		}
		// Plain, or a chain of bones 1 m apart, each turned a quarter about +Z
		// in its parent.
		static oCTResourcePtr<oCGeometry> Geometry(unsigned bones)
		{
			// Zero bones gives geometry without a skeleton, the case in which a mesh is not
			// animated.
			if (!bones)
				return oTestTriangleGeometry();
			oCMatrix4 local = oCMatrix4::Identity;
			// 0.7071 is both the sine and the cosine of 45 degrees, half the quarter turn. The
			// turn makes the bind pose differ from identity in its axes as well as its position.
			local.SetOrientation(oCQuaternion(0.f, 0.f, 0.70710678f, 0.70710678f), oCVec3(1.f, 1.f, 1.f));
			local.SetTranslation(oCVec3(0.f, 1.f, 0.f));
			return bones == 1 ? oTestChainGeometry({"Root"}, local) : oTestChainGeometry({"Root", "Tip"}, local);
		}
		static oCTResourcePtr<oCAnimation> Animation(char const* name, float duration, unsigned bones)
		{
			// A dynamic resource: name, length and tracks are filled in here, and the state is set
			// to Loaded by hand once they are in.
			oCTResourcePtr<oCAnimation> a = g_oAnimationLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
			a->SetName(oCTStr<char>(name));
			a->SetDuration(duration);
			for (unsigned i = 0; i < bones; ++i)
			{
				// Tracks carry the bone names of the chain from Geometry, Root for the first and
				// Tip for the next, so bones should not exceed 2.
				oCAnimationTrack& track = a->_AddTrack(oCTStr<char>(i ? "Tip" : "Root"));
				// Both keys hold the same pose, so only the clock moves during play. Each bone is
				// 2 along X from its parent without a turn, which puts Tip at 2 + 2 = 4 in the
				// mesh.
				track.AddEndKey(0.f, oCAnimKeyTr(oCQuaternion::Identity, oCVec3(2.f, 0.f, 0.f)), false);
				track.AddEndKey(duration, oCAnimKeyTr(oCQuaternion::Identity, oCVec3(2.f, 0.f, 0.f)), false);
			}
			a->SetResourceState(oIResource::ELoadState::Loaded);
			return a;
		}
		// Settings holding a loaded geometry (none for bones < 0).
		static void Hold(oCBasicAnimatedMeshSettings& settings, int bones)
		{
			if (bones < 0)
				return;
			settings.m_rGeometryRef = oCTResourceRef<oCGeometry>(oCTStrLiteral<char>("Meshes"), oCTStrLiteral<char>("Test.meshsrc"));
			// The resource is put in directly; the names above only make the reference non-empty.
			settings.m_rGeometryRef.m_pResource = Geometry(unsigned(bones));
		}
		oCSceneRunner m_oRun;
	};
} // namespace

// Fresh settings, and what adding and removing entries leaves.
TEST_F(BasicAnimatedMesh, FreshSettingsAndDictionaryEdits)
{
	oCBasicAnimatedMeshSettings settings;
	ASSERT_EQ(settings.m_oAnimDictionary.GetEntries().GetLength(), 1u);
	EXPECT_EQ(std::string(settings.m_oAnimDictionary.GetEntries()[0].m_sName.GetPtr()), "Static");
	EXPECT_EQ(settings.m_fUniformScale, 1.f);
	// The steps run in order on the same settings, so each count builds on the one before: 1, 2,
	// 2, 1, 1, with "Run" as the entry left.
	struct
	{
		bool m_bAdd;
		char const* m_szName;
		unsigned m_uEntries;
		char const* m_szWhy;
	} const steps[] = {
		{true, "Static", 1, "adding a name already there adds nothing"},
		{true, "Run", 2, "a new name is added"},
		{false, "Jump", 2, "removing an absent name removes nothing"},
		{false, "Static", 1, "a present name is removed"},
		{false, "Static", 1, "and only once"},
	};
	for (auto const& s : steps)
	{
		if (s.m_bAdd)
			settings.AddAnimEntry(oCTStr<char>(s.m_szName));
		else
			settings.RemoveAnimEntry(oCTStr<char>(s.m_szName));
		EXPECT_EQ(settings.m_oAnimDictionary.GetEntries().GetLength(), s.m_uEntries) << s.m_szWhy;
	}
	EXPECT_EQ(std::string(settings.m_oAnimDictionary.GetEntries()[0].m_sName.GetPtr()), "Run");
}

// Without "Static" the skeleton stands in its bind pose; with it, the first
// pose is its pose at 0. The uniform scale goes on the mesh node only.
TEST_F(BasicAnimatedMesh, StartsOnStaticOrInTheBindPose)
{
	for (bool withStatic : {false, true})
	{
		SCOPED_TRACE(withStatic ? "a Static animation" : "no Static animation");
		oCBasicAnimatedMeshSettings settings;
		Hold(settings, 2);
		settings.m_fUniformScale = 0.5f;
		// Made in both passes but linked only in the second. It is called "Pose" so that the
		// change of name to "Static" can be seen.
		oCTResourcePtr<oCAnimation> const pose = Animation("Pose", 2.f, 2);
		// Fresh settings have a "Static" entry, so GrabEntry finds one to write through. In the
		// other pass that entry stays without an animation, which counts as having none.
		if (withStatic)
			settings.m_oAnimDictionary.GrabEntry(oCTStrLiteral<char>("Static"))->m_rAnim.m_pResource = pose;
		oCBasicAnimatedMesh* mesh = settings.NewObject();
		// No update runs between Init and the pose checks, so Init alone must leave a complete
		// world pose.
		mesh->Init(m_oRun.GrabScene());
		ASSERT_TRUE(mesh->IsAnimated());
		ASSERT_NE(mesh->GetGraphicObject(), nullptr);
		EXPECT_EQ(mesh->GetGraphicObject()->GetMetaClass(), oCTRegisterClass<oCAnimGraphic3dObject>::MetaClass());
		EXPECT_EQ(mesh->GetMeshNode()->GetScale(), oCVec3(0.5f, 0.5f, 0.5f));
		EXPECT_EQ(mesh->GetRootNode()->GetScale(), oCVec3(1.f, 1.f, 1.f));
		EXPECT_EQ(mesh->GetMeshNode()->GetParent(), mesh->GetRootNode());

		oCSkeleton const& skeleton = *settings.m_rGeometryRef.Get()->GetSkeleton();
		oCWorldAnimPose const& world = mesh->GetWorldPose();
		ASSERT_EQ(world.m_amMatrices.GetLength(), 2u);
		if (withStatic)
		{
			EXPECT_TRUE(mesh->IsCurAnimationStatic());
			EXPECT_EQ(std::string(pose->GetName().GetPtr()), "Static") << "renamed";
			// 4 and not 2: the scale of 0.5 sits on the node and is not worked into the pose's
			// matrices.
			EXPECT_EQ(world.m_amMatrices[1].GetTranslation(), oCVec3(4.f, 0.f, 0.f)) << "the tracks' pose at 0";
		}
		else
		{
			EXPECT_EQ(mesh->GetCurAnimation().Get(), nullptr);
			for (unsigned b = 0; b < 2; ++b)
			{
				GeometryRecorderNear(world.m_amMatrices[b].GetTranslation(), skeleton.GetBone(b).GetWorldBindPoseMatrix().GetTranslation());
				GeometryRecorderNear(world.m_amMatrices[b].GetRight(), skeleton.GetBone(b).GetWorldBindPoseMatrix().GetRight());
			}
		}
		// Compares addresses: the graphic object refers to the mesh's own world pose, not to a
		// copy. The cast relies on the class checked above.
		EXPECT_EQ(&static_cast<oCAnimGraphic3dObject*>(mesh->GetGraphicObject())->GetPoseInUse(), &world) << "the graphic object shows it";
		EXPECT_EQ(mesh->GetSecondWorldPose().m_amMatrices.GetLength(), 2u);

		mesh->AttachToWorld();
		EXPECT_EQ(mesh->GetRootNode()->GetParent(), &m_oRun.GrabScene().GrabSceneGraph().GrabRootNode());
		EXPECT_EQ(mesh->GetGraphicObject()->GetNode(), mesh->GetMeshNode());
		EXPECT_TRUE(mesh->IsVisible());
		mesh->SetVisible(false);
		EXPECT_FALSE(mesh->IsVisible());
		mesh->Detach();
		EXPECT_EQ(mesh->GetRootNode()->GetParent(), nullptr);
		// Destroy gives up the nodes and the graphic object but not the mesh itself, so its
		// getters can still be asked and oDelete is still due.
		mesh->Destroy();
		EXPECT_EQ(mesh->GetRootNode(), nullptr);
		EXPECT_EQ(mesh->GetGraphicObject(), nullptr);
		oDelete(mesh);
	}
}

// The debug text, exactly, while playing, fading and fading from a pose;
// nothing for a mesh that is not animated.
TEST_F(BasicAnimatedMesh, AnimInfoTextsWhileBlendingAndNot)
{
	oCBasicAnimatedMeshSettings settings;
	Hold(settings, 2);
	settings.m_oAnimDictionary.GrabEntry(oCTStrLiteral<char>("Static"))->m_rAnim.m_pResource = Animation("Idle", 2.f, 2);
	oCTResourcePtr<oCAnimation> const walk = Animation("Walk", 1.f, 2);
	oCTResourcePtr<oCAnimation> const jump = Animation("Jump", 0.8f, 2);
	oCBasicAnimatedMesh* mesh = settings.NewObject();
	mesh->Init(m_oRun.GrabScene());
	mesh->GetRootNode()->SetTranslation(oCVec3(1.f, 2.f, 3.f));
	mesh->AttachToWorld();
	// Draws into a new recorder and returns the text, or "(nothing)" before back() could be used
	// on an empty list. It also checks that the text hangs at the root node's position, set to (1,
	// 2, 3) above.
	auto text = [&]() {
		CGeometryRecorder recorder;
		mesh->ImDrawAnimInfo(recorder);
		EXPECT_LE(recorder.m_asTexts.size(), 1u);
		if (recorder.m_asTexts.empty())
			return std::string("(nothing)");
		SGeometryDrawCall const& call = recorder.m_aCalls.back();
		EXPECT_EQ(call.m_aPoints[0], oCVec3(1.f, 2.f, 3.f));
		EXPECT_EQ(call.m_aValues[0], 0.2f);
		EXPECT_EQ(call.m_oColor, oColors::White);
		return recorder.m_asTexts[0];
	};
	oSTime step;
	step.m_fDelta = 0.25f;
	EXPECT_EQ(text(), "Static : 0.00/2.00");
	mesh->UpdateLocalAnimPose(step);
	// Walk fades in over 0.5 s at double speed. After one more step of 0.25 s Static is at 0.50,
	// the fade at 0.25 and Walk at 0.25 * 2 = 0.50.
	mesh->BlendAnimation(walk, 0.5f, true, 2.f);
	mesh->UpdateLocalAnimPose(step);
	EXPECT_EQ(text(), "Static : 0.50/2.00 > 0.25/0.50 > Walk(x2.00) : 0.50/1.00");
	// Starts while the fade to Walk is half done, so the source is the mixed pose, which has no
	// name or time of its own to print.
	mesh->BlendAnimation(jump, 0.4f, false, 1.f);
	EXPECT_EQ(text(), "Blended Pose > 0.00/0.40 > Jump : 0.00/0.80") << "from the pose on show";
	// Two steps make 0.5 s, longer than the fade of 0.4, so the source is gone from the text and
	// Jump stands alone at 0.50.
	mesh->UpdateLocalAnimPose(step);
	mesh->UpdateLocalAnimPose(step);
	EXPECT_EQ(text(), "Jump : 0.50/0.80");
	// Changes the speed from here on; the time already reached stays at 0.50.
	mesh->SetAnimSpeedMultiplier(0.5f);
	EXPECT_EQ(text(), "Jump(x0.50) : 0.50/0.80");
	EXPECT_TRUE(mesh->IsCurAnimation(jump));
	// Jump has 0.30 left: more than a margin of 0.1, less than a margin of 1. Walk is no longer
	// current, so for it the margin does not matter.
	EXPECT_FALSE(mesh->IsCurAnimationAndFinished(jump, 0.1f));
	EXPECT_TRUE(mesh->IsCurAnimationAndFinished(jump, 1.f));
	EXPECT_FALSE(mesh->IsCurAnimationAndFinished(walk, 1.f));
	mesh->SetStaticAnimation();
	EXPECT_TRUE(mesh->IsCurAnimationStatic());
	mesh->SetAnimation(oCAnimation::NullPtr, false);
	EXPECT_TRUE(mesh->IsCurAnimationStatic()) << "no animation: nothing";
	mesh->Detach();
	mesh->Destroy();
	oDelete(mesh);

	oCBasicAnimatedMeshSettings plainSettings;
	Hold(plainSettings, 0);
	oCBasicAnimatedMesh* plain = plainSettings.NewObject();
	plain->Init(m_oRun.GrabScene());
	EXPECT_FALSE(plain->IsAnimated());
	ASSERT_NE(plain->GetGraphicObject(), nullptr);
	EXPECT_EQ(plain->GetGraphicObject()->GetMetaClass(), oCTRegisterClass<oCGraphic3dObject>::MetaClass());
	// Accepted without a skeleton, and the debug text still stays away.
	plain->SetAnimation(walk, true);
	CGeometryRecorder recorder;
	plain->ImDrawAnimInfo(recorder);
	EXPECT_TRUE(recorder.m_aCalls.empty()) << "not animated: nothing";
	oDelete(plain); // destroys what Destroy was not asked to
}

// No geometry: nodes, no graphic object, the blend node alone; the
// material override in slot 0; parameters freed only from the override.
TEST_F(BasicAnimatedMesh, WithoutGeometryAndShaderParameters)
{
	oCBasicAnimatedMeshSettings empty;
	oCBasicAnimatedMesh* mesh = empty.NewObject();
	mesh->Init(m_oRun.GrabScene());
	EXPECT_NE(mesh->GetRootNode(), nullptr);
	EXPECT_NE(mesh->GetMeshNode(), nullptr);
	EXPECT_EQ(mesh->GetGraphicObject(), nullptr);
	// No tracks, as there is no skeleton to move; the length alone lets the clock run.
	oCTResourcePtr<oCAnimation> const walk = Animation("Walk", 1.f, 0);
	mesh->SetAnimation(walk, true);
	oSTime step;
	step.m_fDelta = 0.25f;
	mesh->UpdateLocalAnimPose(step);
	mesh->UpdateWorldAnimPose(step); // nothing to show it on
	// One step of 0.25 from 0: the blend node keeps time even with no geometry.
	EXPECT_EQ(mesh->GetBlendNode().GetCurrentTime(), 0.25f);
	mesh->AttachToWorld();
	mesh->Detach();
	mesh->Destroy();
	oDelete(mesh);

	oCBasicAnimatedMeshSettings settings;
	Hold(settings, 0);
	mesh = settings.NewObject();
	mesh->Init(m_oRun.GrabScene());
	EXPECT_EQ(mesh->GetGraphicObject()->GetBaseOverrides().m_apOverrides[0], &mesh->GrabMaterialOverride());
	// Emptied by hand so that the next check shows SetDefaultMaterialOverride filling the slot,
	// not what Init left there.
	mesh->GetGraphicObject()->GrabBaseOverrides().m_apOverrides[0] = nullptr;
	mesh->SetDefaultMaterialOverride();
	EXPECT_EQ(mesh->GetGraphicObject()->GetBaseOverrides().m_apOverrides[0], &mesh->GrabMaterialOverride());
	oCShaderParamSet& params = mesh->GrabMaterialOverride().m_oPxParams;
	oCFloatShaderParam* held = params.AddParamFloat(oCGfxId("Fade"));
	oCShaderParamSet other;
	// Same id as the held parameter, so freeing by id would take the wrong one; the pointer has to
	// decide.
	oCFloatShaderParam* foreign = other.AddParamFloat(oCGfxId("Fade"));
	mesh->_FreeShaderParam(foreign);
	EXPECT_EQ(params.GetParamCount(), 1u);
	EXPECT_EQ(other.GetParamCount(), 1u) << "a parameter the override does not hold stays";
	// held must not be used after this.
	mesh->_FreeShaderParam(held);
	EXPECT_EQ(params.GetParamCount(), 0u);
	// A null parameter is accepted and does nothing.
	mesh->_FreeShaderParam(nullptr);
	mesh->Destroy();
	oDelete(mesh);
}

// The settings through both formats; a scale that is not a number is refused.
TEST_F(BasicAnimatedMesh, SettingsRoundTripAndRefuseDamage)
{
	oCBasicAnimatedMeshSettings settings;
	settings.m_rGeometryRef = oCTResourceRef<oCGeometry>(oCTStrLiteral<char>("Meshes"), oCTStrLiteral<char>("Walker.meshsrc"));
	settings.m_rMaterialRef = oCTResourceRef<oCMaterial>(oCTStrLiteral<char>("Materials"), oCTStrLiteral<char>("Skin.mat"));
	// Makes two entries with the default "Static". A loaded object starts with its own default, so
	// a read that appended would end with three.
	settings.AddAnimEntry(oCTStrLiteral<char>("Run"));
	settings.m_fUniformScale = 0.75f;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(settings, binary);
		oCBasicAnimatedMeshSettings back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		// Saving again and comparing the whole output also covers fields not checked one by one.
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
		EXPECT_EQ(back.m_oAnimDictionary.GetEntries().GetLength(), 2u) << "read in place of the default entry";
		EXPECT_EQ(back.m_fUniformScale, 0.75f);
		EXPECT_EQ(std::string(back.m_rMaterialRef.GetPath().GetPtr()), "Skin.mat");
		if (!binary)
		{
			std::string broken = saved;
			size_t const at = broken.find("f|m_fUniformScale=0.75");
			ASSERT_NE(at, std::string::npos);
			// 22 is the length of the text searched for, so the value is swapped and the rest of
			// the file stays as saved.
			broken.replace(at, 22, "f|m_fUniformScale=nan");
			oCBasicAnimatedMeshSettings bad;
			EXPECT_FALSE(oTestLoadObject(bad, broken, false));
		}
		else
		{
			oCBasicAnimatedMeshSettings bad;
			// The last two bytes are cut off, so the read runs out of data and must report it.
			EXPECT_FALSE(oTestLoadObject(bad, saved.substr(0, saved.size() - 2), true)) << "a truncated file";
		}
	}
}
