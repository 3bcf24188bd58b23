// The geometry component and the static mesh object: hand-written files of
// older minors, the current forms against golden files, registration with a
// node and graphic object, material and shader-parameter overrides, sliding
// UVs, scale rules, saved states and damaged input.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Basis/oDebugDrawFlagsMgr.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Saves/oStateSave.h"
#include "Game/Meshes/oStaticMeshGo.h"
#include "Kernel/Containers/oAlloc.h"
#include "Math/GeometryRecorder.h"
#include "Math/Geometry/oPlane.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Meshes/oSkeleton.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"

namespace
{
	std::string const c_sData = TARN_TEST_DATA "/";

	oCTResourceRef<oCMaterial> oMatRef(char const* path) { return oCTResourceRef<oCMaterial>(oCTStr<char>(""), oCTStr<char>(path)); }

	std::string oPathOf(oCTResourceRef<oCMaterial> const& ref) { return oTestStr(ref.GetPath()); }

	// Dynamic geometries of one-triangle meshes; the libraries are emptied after each test.
	class GoCptGeometry : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			g_oGeometryLibrary.Clear();
			g_oMeshLibrary.Clear();
			g_oMaterialLibrary.Clear();
			g_oMeshBufferLibrary.Clear();
			g_oSkeletonLibrary.Clear();
		}
		oCTResourcePtr<oCGeometry> NewGeometry(unsigned meshes, float const* depths = nullptr)
		{
			oCTResourcePtr<oCGeometry> g = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			for (unsigned i = 0; i < meshes; ++i)
			{
				oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
				// Side by side, or stacked at the given depths.
				float const x = depths ? 0.f : float(i);
				float const z = depths ? depths[i] : 0.f;
				buffer->GrabMeshes().GrabSingle().AddTriangleAndVertices(oCVec3(x, 0.f, z), oCVec3(x + 1.f, 0.f, z), oCVec3(x, 1.f, z));
				buffer->RecomputeBBox();
				oCTResourcePtr<oCMesh> mesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
				mesh->SetMeshBuffer(buffer);
				g->_AddMesh(mesh);
			}
			g->RecomputeBBox();
			return g;
		}
	};

	// A static mesh registered in a headless scene for the length of a test.
	class oCPlacedMesh
	{
	public:
		explicit oCPlacedMesh(oCTResourcePtr<oCGeometry> const& geometry)
		{
			m_oGo.Ui_GetGeoCpt().SetGeometry(geometry);
			m_oGo.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
		}
		void Register()
		{
			m_oLevel.AddGameObject(m_oGo);
			m_oRunner.AddLevel(m_oLevel);
		}
		~oCPlacedMesh()
		{
			m_oRunner.RemoveLevel(m_oLevel);
			m_oLevel.RemoveGameObject(m_oGo);
		}
		oCStaticMeshGO m_oGo;
		oCGameLevel m_oLevel;
		oCSceneRunner m_oRunner;
	};
} // namespace

