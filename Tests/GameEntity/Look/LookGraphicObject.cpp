// The 3D graphic-object component: its stored forms (typed by hand, one per
// layout), how its settings fill the material slots, its scale, visibility
// and extra layer, and the pose it hands to a skinned mesh.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Basis/oGameReport.h"
#include "Game/AnimationTestGeometry.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "Logic/LogicTestTypes.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	// The triangle geometry with that many meshes (material slots).
	oCTResourcePtr<oCGeometry> oSlotsGeometry(unsigned slots)
	{
		oCTResourcePtr<oCGeometry> g = oTestTriangleGeometry();
		for (unsigned i = 1; i < slots; ++i)
			g->_AddMesh(g->GetMeshes()[0]);
		return g;
	}

	oCTResourceRef<oCMaterial> oMaterialRef(char const* path)
	{
		return oCTResourceRef<oCMaterial>(oCTStrLiteral<char>("Materials"), oCTStr<char>(path));
	}

	std::string oRefText(oCResourceRef const& ref) { return oTestStr(ref.GetPath()); }

	oCEntityCpnt3dGraphicObjectSettings* oLoadLook(char const* file)
	{
		auto* s = oCTRegisterClass<oCEntityCpnt3dGraphicObjectSettings>::MetaClass()->CreateObjectPtrT<oCEntityCpnt3dGraphicObjectSettings>();
		EXPECT_TRUE(oTestLoadObject(*s, oTestReadFile(std::string(TARN_TEST_DATA) + "/Look/" + file), false)) << file;
		return s;
	}

	oCEntityCpnt3dGraphicObject& oLook(oCEntity& e) { return *static_cast<oCEntityCpnt3dGraphicObject*>(oLogicCpnt(e, "Look")); }

	struct oSLookLibraries
	{
		~oSLookLibraries()
		{
			g_oGeometryLibrary.Clear();
			g_oMeshLibrary.Clear();
			g_oMeshBufferLibrary.Clear();
			g_oSkeletonLibrary.Clear();
			g_oMaterialLibrary.Clear();
		}
	};
} // namespace