// Older minors of the component, typed by hand, load as their own forms said.
TEST_F(GoCptGeometry, OlderMinorsLoad)
{
	struct oSCase
	{
		char const* m_szFile;
		oCVec3 m_v3Scale;
		char const* m_aszOverrides[8];
		unsigned m_uOverrides;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{"GeometryCpt.m0.ot", oCVec3(1.f, 1.f, 1.f), {}, 0, "minor 0 stores no scale: the default stays"},
		{"GeometryCpt.m5.ot", oCVec3(2.f, 2.f, 2.f), {"Materials/A.mat"}, 1, "one float scale for all axes; the retired link dropped"},
		{"GeometryCpt.m7.ot", oCVec3(3.f, 3.f, 3.f), {"Materials/A.mat", "", "Materials/B.mat"}, 3, "four entries, the empty tail cut; the retired bool dropped"},
		{"GeometryCpt.m9.ot", oCVec3(1.f, 2.f, 3.f), {}, 0, "only empty entries give an empty list"},
		{"GeometryCpt.m11.ot", oCVec3(1.f, 1.f, 1.f), {"Materials/A.mat", "", "Materials/B.mat"}, 3, "[A, none, B, none] -> [A, none, B]"},
		{"GeometryCpt.m12.ot", oCVec3(1.f, 1.f, 1.f), {"", "", "Materials/A.mat", "", "", "Materials/B.mat"}, 6,
			"a 16-array with materials at 2 and 5: gaps kept, ends at 5"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCGoCptGeometry cpt;
		ASSERT_TRUE(oTestLoadObject(cpt, oTestReadFile(c_sData + c.m_szFile), false)) << c.m_szFile;
		EXPECT_EQ(oTestStr(cpt.GetGeometryRef().GetPath()), "Meshes/Crate.geo");
		EXPECT_EQ(cpt.GetScale(), c.m_v3Scale);
		ASSERT_EQ(cpt._GetMaxOverrideLength(), c.m_uOverrides);
		for (unsigned i = 0; i < c.m_uOverrides; ++i)
			EXPECT_EQ(oPathOf(cpt.GetMatOverride(i)), c.m_aszOverrides[i]) << i;
	}
	oCGoCptGeometry m9;
	ASSERT_TRUE(oTestLoadObject(m9, oTestReadFile(c_sData + "GeometryCpt.m9.ot"), false));
	EXPECT_EQ(m9.GetSlidingUvSpeed(), oCVec2(0.5f, 0.f));
	EXPECT_FALSE(m9.IsConstrainedToUniformScale());
	EXPECT_TRUE(m9.IsRestrictedToUniformScale()) << "read as stored, not applied to the scale";
}

// Older minors of the static mesh: legacy fields converted into the component.
TEST_F(GoCptGeometry, StaticMeshOlderMinorsLoad)
{
	{
		SCOPED_TRACE("minor 7: scale, pass name and lit false move into the component");
		oCStaticMeshGO go;
		ASSERT_TRUE(oTestLoadObject(go, oTestReadFile(c_sData + "StaticMesh.m7.ot"), false));
		oCGoCptGeometry const& cpt = go.Ui_GetGeoCpt();
		EXPECT_EQ(cpt.GetScale(), oCVec3(2.f, 2.f, 2.f));
		EXPECT_EQ(oTestStr(cpt.GetRenderPassName()), "Fx.Glow");
		EXPECT_EQ(oTestStr(cpt.GetGeometryRef().GetPath()), "Meshes/Crate.geo");
		EXPECT_EQ(cpt.GetSlidingUvSpeed(), oCVec2(0.5f, 0.f));
		EXPECT_TRUE(cpt.GetSelfIllum());
		EXPECT_FALSE(cpt.GetCastsShadow());
		EXPECT_FALSE(cpt.GetReceivesShadow());
		EXPECT_EQ(go.GetInitialPos(), oCVec3(1.f, 2.f, 3.f));
	}
	{
		SCOPED_TRACE("minor 9: the decals bool before the component, applied after; legacy fields dropped");
		oCStaticMeshGO go;
		go.Ui_GetGeoCpt().SetReceivesDecals(false);
		ASSERT_TRUE(oTestLoadObject(go, oTestReadFile(c_sData + "StaticMesh.m9.ot"), false));
		oCGoCptGeometry const& cpt = go.Ui_GetGeoCpt();
		EXPECT_TRUE(cpt.GetReceivesDecals());
		EXPECT_EQ(cpt.GetScale(), oCVec3(4.f, 4.f, 4.f)) << "the component's own scale, not the legacy one";
		EXPECT_FALSE(cpt.GetSelfIllum()) << "legacy lit false is not converted past minor 8";
		EXPECT_FALSE(go.m_bSaveRuntimePosition);
	}
	{
		SCOPED_TRACE("minor 11: runtime flags read, no merge option");
		oCStaticMeshGO go;
		ASSERT_TRUE(oTestLoadObject(go, oTestReadFile(c_sData + "StaticMesh.m11.ot"), false));
		EXPECT_FALSE(go.Ui_GetGeoCpt().GetReceivesDecals());
		EXPECT_TRUE(go.m_bSaveRuntimePosition);
		EXPECT_FALSE(go.m_bSaveRuntimeOrientation);
		EXPECT_TRUE(go.m_bIgnoredByMerge.IsUndefined());
	}
}

// The current forms are written as the golden files hold them (regenerate on
// purpose with TARN_UPDATE_GOLDEN=1) and read back to the same object.
TEST_F(GoCptGeometry, CurrentFormsMatchGoldens)
{
	oCStaticMeshGO go;
	go.SetInitialPos(oCVec3(1.f, 2.f, 3.f));
	go.m_bSaveRuntimeOrientation = true;
	go.m_bIgnoredByMerge = oCTriBool(true);
	oCGoCptGeometry& cpt = go.Ui_GetGeoCpt();
	cpt.SetGeometryRef(oCTResourceRef<oCGeometry>(oCTStr<char>(""), oCTStr<char>("Meshes/Crate.geo")));
	cpt.SetScale(oCVec3(2.f, 2.f, 2.f));
	cpt.SetSlidingUvSpeed(oCVec2(0.5f, 0.f));
	cpt.SetRenderPassName(oCTStr<char>("Fx.Glow"));
	cpt.GrabMatOverride(0) = oMatRef("Materials/A.mat");
	cpt.GrabMatOverride(2); // [A, none, none]: written as [A]
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(go, binary);
		EXPECT_TRUE(oTestMatchesGolden(c_sData + (binary ? "StaticMesh.golden.ob" : "StaticMesh.golden.ot"), saved));
		oCStaticMeshGO back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
		EXPECT_EQ(back.Ui_GetGeoCpt()._GetMaxOverrideLength(), 1u);
		EXPECT_EQ(back.GetInitialPos(), oCVec3(1.f, 2.f, 3.f));
		EXPECT_TRUE(back.m_bIgnoredByMerge.IsTrue());
	}
}

// Damaged files: a clear false, never a crash.
TEST_F(GoCptGeometry, DamagedInputIsRefused)
{
	std::string const good = oTestReadFile(c_sData + "StaticMesh.golden.ot");
	ASSERT_FALSE(good.empty());
	struct oSCase
	{
		std::string m_sFrom, m_sTo;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{"u|Vector.Length=1", "u|Vector.Length=17", "more overrides than the 16 records"},
		{"u|Vector.Length=1", "u|Vector.Length=4000000000", "a count far past the data"},
		{"f|(null)=2\nf|(null)=2\nf|(null)=2", "f|(null)=nan\nf|(null)=2\nf|(null)=2", "a scale that is not a number"},
		{"f|(null)=1\nf|(null)=2\nf|(null)=3", "f|(null)=inf\nf|(null)=2\nf|(null)=3", "an initial position that is not finite"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		size_t const at = good.find(c.m_sFrom);
		ASSERT_NE(at, std::string::npos);
		std::string broken = good;
		broken.replace(at, c.m_sFrom.size(), c.m_sTo);
		oCStaticMeshGO go;
		EXPECT_FALSE(oTestLoadObject(go, broken, false));
	}
	std::string const binary = oTestReadFile(c_sData + "StaticMesh.golden.ob");
	for (size_t cut : {binary.size() / 4, binary.size() / 2, binary.size() - 3})
	{
		SCOPED_TRACE("a binary file cut at " + std::to_string(cut));
		oCStaticMeshGO go;
		EXPECT_FALSE(oTestLoadObject(go, binary.substr(0, cut), true));
	}
}

// Registration builds the node at the initial transform with the settings,
// fits the override list to the sub-meshes, and unregistration removes all.
TEST_F(GoCptGeometry, RegistrationBuildsNodeAndFitsOverrides)
{
	oCPlacedMesh placed(NewGeometry(3));
	oCGoCptGeometry& cpt = placed.m_oGo.Ui_GetGeoCpt();
	for (unsigned i = 0; i < 5; ++i)
		cpt.GrabMatOverride(i) = oCTResourceRef<oCMaterial>();
	cpt.SetCastsShadow(false);
	cpt.SetScale(oCVec3(2.f, 2.f, 2.f));
	placed.Register();
	ASSERT_NE(cpt.GetNode(), nullptr);
	ASSERT_NE(cpt.GetGraphicObject(), nullptr);
	EXPECT_EQ(cpt._GetMaxOverrideLength(), 3u) << "5 saved overrides on 3 sub-meshes keep 3";
	EXPECT_EQ(cpt.GetMeshCount(), 3u);
	EXPECT_EQ(cpt.GetNode()->GetTranslation(), oCVec3(1.f, 2.f, 3.f));
	EXPECT_EQ(cpt.GetNode()->GetScale(), oCVec3(2.f, 2.f, 2.f));
	EXPECT_FALSE(cpt.GetNode()->CastsShadow());
	EXPECT_EQ(cpt.GetNode()->GetParent(), &placed.m_oRunner.GrabScene().GrabSceneGraph().GrabRootNode());
	placed.m_oGo.SetPos(oCVec3(5.f, 0.f, 0.f));
	EXPECT_EQ(cpt.GetNode()->GetTranslation(), oCVec3(5.f, 0.f, 0.f));
	placed.m_oGo.SetVisible(false);
	EXPECT_FALSE(cpt.GetNode()->IsVisible());
	placed.m_oRunner.RemoveLevel(placed.m_oLevel);
	EXPECT_EQ(cpt.GetNode(), nullptr);
	EXPECT_EQ(cpt.GetGraphicObject(), nullptr);
	EXPECT_TRUE(cpt.GetLoadedGeometry().IsNull());
	placed.m_oRunner.AddLevel(placed.m_oLevel);
	EXPECT_NE(cpt.GetNode(), nullptr) << "registration can be repeated";
}

// Registering again builds the node and graphic object afresh where the last
// ones were; an override set after a registration that found none is still
// applied; a component destroyed after registering leaves nothing behind for
// the next registration to touch (the sanitizer sees a stale write).
TEST_F(GoCptGeometry, RegisteringAgainRebuildsInPlace)
{
	oCTResourcePtr<oCGeometry> const geometry = NewGeometry(2);
	oCPlacedMesh placed(geometry);
	oCGoCptGeometry& cpt = placed.m_oGo.Ui_GetGeoCpt();
	placed.Register();
	oCBasic3dGraphNode const* const node = cpt.GetNode();
	oCGraphic3dObject const* const graphic = cpt.GetGraphicObject();
	ASSERT_NE(node, nullptr);
	placed.m_oGo.SetPos(oCVec3(7.f, 0.f, 0.f));
	placed.m_oRunner.RemoveLevel(placed.m_oLevel);
	auto other = std::make_unique<oCPlacedMesh>(geometry);
	other->Register();
	other.reset();
	for (int i = 0; i < 4; ++i)
	{
		placed.m_oRunner.AddLevel(placed.m_oLevel);
		placed.m_oRunner.RemoveLevel(placed.m_oLevel);
	}
	cpt.GrabMatOverride(1) = c_rrDynamicResourceRef;
	cpt.SetCastsShadow(false);
	placed.m_oRunner.AddLevel(placed.m_oLevel);
	EXPECT_EQ(cpt.GetNode(), node);
	EXPECT_EQ(cpt.GetGraphicObject(), graphic);
	EXPECT_EQ(cpt.GetNode()->GetTranslation(), oCVec3(1.f, 2.f, 3.f)) << "from the initial position, as a new node";
	EXPECT_FALSE(cpt.GetNode()->CastsShadow());
	EXPECT_EQ(cpt.GetGraphicObject()->GetGeometry(), geometry);
	oCMaterialOverride* const* slots = cpt.GetGraphicObject()->GetBaseOverrides().m_apOverrides;
	ASSERT_NE(slots[1], nullptr) << "the override grabbed while unregistered";
	EXPECT_FALSE(slots[1]->m_pReplacementMaterial.IsNull());
	EXPECT_EQ(slots[0], nullptr);
}

// A geometry whose file is missing keeps the saved list whole.
TEST_F(GoCptGeometry, DefaultContentGeometryKeepsOverrides)
{
	oCTResourcePtr<oCGeometry> geometry = NewGeometry(1);
	geometry->LoadDefault();
	oCPlacedMesh placed(geometry);
	oCGoCptGeometry& cpt = placed.m_oGo.Ui_GetGeoCpt();
	cpt.GrabMatOverride(4) = oMatRef("Materials/A.mat");
	placed.Register();
	EXPECT_EQ(cpt._GetMaxOverrideLength(), 5u);
	EXPECT_EQ(oPathOf(cpt.GetMatOverride(4)), "Materials/A.mat");
}

// "UvSlide" is speed x scene time in record 0's vertex parameters, and slot 0
// is published at registration so the first frame slides.
TEST_F(GoCptGeometry, SlidingUvsFollowSceneTime)
{
	oCPlacedMesh placed(NewGeometry(1));
	oCGoCptGeometry& cpt = placed.m_oGo.Ui_GetGeoCpt();
	cpt.SetSlidingUvSpeed(oCVec2(0.5f, 0.f));
	placed.Register();
	ASSERT_NE(cpt.GetUvSlideParam(), nullptr);
	EXPECT_EQ(cpt.GetGraphicObject()->GetBaseOverrides().m_apOverrides[0], &cpt.GrabMaterialOverride(0));
	EXPECT_EQ(cpt.GrabMaterialOverride(0).m_oVxParams._FindParam(oCGfxId("UvSlide")), cpt.GetUvSlideParam());
	placed.m_oRunner.Start();
	for (int i = 0; i < 4; ++i)
		placed.m_oRunner.Step(1.f);
	EXPECT_EQ(cpt.GetUvSlideParam()->m_tValue, oCVec2(2.f, 0.f)) << "absolute at t = 4, not accumulated";
	placed.m_oRunner.Stop();
}

// The scene's step keeps every sliding mesh: one leaving keeps the others
// sliding, and a speed changed while registered applies from the next frame.
TEST_F(GoCptGeometry, SlidingUvStepKeepsTheOthers)
{
	oCTResourcePtr<oCGeometry> geometry = NewGeometry(1);
	oCGameLevel level;
	oCSceneRunner run;
	oCStaticMeshGO* meshes[3];
	for (unsigned i = 0; i < 3; ++i)
	{
		meshes[i] = oNew<oCStaticMeshGO>();
		meshes[i]->Ui_GetGeoCpt().SetGeometry(geometry);
		meshes[i]->Ui_GetGeoCpt().SetSlidingUvSpeed(oCVec2(float(i + 1), 0.f));
		level.AddGameObject(*meshes[i]);
	}
	run.AddLevel(level);
	run.Start();
	run.Step(1.f);
	// The first leaves; the last takes its place in the step.
	meshes[0]->Ui_GetGeoCpt().OnGameUnregister();
	meshes[2]->Ui_GetGeoCpt().SetSlidingUvSpeed(oCVec2(0.f, 10.f));
	run.Step(1.f);
	EXPECT_EQ(meshes[0]->Ui_GetGeoCpt().GetUvSlideParam()->m_tValue, oCVec2(1.f, 0.f)) << "left at t = 1";
	EXPECT_EQ(meshes[1]->Ui_GetGeoCpt().GetUvSlideParam()->m_tValue, oCVec2(4.f, 0.f));
	EXPECT_EQ(meshes[2]->Ui_GetGeoCpt().GetUvSlideParam()->m_tValue, oCVec2(0.f, 20.f));
	run.Stop();
}

// Shader-parameter overrides: index cap, one kind per id, slot published.
TEST_F(GoCptGeometry, ShaderParamOverrides)
{
	oCPlacedMesh placed(NewGeometry(2));
	oCGoCptGeometry& cpt = placed.m_oGo.Ui_GetGeoCpt();
	placed.Register();
	oCGfxId const tint("Tint");
	EXPECT_FALSE(cpt.OverrideShaderParam(16, tint, 1.f)) << "past the 16 records";
	EXPECT_EQ(cpt.GetGraphicObject()->GetBaseOverrides().m_apOverrides[1], nullptr);
	EXPECT_TRUE(cpt.OverrideShaderParam(1, tint, 0.25f));
	EXPECT_EQ(cpt.GetGraphicObject()->GetBaseOverrides().m_apOverrides[1], &cpt.GrabMaterialOverride(1)) << "published at once";
	EXPECT_FALSE(cpt.OverrideShaderParam(1, tint, oCVec3(1.f, 2.f, 3.f))) << "a second kind on the id is refused";
	EXPECT_TRUE(cpt.OverrideShaderParam(1, tint, 0.5f));
	oIShaderParam* param = cpt.GrabMaterialOverride(1).m_oPxParams._FindParam(tint);
	ASSERT_NE(param, nullptr);
	EXPECT_EQ(static_cast<oCFloatShaderParam*>(param)->m_tValue, 0.5f);
}

// The graphic object shows the records from a set kept with them: none
// until something is published, a caller's entry on the graphic object
// survives the records being made, and the next registration's graphic
// object starts empty but for the records.
TEST_F(GoCptGeometry, GraphicObjectSharesTheRecordsSet)
{
	oCPlacedMesh placed(NewGeometry(2));
	oCGoCptGeometry& cpt = placed.m_oGo.Ui_GetGeoCpt();
	placed.Register();
	oCGraphic3dObject* const graphic = cpt.GetGraphicObject();
	ASSERT_NE(graphic, nullptr);
	EXPECT_EQ(graphic->FindBaseOverrides(), nullptr) << "nothing published, no set";
	oCMaterialOverride callers;
	graphic->GrabBaseOverrides().m_apOverrides[20] = &callers;
	EXPECT_TRUE(cpt.OverrideShaderParam(1, oCGfxId("Tint"), 0.25f));
	EXPECT_EQ(graphic->GetBaseOverrides().m_apOverrides[1], cpt.FindMaterialOverride(1));
	EXPECT_EQ(graphic->GetBaseOverrides().m_apOverrides[20], &callers) << "kept when the records came";
	EXPECT_EQ(graphic->GetBaseOverrides().m_apOverrides[0], nullptr);
	placed.m_oRunner.RemoveLevel(placed.m_oLevel);
	placed.m_oRunner.AddLevel(placed.m_oLevel);
	oCMaterialOverrideSet const& again = cpt.GetGraphicObject()->GetBaseOverrides();
	EXPECT_EQ(again.m_apOverrides[1], cpt.FindMaterialOverride(1));
	EXPECT_EQ(again.m_apOverrides[20], nullptr) << "a new graphic object starts empty";
}

// The external table is read up to its count only (ASan sees any read past it).
TEST_F(GoCptGeometry, ExternalOverridesReadTheirCount)
{
	oCPlacedMesh placed(NewGeometry(3));
	oCGoCptGeometry& cpt = placed.m_oGo.Ui_GetGeoCpt();
	placed.Register();
	std::unique_ptr<oCTResourceRef<oCMaterial>[]> owned(new oCTResourceRef<oCMaterial>[2]);
	oCTResourceRef<oCMaterial>* table = owned.get();
	table[1] = c_rrDynamicResourceRef;
	cpt.SetExternalMaterialOverrides(table, 2);
	EXPECT_EQ(cpt.GetGraphicObject()->GetBaseOverrides().m_apOverrides[0], nullptr) << "an empty entry keeps the mesh's material";
	EXPECT_NE(cpt.GetGraphicObject()->GetBaseOverrides().m_apOverrides[1], nullptr);
	EXPECT_EQ(cpt.GetGraphicObject()->GetBaseOverrides().m_apOverrides[2], nullptr);
	cpt.SetExternalMaterialOverrides(nullptr, 0);
}

// Override records exist only where something needs them (here a saved
// material on mesh 1, a caller's one on mesh 2), and keep their address
// across registrations, as the graphic object points at them.
TEST_F(GoCptGeometry, OverrideRecordsAreMadeWhenNeeded)
{
	oCPlacedMesh placed(NewGeometry(3));
	oCGoCptGeometry& cpt = placed.m_oGo.Ui_GetGeoCpt();
	cpt.GrabMatOverride(1) = c_rrDynamicResourceRef;
	placed.Register();
	oCMaterialOverride* const* slots = cpt.GetGraphicObject()->GetBaseOverrides().m_apOverrides;
	for (unsigned k = 0; k < oCGoCptGeometry::c_uOverrideCount; ++k)
		EXPECT_EQ(cpt.FindMaterialOverride(k) != nullptr, k == 1) << "record " << k;
	ASSERT_EQ(slots[1], cpt.FindMaterialOverride(1));
	EXPECT_FALSE(slots[1]->m_pReplacementMaterial.IsNull());
	oCTResourceRef<oCMaterial> table[3];
	table[2] = c_rrDynamicResourceRef;
	cpt.SetExternalMaterialOverrides(table, 3);
	oCMaterialOverride const* const two = cpt.FindMaterialOverride(2);
	ASSERT_NE(two, nullptr);
	EXPECT_EQ(slots[2], two);
	cpt.SetExternalMaterialOverrides(nullptr, 0);
	EXPECT_EQ(slots[2], nullptr) << "withdrawn: the mesh's own material again";
	EXPECT_TRUE(two->m_pReplacementMaterial.IsNull());
	EXPECT_EQ(slots[1], cpt.FindMaterialOverride(1)) << "the saved one stays";
	placed.m_oRunner.RemoveLevel(placed.m_oLevel);
	EXPECT_TRUE(cpt.FindMaterialOverride(1)->m_pReplacementMaterial.IsNull()) << "released with the registration";
	placed.m_oRunner.AddLevel(placed.m_oLevel);
	slots = cpt.GetGraphicObject()->GetBaseOverrides().m_apOverrides;
	EXPECT_EQ(cpt.FindMaterialOverride(2), two) << "reused, not made again";
	EXPECT_EQ(slots[1], cpt.FindMaterialOverride(1));
	EXPECT_EQ(slots[2], nullptr);
}

// Scale rules of the component and of the static mesh around it.
TEST_F(GoCptGeometry, ScaleRules)
{
	struct oSCase
	{
		bool m_bConstrained;
		oCVec3 m_v3Expected;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{true, oCVec3(1.f, 1.f, 1.f), "constrained: y follows x"},
		{false, oCVec3(1.f, 3.f, 1.f), "free: y alone"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCStaticMeshGO go;
		go.Ui_GetGeoCpt().SetConstrainedToUniformScale(c.m_bConstrained);
		go.Sc_SetScaleY(3.f);
		EXPECT_EQ(go.GetScale(), c.m_v3Expected);
	}
	oCGoCptGeometry cpt;
	cpt.SetConstrainedToUniformScale(false);
	cpt.SetScale(oCVec3(2.f, 3.f, 4.f));
	cpt.SetRestrictedToUniformScale(true);
	EXPECT_EQ(cpt.GetScale(), oCVec3(2.f, 2.f, 2.f));
	EXPECT_TRUE(cpt.IsConstrainedToUniformScale());
	cpt.SetRestrictedToUniformScale(true);
	EXPECT_EQ(cpt.GetScale(), oCVec3(2.f, 2.f, 2.f));
}

// Mesh states round-trip through the state save's record buffer.
TEST_F(GoCptGeometry, MeshStateRoundTrips)
{
	struct oSCase
	{
		bool m_bSavePos;
		oCVec3 m_v3Expected;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{true, oCVec3(7.f, 8.f, 9.f), "run-time position saved and applied"},
		{false, oCVec3(0.f, 0.f, 0.f), "not saved: the object does not move"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCStaticMeshGO source;
		source.m_bSaveRuntimePosition = c.m_bSavePos;
		source.SetPos(oCVec3(7.f, 8.f, 9.f));
		source.SetVisible(false);
		source.Ui_GetGeoCpt().SetSelfIllum(true);
		oCGameObject* sources[] = {&source};
		oCGoStateBuffer saved;
		saved.Synchronize(oCTBuffer<oCGameObject* const>(sources, 1));
		saved.Save(oCTBuffer<oCGameObject* const>(sources, 1));
		std::string const bytes = oTestSaveObject(saved, true);
		oCGoStateBuffer loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, bytes, true));
		ASSERT_EQ(loaded.GetStates().GetLength(), 1u);
		oCGoStateStaticMesh const* state = static_cast<oCGoStateStaticMesh const*>(loaded.GetStates()[0]);
		ASSERT_NE(state, nullptr);
		if (!c.m_bSavePos)
		{
			EXPECT_EQ(state->m_v3RuntimePosition, oCVec3(0.f, 0.f, 0.f)) << "left at its default";
		}
		oCStaticMeshGO target;
		oCGameObject* targets[] = {&target};
		loaded.Load(oCTBuffer<oCGameObject* const>(targets, 1));
		EXPECT_FALSE(target.IsVisible());
		EXPECT_TRUE(target.Ui_GetGeoCpt().GetSelfIllum());
		EXPECT_EQ(target.GetPos(), c.m_v3Expected);
	}
}

// A geometry whose skeleton has bones gets an animated graphic object and
// the animated flag; any other a plain one. Registering again after the
// geometry changed kind builds the other kind in the kept block's place.
TEST_F(GoCptGeometry, ASkeletonWithBonesGetsAnAnimatedObject)
{
	auto skinned = [&](unsigned bones) {
		oCTResourcePtr<oCGeometry> geometry = NewGeometry(1);
		oCTResourcePtr<oCSkeleton> skeleton = g_oSkeletonLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(0));
		skeleton->BeginModification();
		for (unsigned i = 0; i < bones; ++i)
			skeleton->_AddBone(oCTStrLiteral<char>("Bone"));
		skeleton->EndModification();
		geometry->SetSkeleton(skeleton);
		return geometry;
	};
	struct
	{
		char const* m_szWhy;
		oCTResourcePtr<oCGeometry> m_pGeometry;
		bool m_bAnimated;
	} const cases[] = {
		{"no skeleton", NewGeometry(1), false},
		{"a skeleton of no bones", skinned(0), false},
		{"a skeleton of one bone", skinned(1), true},
	};
	oIMetaClass const* const plain = oCTRegisterClass<oCGraphic3dObject>::MetaClass();
	oIMetaClass const* const animated = oCTRegisterClass<oCAnimGraphic3dObject>::MetaClass();
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCPlacedMesh placed(c.m_pGeometry);
		placed.Register();
		oCGoCptGeometry& cpt = placed.m_oGo.Ui_GetGeoCpt();
		ASSERT_NE(cpt.GetGraphicObject(), nullptr);
		EXPECT_EQ(cpt.GetGraphicObject()->GetMetaClass(), c.m_bAnimated ? animated : plain);
		EXPECT_EQ(cpt.IsAnimated(), c.m_bAnimated);
		// The other kind, and back.
		for (unsigned k = 0; k < 2; ++k)
		{
			bool const other = (k == 0) != c.m_bAnimated;
			placed.m_oRunner.RemoveLevel(placed.m_oLevel);
			cpt.SetGeometry(other ? skinned(2) : NewGeometry(1));
			placed.m_oRunner.AddLevel(placed.m_oLevel);
			ASSERT_NE(cpt.GetGraphicObject(), nullptr);
			EXPECT_EQ(cpt.GetGraphicObject()->GetMetaClass(), other ? animated : plain) << "registration " << k + 2;
			EXPECT_EQ(cpt.IsAnimated(), other);
		}
	}
}