// Each layout reads its own fields; what it lacks keeps the default. Rows:
// file, materials read, extra-layer materials, same-material flag, colour
// red (read) or white (default), visibility default, animation picker named,
// position override y, receives decals, animate node.
TEST(LookGraphicObject, StoredForms)
{
	struct oSRow
	{
		char const* m_szFile;
		char const* m_szMaterials;
		char const* m_szExtra;
		bool m_bSame, m_bRed, m_bVisible, m_bAnimPicker;
		float m_fPosY;
		bool m_bDecals, m_bAnimateNode;
		char const* m_szWhy;
	} const rows[] = {
		{"GraphicObject.minor0.ot", "Red.mat", "", true, false, true, false, 0.f, true, false, "one material per layer, no pickers after the scale"},
		{"GraphicObject.minor1.ot", "Red.mat", "", true, false, true, true, 0.f, true, false, "the animation picker, no colour"},
		{"GraphicObject.minor3.ot", "Red.mat", "", true, true, false, true, 0.f, true, false, "colour and visibility, still one material"},
		{"GraphicObject.minor4.ot", "Red.mat Blue.mat", " Glow.mat", false, true, false, true, 0.f, true, false, "lists, no same-material flag"},
		{"GraphicObject.minor7.ot", "Red.mat Blue.mat", " Glow.mat", true, true, false, true, 1.f, false, false, "decals read, no animate-node flag"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCEntityCpnt3dGraphicObjectSettings* s = oLoadLook(row.m_szFile);
		std::string materials, extra;
		for (unsigned i = 0; i < s->m_arMaterials.GetLength(); ++i)
			materials += (i ? " " : "") + oRefText(s->m_arMaterials[i]);
		for (unsigned i = 0; i < s->m_arExtraLayerMaterials.GetLength(); ++i)
			extra += (i ? " " : "") + oRefText(s->m_arExtraLayerMaterials[i]);
		EXPECT_EQ(oRefText(s->m_rGeometry), "Box.geo");
		EXPECT_EQ(materials, row.m_szMaterials);
		EXPECT_EQ(extra, row.m_szExtra);
		EXPECT_EQ(s->m_bSameMaterialForAll, row.m_bSame);
		EXPECT_EQ(s->m_fScale, 2.f);
		EXPECT_TRUE(s->m_bNoShadowOnLowPerf);
		EXPECT_EQ(oTestStr(s->m_oLocator.m_sLocatorName), "Hat");
		EXPECT_EQ(s->m_oColor.GetDefaultValue().GetColor().m_fG, row.m_bRed ? 0.f : 1.f);
		EXPECT_EQ(s->m_oVisibility.GetDefaultValue().GetBool(), row.m_bVisible);
		EXPECT_EQ(s->m_oAnimNode.GetSelectedName().IsEmpty(), !row.m_bAnimPicker);
		EXPECT_EQ(s->m_oPosOverride.GetDefaultValue().GetVec3().m_fY, row.m_fPosY);
		EXPECT_EQ(s->m_bReceiveDecals, row.m_bDecals);
		EXPECT_EQ(s->m_bAnimateNode, row.m_bAnimateNode);
		oISerializable::DestroyObject(s);
	}
	oCEntityCpnt3dGraphicObjectSettings current;
	current.m_arMaterials.Add() = oMaterialRef("Red.mat");
	current.m_bAnimateNode = true;
	oExpectLogicRoundTrip(current);
}

// A minor-3 stream's one material goes into every slot of a four-slot
// geometry, and the flag is spent; slots beyond the 32 the object has are
// kept but not wired, and the check names them.
TEST(LookGraphicObject, MaterialSlots)
{
	oSLookLibraries libraries;
	oSEntityWorld world;
	{
		oSTestTemplate t;
		oCEntityCpnt3dGraphicObjectSettings* s = oLoadLook("GraphicObject.minor3.ot");
		s->SetGivenGeometry(oSlotsGeometry(4));
		t.m_oSettings.AddEntityCpntSettings(*s);
		t.Register();
		ASSERT_EQ(s->m_arMaterials.GetLength(), 4u);
		for (unsigned i = 0; i < 4; ++i)
			EXPECT_EQ(oRefText(s->m_arMaterials[i]), "Red.mat") << i;
		EXPECT_EQ(s->m_arExtraLayerMaterials.GetLength(), 4u);
		EXPECT_FALSE(s->m_bSameMaterialForAll);
	}
	{
		oSTestTemplate t;
		auto& s = oAddLogicEntry<oCEntityCpnt3dGraphicObjectSettings>(t, "Look", true);
		s.SetGivenGeometry(oSlotsGeometry(34));
		oCEntity& e = world.Spawn(t.Register());
		oCEntityCpnt3dGraphicObject& look = oLook(e);
		ASSERT_NE(look.GetGraphicObject(), nullptr);
		EXPECT_EQ(look.GetMaterialOverrides().GetLength(), 34u);
		oCMaterialOverrideSet const& set = look.GetGraphicObject()->GetBaseOverrides();
		EXPECT_EQ(set.m_apOverrides[31], look.GetMaterialOverrides()[31]);
		oCGameReport report;
		s.GameCheck(oSGameCheck::PreStart, report, t.m_oSettings);
		EXPECT_EQ(report.GetEntryCount(oSGameReportLevel::Warn), 1u);
		world.m_oContext.GrabOwnSpawner().DespawnAll();
	}
}

// An extra layer exists only when the first extra material is set; its slots
// point at the extra overrides of the slots that have a material.
TEST(LookGraphicObject, ExtraLayer)
{
	oSLookLibraries libraries;
	oSEntityWorld world;
	for (bool first : {false, true})
	{
		SCOPED_TRACE(first ? "first set" : "first empty");
		oSTestTemplate t;
		auto& s = oAddLogicEntry<oCEntityCpnt3dGraphicObjectSettings>(t, "Look", true);
		s.SetGivenGeometry(oSlotsGeometry(2));
		s.m_arExtraLayerMaterials.Add() = first ? oMaterialRef("Glow.mat") : oCTResourceRef<oCMaterial>();
		s.m_arExtraLayerMaterials.Add() = first ? oCTResourceRef<oCMaterial>() : oMaterialRef("Glow.mat");
		oCEntityCpnt3dGraphicObject& look = oLook(world.Spawn(t.Register()));
		oCTVector<oCMaterialOverrideSet>& layers = look.GetGraphicObject()->GrabExtraOverrideSets();
		ASSERT_EQ(layers.GetLength(), first ? 1u : 0u);
		if (first)
		{
			EXPECT_EQ(layers[0].m_apOverrides[0], look.GetExtraLayerOverrides()[0]);
			EXPECT_EQ(layers[0].m_apOverrides[1], nullptr) << "no material: not wired";
		}
		world.m_oContext.GrabOwnSpawner().DespawnAll();
	}
}

// The scale value times the base scale, floored at 0.01 (NaN too); the
// multiplier is not cumulative.
TEST(LookGraphicObject, Scale)
{
	float const nan = std::numeric_limits<float>::quiet_NaN();
	struct oSRow
	{
		float m_fValue, m_fExpected;
		char const* m_szWhy;
	} const rows[] = {
		{2.f, 3.f, "value times the base 1.5"},
		{0.f, 0.01f, "zero is floored"},
		{-4.f, 0.01f, "negative is floored"},
		{nan, 0.01f, "NaN is floored"},
	};
	oSEntityWorld world;
	oSTestTemplate t;
	t.Add("Pub", true);
	auto& s = oAddLogicEntry<oCEntityCpnt3dGraphicObjectSettings>(t, "Look", true);
	s.m_fScale = 1.5f;
	s.m_oScale.SetCpntAndSignal(oCTStrLiteral<char>("Pub"), c_iLogicFloat);
	oCEntity& e = world.Spawn(t.Register());
	oCEntityCpnt3dGraphicObject& look = oLook(e);
	EXPECT_EQ(look.GetScale(), 1.5f) << "the picker's default 1";
	for (oSRow const& row : rows)
	{
		oTestCpnt(e, "Pub")->Publish(oCEntityValueUnion(row.m_fValue));
		EXPECT_FLOAT_EQ(look.GetScale(), row.m_fExpected) << row.m_szWhy;
	}
	look.MultiplyBaseScale(2.f);
	look.MultiplyBaseScale(2.f);
	EXPECT_FLOAT_EQ(look.GetScale(), 3.f);
	look.MultiplyBaseScale(0.f);
	EXPECT_FLOAT_EQ(look.GetScale(), 0.01f);
}

// A visibility changed while deactivated shows nothing; the last value
// applies at the next activation.
TEST(LookGraphicObject, VisibilityWhileDeactivated)
{
	oSEntityWorld world;
	oSTestTemplate t;
	t.Add("Pub", true);
	auto& s = oAddLogicEntry<oCEntityCpnt3dGraphicObjectSettings>(t, "Look", true);
	s.m_oVisibility.SetCpntAndSignal(oCTStrLiteral<char>("Pub"), c_iLogicBool);
	oCEntity& e = world.Spawn(t.Register());
	oCEntityCpnt3dGraphicObject& look = oLook(e);
	EXPECT_TRUE(look.IsVisible());
	oIEntityCpnt::SafeDeactivate(&look);
	EXPECT_FALSE(look.IsVisible());
	oTestCpnt(e, "Pub")->Publish(oCEntityValueUnion(false));
	oTestCpnt(e, "Pub")->Publish(oCEntityValueUnion(true));
	EXPECT_FALSE(look.IsVisible()) << "deactivated: still hidden";
	oTestCpnt(e, "Pub")->Publish(oCEntityValueUnion(false));
	oIEntityCpnt::SafeActivate(&look);
	EXPECT_FALSE(look.IsVisible()) << "the last value, false";
	oTestCpnt(e, "Pub")->Publish(oCEntityValueUnion(true));
	EXPECT_TRUE(look.IsVisible());
}

// A skinned mesh in its bind pose raises no root motion; a pose with a root
// delta does. With the animate-node flag the first key places the node.
TEST(LookGraphicObject, Pose)
{
	oSLookLibraries libraries;
	oSEntityWorld world;
	oCMatrix4 up;
	up.SetTranslation(oCVec3(0.f, 1.f, 0.f));
	for (bool animateNode : {false, true})
	{
		SCOPED_TRACE(animateNode ? "animate node" : "skinned");
		oSTestTemplate t;
		auto& s = oAddLogicEntry<oCEntityCpnt3dGraphicObjectSettings>(t, "Look", true);
		s.SetGivenGeometry(oTestChainGeometry({"Root", "Hip"}, up));
		s.m_bAnimateNode = animateNode;
		oCEntityCpnt3dGraphicObject& look = oLook(world.Spawn(t.Register()));
		ASSERT_TRUE(look.IsAnimated());
		ASSERT_EQ(look.m_oLocalPose.m_aKeys.GetLength(), 2u) << "the bind pose";
		struct oSCounter
		{
			unsigned m_uRaised = 0;
			void On(oCMatrix4 const&) { ++m_uRaised; }
		} counter;
		unsigned const& raised = counter.m_uRaised;
		look.m_oRootMotionSignal.Add(&counter, &oSCounter::On);
		look.UpdateWorldAnimPose();
		EXPECT_EQ(raised, 0u) << "identity root";
		look.m_oLocalPose.m_aKeys[0].m_v3Translation = oCVec3(1.f, 2.f, 3.f);
		look.m_oLocalPose.m_uRootMotionBone = 0;
		look.m_oLocalPose.m_oRootMotionDelta.m_v3Translation = oCVec3(0.f, 0.f, 0.5f);
		look.UpdateWorldAnimPose();
		if (animateNode)
		{
			EXPECT_EQ(raised, 0u);
			EXPECT_EQ(look.GetAttachNode()->GetTranslation(), oCVec3(1.f, 2.f, 3.f));
		}
		else
		{
			EXPECT_EQ(raised, 1u);
			EXPECT_EQ(look.GetAttachNode()->GetTranslation(), oCVec3(0.f, 0.f, 0.f));
		}
		look.m_oRootMotionSignal.Remove(&counter, &oSCounter::On);
		world.m_oContext.GrabOwnSpawner().DespawnAll();
	}
}

// The locator places the attachment node; a position override without a
// source leaves it there, one with a source puts it at the value plus the
// offset's translation.
TEST(LookGraphicObject, PositionOverride)
{
	oSEntityWorld world;
	for (bool source : {false, true})
	{
		SCOPED_TRACE(source ? "with a source" : "no source");
		oSTestTemplate t;
		t.Add("Pub", true);
		auto& s = oAddLogicEntry<oCEntityCpnt3dGraphicObjectSettings>(t, "Look", true);
		s.m_oLocator.m_m4Offset.SetTranslation(oCVec3(0.f, 1.f, 0.f));
		s.m_oPosOverride.GrabDefaultValue().SetValue(oCVec3(5.f, 5.f, 5.f));
		if (source)
			s.m_oPosOverride.SetCpntAndSignal(oCTStrLiteral<char>("Pub"), c_iLogicVec3);
		oCEntity& e = world.Spawn(t.Register());
		oCEntityCpnt3dGraphicObject& look = oLook(e);
		if (source)
			oTestCpnt(e, "Pub")->Publish(oCEntityValueUnion(oCVec3(1.f, 0.f, 0.f)));
		EXPECT_EQ(look.GetAttachNode()->GetTranslation(), source ? oCVec3(1.f, 1.f, 0.f) : oCVec3(0.f, 1.f, 0.f));
		world.m_oContext.GrabOwnSpawner().DespawnAll();
	}
}

// A mesh hung on a bone of the entity's other mesh hangs under that mesh and
// follows the bone's pose once a frame.
TEST(LookGraphicObject, BoneAttachment)
{
	oSLookLibraries libraries;
	oSEntityWorld world;
	oCMatrix4 up;
	up.SetTranslation(oCVec3(0.f, 1.f, 0.f));
	oSTestTemplate t;
	oAddLogicEntry<oCEntityCpnt3dGraphicObjectSettings>(t, "Body", true).SetGivenGeometry(oTestChainGeometry({"Root", "Hip"}, up));
	auto& hat = oAddLogicEntry<oCEntityCpnt3dGraphicObjectSettings>(t, "Hat", true);
	hat.SetGivenGeometry(oTestTriangleGeometry());
	hat.m_oLocator.m_oGraphicObject.SetCpntName(oCTStrLiteral<char>("Body"));
	hat.m_oLocator.m_sLocatorName = oCTStrLiteral<char>("Hip");
	oCEntity& e = world.Spawn(t.Register());
	oCEntityCpnt3dGraphicObject& body = *static_cast<oCEntityCpnt3dGraphicObject*>(oLogicCpnt(e, "Body"));
	oCEntityCpnt3dGraphicObject& look = *static_cast<oCEntityCpnt3dGraphicObject*>(oLogicCpnt(e, "Hat"));
	EXPECT_EQ(look.GetWorldLocator().GetBoneIndex(), 1);
	EXPECT_EQ(look.GetAttachNode()->GetParent(), &body.GetScaleNode());
	EXPECT_TRUE(look.IsConnectedToPostUpdate());
	EXPECT_EQ(look.GetAttachNode()->GetTranslation(), oCVec3(0.f, 1.f, 0.f)) << "the bind pose";
	body.m_oLocalPose.m_aKeys[1].m_v3Translation = oCVec3(0.f, 2.f, 0.f);
	body.UpdateWorldAnimPose();
	world.Frame(0.02f);
	EXPECT_EQ(look.GetAttachNode()->GetTranslation(), oCVec3(0.f, 2.f, 0.f));
	world.m_oContext.GrabOwnSpawner().DespawnAll();
}