// Picking takes the nearest hit on the segment, whatever the sub-mesh order,
// and nothing past the segment's end.
TEST_F(GoCptGeometry, PickingTakesNearestHitOnSegment)
{
	float const depths[] = {-2.f, 0.f}; // the farther sub-mesh first
	oCPlacedMesh placed(NewGeometry(2, depths));
	placed.m_oGo.SetInitialPos(oCVec3(0.f, 0.f, 0.f));
	placed.Register();
	placed.m_oRunner.GrabScene().GrabSceneGraph()._UpdateSceneGraph();
	oCGoCptGeometry& cpt = placed.m_oGo.Ui_GetGeoCpt();
	ASSERT_TRUE(cpt.IntersectsFunctionsAvailable());
	struct oSCase
	{
		float m_fFromZ, m_fToZ;
		bool m_bHit;
		float m_fDistance;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{5.f, -5.f, true, 0.5f, "the nearer sub-mesh (second in order) at z = 0"},
		{5.f, -1.f, true, 5.f / 6.f, "only the near one lies on the segment"},
		{5.f, 1.f, false, 0.f, "both lie past the segment's end"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		float distance = -1.f;
		EXPECT_EQ(cpt.IntersectsRay(oCVec3(0.25f, 0.25f, c.m_fFromZ), oCVec3(0.25f, 0.25f, c.m_fToZ), distance), c.m_bHit);
		if (c.m_bHit)
		{
			EXPECT_NEAR(distance, c.m_fDistance, 1e-5f);
		}
	}
}

namespace
{
	// A box-shaped frustum: outside beyond any of its six planes.
	oCFrustum oBoxFrustum(oCVec3 const& min, oCVec3 const& max)
	{
		oCFrustum f;
		oCVec3 const axes[3] = {oCVec3(1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f), oCVec3(0.f, 0.f, 1.f)};
		float const lo[3] = {min.m_fX, min.m_fY, min.m_fZ};
		float const hi[3] = {max.m_fX, max.m_fY, max.m_fZ};
		for (unsigned a = 0; a < 3; ++a)
		{
			f.m_aPlanes[2 * a].m_v3Normal = axes[a];
			f.m_aPlanes[2 * a].m_fDistance = hi[a];
			f.m_aPlanes[2 * a + 1].m_v3Normal = -axes[a];
			f.m_aPlanes[2 * a + 1].m_fDistance = -lo[a];
		}
		return f;
	}
} // namespace

// Frustum picking: the world box first, then any vertex of any sub-mesh
// under the node's world matrix (placed 10 units along x).
TEST_F(GoCptGeometry, FrustumPickingTestsPlacedVertices)
{
	float const depths[] = {-2.f, 0.f};
	oCPlacedMesh placed(NewGeometry(2, depths));
	placed.m_oGo.SetInitialPos(oCVec3(10.f, 0.f, 0.f));
	placed.Register();
	placed.m_oRunner.GrabScene().GrabSceneGraph()._UpdateSceneGraph();
	oCGoCptGeometry& cpt = placed.m_oGo.Ui_GetGeoCpt();
	ASSERT_TRUE(cpt.IntersectsFunctionsAvailable());
	struct oSCase
	{
		oCVec3 m_v3Min, m_v3Max;
		bool m_bHit;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{oCVec3(9.5f, -0.5f, -1.f), oCVec3(10.5f, 0.5f, 1.f), true, "holds the near sub-mesh's corner"},
		{oCVec3(10.5f, -0.5f, -3.f), oCVec3(11.5f, 0.5f, -1.f), true, "holds only a vertex of the first sub-mesh"},
		{oCVec3(10.6f, 0.6f, -3.f), oCVec3(10.9f, 0.9f, 1.f), false, "inside the world box, but no vertex in it"},
		{oCVec3(-0.5f, -0.5f, -3.f), oCVec3(0.5f, 0.5f, 1.f), false, "around the unplaced vertices: the node's matrix counts"},
		{oCVec3(20.f, 20.f, 20.f), oCVec3(21.f, 21.f, 21.f), false, "the world box is outside"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		EXPECT_EQ(cpt.IntersectsFrustum(oBoxFrustum(c.m_v3Min, c.m_v3Max)), c.m_bHit);
	}
}

// Debug drawing: only pre-selected or selected with the "Graphic" flag on,
// each sub-mesh's buffer in wireframe, width 1, under the node's world matrix
// in the info's colour; nothing once unregistered.
TEST_F(GoCptGeometry, DebugDrawsSelectedMeshesUnderTheGraphicFlag)
{
	oCPlacedMesh placed(NewGeometry(2));
	placed.Register();
	placed.m_oRunner.GrabScene().GrabSceneGraph()._UpdateSceneGraph();
	oCGoCptGeometry& cpt = placed.m_oGo.Ui_GetGeoCpt();
	auto const previous = oCDebugDrawInfo::ms_pfIsFlagActive;
	static bool s_bGraphicOn = false;
	oCDebugDrawInfo::ms_pfIsFlagActive = [](int id) { return s_bGraphicOn && id == oEngineDebugDrawFlags::c_iGraphic; };
	struct oSCase
	{
		bool m_bPreSelected, m_bSelected, m_bFlag;
		size_t m_uCalls;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{false, false, true, 0, "neither pre-selected nor selected"},
		{true, false, false, 0, "the flag is off"},
		{true, false, true, 2, "pre-selected: both sub-meshes"},
		{false, true, true, 2, "selected: both sub-meshes"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		s_bGraphicOn = c.m_bFlag;
		oCDebugDrawInfo info;
		info.m_bPreSelected = c.m_bPreSelected;
		info.m_bSelected = c.m_bSelected;
		info.m_oColor = oColors::Red;
		CGeometryRecorder recorder;
		cpt.DebugDraw(recorder, info);
		ASSERT_EQ(recorder.m_aCalls.size(), c.m_uCalls);
		for (SGeometryDrawCall const& call : recorder.m_aCalls)
		{
			EXPECT_EQ(call.m_sName, "MeshBuffer");
			EXPECT_TRUE(call.m_oOptions.m_bWireframe);
			EXPECT_EQ(call.m_oOptions.m_fLineWidth, 1.f);
			EXPECT_EQ(call.m_oOptions.m_oColor, oColors::Red);
			EXPECT_EQ(call.m_m4Matrix, cpt.GetNode()->GetWorldTransform());
		}
	}
	placed.m_oRunner.RemoveLevel(placed.m_oLevel);
	s_bGraphicOn = true;
	oCDebugDrawInfo info;
	info.m_bSelected = true;
	CGeometryRecorder recorder;
	cpt.DebugDraw(recorder, info);
	EXPECT_TRUE(recorder.m_aCalls.empty()) << "no node once unregistered";
	placed.m_oRunner.AddLevel(placed.m_oLevel);
	oCDebugDrawInfo::ms_pfIsFlagActive = previous;
}

// A geometry's "loading done" builds what is missing once: a second one
// while registered keeps the node; other statuses do nothing.
TEST_F(GoCptGeometry, GeometryLoadingDoneBuildsOnce)
{
	oCPlacedMesh placed(NewGeometry(1));
	placed.Register();
	oCGoCptGeometry& cpt = placed.m_oGo.Ui_GetGeoCpt();
	oCBasic3dGraphNode* const node = cpt.GetNode();
	ASSERT_NE(node, nullptr);
	auto const rootChildren = [&] {
		unsigned n = 0;
		for (oI3dGraphNode const* c = placed.m_oRunner.GrabScene().GrabSceneGraph().GetRootNode().GetChildren().GetFirst(); c; c = c->GetNext())
			++n;
		return n;
	};
	unsigned const before = rootChildren();
	for (unsigned kind : {unsigned(oCRscEvent::LoadingDone), unsigned(oCRscEvent::Reloaded), unsigned(oCRscEvent::Unloading)})
	{
		oCRscEvent event{cpt.GetLoadedGeometry().Get(), kind};
		cpt.OnGeometryStatusChanged(event);
		EXPECT_EQ(cpt.GetNode(), node) << kind;
		EXPECT_EQ(rootChildren(), before) << kind;
	}
}
