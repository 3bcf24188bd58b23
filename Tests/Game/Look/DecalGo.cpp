// Texture decals: what a decal gathers from the surfaces under it (the flat
// quad, the step, force quad, facing, the world normal of a turned mesh),
// degenerate decals, the stored form and the baked mesh of cooked levels,
// the saved state and the checks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Basis/oGameReport.h"
#include "Engine/Scene/oGameLevel.h"
#include "Files/oStream.h"
#include "Game/Look/oDecalGo.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Scene/oSceneGraph.h"
#include "Serialization/oBinarySerializer.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// Quads of a surface: four corners each, one normal for the quad.
	struct oSQuad
	{
		oCVec3 m_av3Corners[4];
		oCVec3 m_v3Normal;
	};
	// A floor square of half-size h at height y, facing +y (or -y).
	oSQuad Floor(float xMin, float xMax, float y, float h = 2.f, bool down = false)
	{
		oSQuad q = {{oCVec3(xMin, y, -h), oCVec3(xMin, y, h), oCVec3(xMax, y, h), oCVec3(xMax, y, -h)}, oCVec3(0.f, down ? -1.f : 1.f, 0.f)};
		if (down)
			std::swap(q.m_av3Corners[1], q.m_av3Corners[3]);
		return q;
	}

	// A headless scene in which surfaces are plain graphic objects on nodes
	// of the scene graph, and decals are added to one level.
	class DecalGo : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			if (m_bAdded)
				m_oRun.RemoveLevel(m_oLevel);
			m_oRun.GrabScene().GrabSceneGraph().GrabRootNode().DestroyAllChildren();
			g_oGeometryLibrary.Clear();
			g_oMeshLibrary.Clear();
			g_oMaterialLibrary.Clear();
			g_oMeshBufferLibrary.Clear();
		}
		oCBasic3dGraphNode& Surface(std::initializer_list<oSQuad> quads, bool receives = true)
		{
			oCTResourcePtr<oCMeshBuffer> buffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			oSTriangleMesh& mesh = buffer->GrabMeshes().GrabSingle();
			for (oSQuad const& q : quads)
			{
				unsigned const first = mesh.AddQuads(1);
				for (unsigned k = 0; k < 4; ++k)
				{
					mesh.m_aVertices[first + k].m_v3Position = q.m_av3Corners[k];
					mesh.m_aVertices[first + k].m_v3Normal = q.m_v3Normal;
				}
			}
			buffer->RecomputeBBox();
			oCTResourcePtr<oCMesh> m = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			m->SetMeshBuffer(buffer);
			oCTResourcePtr<oCGeometry> geometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(4));
			geometry->_AddMesh(m);
			geometry->RecomputeBBox();
			oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
			m_oRun.GrabScene().GrabSceneGraph().AttachToRootNode(*node);
			oCGraphic3dObject* object = oNew<oCGraphic3dObject>();
			object->SetGeometry(geometry);
			object->m_bReceivesDecals = receives;
			node->AttachObject(*object);
			return *node;
		}
		// A decal 0.5 m above the origin looking down (+Z along -y).
		oCDecalGo& Decal(std::function<void(oCDecalGo&)> const& setup = nullptr)
		{
			oCDecalGo* decal = oNew<oCDecalGo>();
			oCQuaternion down;
			down.SetFromEuler(oCVec3(1.5707963f, 0.f, 0.f));
			decal->SetInitialRot(down);
			decal->SetInitialPos(oCVec3(0.f, 0.5f, 0.f));
			decal->m_fSize = 0.5f;
			if (setup)
				setup(*decal);
			m_oLevel.AddGameObject(*decal);
			return *decal;
		}
		void Register()
		{
			m_oRun.AddLevel(m_oLevel);
			m_bAdded = true;
		}
		static oSTriangleMesh const& Shown(oCDecalGo const& decal) { return decal.GetMeshBuffer()->GetMeshes().GetSingle(); }

		oCGameLevel m_oLevel;
		oCSceneRunner m_oRun;
		bool m_bAdded = false;
	};

	std::string SaveCooked(oISerializable& object, bool cooked)
	{
		oCMemoryBinaryStream memory;
		oCBinarySaver saver;
		saver.m_bCooked = cooked;
		EXPECT_TRUE(saver.Open(memory));
		EXPECT_TRUE(saver.ProcessObjectAndPointers(object, "Object"));
		saver.Close();
		return std::string(reinterpret_cast<char const*>(memory.GetContent().GetData()), memory.GetLength());
	}
	// Read by a reader in the file's own mode, or told it is not cooked.
	bool LoadCooked(oISerializable& object, std::string const& bytes, bool forceNotCooked)
	{
		oCMemoryBinaryStream memory;
		memory.Write(bytes.data(), bytes.size());
		memory.SeekToBeginning();
		oCBinaryLoader loader;
		if (!loader.Open(memory))
			return false;
		if (forceNotCooked)
			loader.m_bCooked = false;
		return loader.ProcessObjectAndPointers(object, "Object");
	}
} // namespace

TEST_F(DecalGo, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCDecalGo", 0x7FB450, "oCGameObject", 1, 13, false},
		{"oCDecalGoState", 0x77188B3, "oIGoState", 1, 0, false},
		{"oISnap3dAccess", 0x80859C, "oIAccess", 1, 0, true},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCDecalGo>::MetaClass()->GetLabel()), "Texture decal");
	oCDecalGo decal;
	EXPECT_LT(decal.GetWorldMatrix().GetAt().m_fY, -0.999f) << "the default rotation looks down";
	EXPECT_FALSE(decal.m_bForceQuad);
	EXPECT_TRUE(decal.m_bBake);
	EXPECT_TRUE(decal.m_bReceiveShadows);
}

// The ten script methods: the game object's five and the decal's own five.
TEST_F(DecalGo, ScriptMethods)
{
	oIMetaClass const* meta = oCTRegisterClass<oCDecalGo>::MetaClass();
	struct
	{
		unsigned m_uId;
		char const* m_szName;
		char const* m_szArgument;
	} const rows[] = {
		{0x7832F68, "Sc_IsVisible", nullptr},
		{0x7832F6B, "Sc_SetVisible", "Visible"},
		{0x7832F6D, "Sc_ToggleVisibility", nullptr},
		{0x7832F70, "Sc_Hide", nullptr},
		{0x7832F72, "Sc_Show", nullptr},
		{0x78410E5, "Sc_SetDecalVisible", "Visible"},
		{0x78410E6, "Sc_ToggleDecalVisibility", nullptr},
		{0x78410E7, "Sc_ShowDecal", nullptr},
		{0x78410E8, "Sc_HideDecal", nullptr},
		{0x78410E9, "Sc_IsDecalVisible", nullptr},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szName);
		oIMetaMethod const* method = meta->FindMethod(row.m_uId, false);
		ASSERT_NE(method, nullptr);
		EXPECT_EQ(oTestStr(method->GetName()), row.m_szName);
		ASSERT_EQ(method->GetArguments().GetLength(), row.m_szArgument ? 1u : 0u);
		if (row.m_szArgument)
		{
			EXPECT_EQ(oTestStr(method->GetArguments()[0].GetName()), row.m_szArgument);
		}
	}
}

// On a flat floor the gathered triangles collapse to one quad whose corners
// carry exactly the rectangle's texture coordinates, on the lifted surface.
TEST_F(DecalGo, AFlatFloorGivesOneQuad)
{
	Surface({Floor(-2.f, 2.f, 0.f)});
	oCDecalGo& decal = Decal([](oCDecalGo& d) {
		d.m_v2RectSize = oCVec2(0.5f, 0.25f);
		d.m_v2RectCenter = oCVec2(0.25f, 0.75f);
	});
	Register();
	ASSERT_EQ(decal.GetBuildCount(), 1u);
	oSTriangleMesh const& mesh = Shown(decal);
	ASSERT_EQ(mesh.GetNbVertices(), 4u);
	ASSERT_EQ(mesh.GetNbTriangles(), 2u);
	oCVec2 const uvs[4] = {oCVec2(0.f, 0.625f), oCVec2(0.f, 0.875f), oCVec2(0.5f, 0.875f), oCVec2(0.5f, 0.625f)};
	for (unsigned k = 0; k < 4; ++k)
	{
		SCOPED_TRACE(k);
		EXPECT_EQ(mesh.m_aVertices[k].m_v2TexCoord, uvs[k]);
		EXPECT_NEAR(mesh.m_aVertices[k].m_v3Position.m_fY, 0.05f, 1e-5f) << "on the floor lifted by the offset";
		EXPECT_NEAR(mesh.m_aVertices[k].m_v3Normal.m_fY, 1.f, 1e-5f) << "against the decal's +Z";
	}
	// Half-width 0.25, half-height 0.5 x 0.25: the corners' extents.
	EXPECT_NEAR(std::fabs(mesh.m_aVertices[0].m_v3Position.m_fX), 0.25f, 1e-5f);
	EXPECT_NEAR(std::fabs(mesh.m_aVertices[0].m_v3Position.m_fZ), 0.125f, 1e-5f);
	EXPECT_TRUE(decal.GetNode()->IsVisible());
}

// A step (vertices farther than offset / 2 from the fitted plane) keeps the
// gathered triangles, each lifted; force quad collapses them anyway.
TEST_F(DecalGo, AStepKeepsItsTrianglesUnlessForced)
{
	Surface({Floor(-2.f, 0.f, 0.f), Floor(0.f, 2.f, 0.3f)});
	oCDecalGo& kept = Decal();
	oCDecalGo& forced = Decal([](oCDecalGo& d) { d.m_bForceQuad = true; });
	Register();
	oSTriangleMesh const& step = Shown(kept);
	// Of each tread's two triangles one reaches under the rectangle, copied whole.
	ASSERT_EQ(step.GetNbTriangles(), 2u);
	float const heights[6] = {0.05f, 0.05f, 0.05f, 0.35f, 0.35f, 0.35f};
	for (unsigned k = 0; k < 6; ++k)
		EXPECT_NEAR(step.m_aVertices[k].m_v3Position.m_fY, heights[k], 1e-5f) << "lifted by the offset, vertex " << k;
	EXPECT_EQ(step.m_aVertices[5].m_v3Position.m_fX, 2.f) << "not cut at the rectangle";
	EXPECT_EQ(Shown(forced).GetNbVertices(), 4u);
	EXPECT_EQ(Shown(forced).GetNbTriangles(), 2u);
}

// A decal reaching past the surface's edge: a corner ray misses, so the
// gathered triangles stay; forced, the quad takes the projected corner there.
TEST_F(DecalGo, ForcedQuadsUseProjectedCornersWhereRaysMiss)
{
	Surface({Floor(-0.2f, 0.2f, 0.f, 0.2f)});
	oCDecalGo& kept = Decal();
	oCDecalGo& forced = Decal([](oCDecalGo& d) { d.m_bForceQuad = true; });
	Register();
	EXPECT_EQ(Shown(kept).GetNbTriangles(), 2u);
	EXPECT_EQ(Shown(kept).m_aVertices[0].m_v3Position.m_fX, -0.2f) << "the source's own corner";
	oSTriangleMesh const& quad = Shown(forced);
	ASSERT_EQ(quad.GetNbVertices(), 4u);
	for (oSVertex const& v : quad.m_aVertices)
	{
		EXPECT_NEAR(std::fabs(v.m_v3Position.m_fX), 0.5f, 1e-5f) << "the rectangle's corner, projected";
		EXPECT_NEAR(v.m_v3Position.m_fY, 0.05f, 1e-5f) << "onto the lifted plane";
	}
}

// Facing: faces turned away are skipped; a face tilted 45 degrees waits for
// a wider angle; a decal that gathers nothing is hidden.
TEST_F(DecalGo, OnlyFacesTurnedTowardsTheDecalAreGathered)
{
	float const c = 0.70710678f;
	oSQuad const tilted = {{oCVec3(-1.f, -1.f, -1.f), oCVec3(-1.f, -1.f, 1.f), oCVec3(1.f, 1.f, 1.f), oCVec3(1.f, 1.f, -1.f)}, oCVec3(-c, c, 0.f)};
	struct
	{
		char const* m_szWhy;
		oSQuad m_oQuad;
		float m_fAngle;
		unsigned m_uTriangles;
	} const rows[] = {
		{"a floor turned away", Floor(-2.f, 2.f, 0.f, 2.f, true), 0.0872665f, 0u},
		{"a 45-degree slope at the default 5 degrees", tilted, 0.0872665f, 0u},
		{"the same slope at a right angle", tilted, 1.5707964f, 2u},
		{"a floor turned away even at a right angle", Floor(-2.f, 2.f, 0.f, 2.f, true), 1.5707964f, 0u},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCDecalGo decal;
		decal.m_bKeepSourceGeometry = true;
		decal.m_fAngle = row.m_fAngle;
		oCQuaternion down;
		down.SetFromEuler(oCVec3(1.5707963f, 0.f, 0.f));
		decal.SetInitialRot(down);
		decal.SetInitialPos(oCVec3(0.f, 1.5f, 0.f));
		decal.m_fDepth = 3.f;
		oCBasic3dGraphNode& node = Surface({row.m_oQuad});
		oCGameLevel level;
		level.AddGameObject(decal);
		m_oRun.AddLevel(level);
		EXPECT_EQ(Shown(decal).GetNbTriangles(), row.m_uTriangles);
		EXPECT_EQ(decal.GetNode()->IsVisible(), row.m_uTriangles > 0);
		m_oRun.RemoveLevel(level);
		level.RemoveGameObject(decal);
		node.DetachFromParent();
		oDelete(&node);
	}
}

// A turned source mesh: its stored normal is -y, its node turns it over, so
// the decal lifts along and lights by the world normal +y.
TEST_F(DecalGo, ATurnedMeshLiftsByItsWorldNormal)
{
	oCBasic3dGraphNode& node = Surface({Floor(-2.f, 2.f, 0.f, 2.f, true)});
	oCQuaternion over;
	over.SetFromEuler(oCVec3(3.14159265f, 0.f, 0.f));
	node.SetRotation(over);
	oCDecalGo& decal = Decal([](oCDecalGo& d) { d.m_bKeepSourceGeometry = true; });
	Register();
	oSTriangleMesh const& mesh = Shown(decal);
	ASSERT_EQ(mesh.GetNbTriangles(), 2u);
	for (oSVertex const& v : mesh.m_aVertices)
	{
		EXPECT_NEAR(v.m_v3Position.m_fY, 0.05f, 1e-5f) << "lifted above the floor, not below it";
		EXPECT_NEAR(v.m_v3Normal.m_fY, 1.f, 1e-5f);
	}
}

// Degenerate decals and surfaces that do not receive decals build nothing.
TEST_F(DecalGo, NothingToShowHidesTheNode)
{
	Surface({Floor(-2.f, 2.f, 0.f)});
	Surface({Floor(-2.f, 2.f, 0.2f)}, false);
	oCDecalGo& tiny = Decal([](oCDecalGo& d) { d.m_fSize = 0.001f; });
	oCDecalGo& flat = Decal([](oCDecalGo& d) { d.m_fAspect = 0.f; });
	oCDecalGo& shallow = Decal([](oCDecalGo& d) { d.m_fDepth = 0.f; });
	oCDecalGo& over = Decal();
	Register();
	for (oCDecalGo* decal : {&tiny, &flat, &shallow})
	{
		EXPECT_EQ(decal->GetTriangleCount(), 0u);
		EXPECT_FALSE(decal->GetNode()->IsVisible());
	}
	EXPECT_NEAR(Shown(over).m_aVertices[0].m_v3Position.m_fY, 0.05f, 1e-5f) << "the non-receiving surface above is passed over";
}

// Moving a registered decal rebuilds it at once; the script methods and the
// saved state show and hide it.
TEST_F(DecalGo, MovesRebuildAndVisibilityFollows)
{
	Surface({Floor(-2.f, 2.f, 0.f)});
	oCDecalGo& decal = Decal();
	Register();
	decal.SetInitialPos(oCVec3(1.f, 0.5f, 0.f));
	EXPECT_EQ(decal.GetBuildCount(), 2u);
	EXPECT_NEAR(Shown(decal).m_aVertices[0].m_v3Position.m_fX, 0.5f, 1e-5f) << "1 m over, less the half-width";
	decal.Sc_HideDecal();
	EXPECT_FALSE(decal.GetNode()->IsVisible());
	oCDecalGoState state;
	decal.SaveGoState(state);
	EXPECT_FALSE(state.m_bVisible);
	decal.Sc_ToggleDecalVisibility();
	EXPECT_TRUE(decal.Sc_IsDecalVisible());
	EXPECT_TRUE(decal.GetNode()->IsVisible());
	decal.LoadGoState(state);
	EXPECT_FALSE(decal.GetNode()->IsVisible());
}

// Baking. A registered decal written in cooked mode carries its welded mesh,
// which a cooked reader shows without gathering; writing changes nothing of
// the decal itself. A decal in no scene, a dynamic one or a plain file
// carries none; a cooked file read in plain mode stays in step.
TEST_F(DecalGo, CookedLevelsCarryTheBakedMesh)
{
	oCDecalGo& decal = Decal([](oCDecalGo& d) { d.m_v2RectCenter = oCVec2(0.3f, 0.6f); });
	oCBasic3dGraphNode& floor = Surface({Floor(-2.f, 2.f, 0.f)});
	Register();
	std::string const cooked = SaveCooked(decal, true);
	EXPECT_FALSE(decal.HasStoredMesh()) << "what was written stays apart";
	decal.SetInitialPos(oCVec3(0.5f, 0.5f, 0.f));
	EXPECT_EQ(decal.GetBuildCount(), 2u) << "a later edit still rebuilds";

	oCDecalGo baked;
	ASSERT_TRUE(LoadCooked(baked, cooked, false));
	ASSERT_TRUE(baked.HasStoredMesh());
	EXPECT_EQ(baked.GetStoredMesh().GetNbVertices(), 4u) << "welded";
	EXPECT_EQ(baked.m_v2RectCenter, oCVec2(0.3f, 0.6f));

	oCDecalGo plain;
	ASSERT_TRUE(LoadCooked(plain, cooked, true));
	EXPECT_FALSE(plain.HasStoredMesh());
	EXPECT_EQ(plain.m_v2RectCenter, oCVec2(0.3f, 0.6f)) << "the mesh is skipped, not read as the next fields";

	oCDecalGo dynamic;
	dynamic.m_bDynamic = true;
	oCDecalGo alone;
	struct
	{
		char const* m_szWhy;
		oCDecalGo* m_pDecal;
		bool m_bCooked;
	} const rows[] = {
		{"a plain file", &decal, false},
		{"a dynamic decal out of every scene", &dynamic, true},
		{"out of every scene nothing is gathered: no empty mesh is baked", &alone, true},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCDecalGo read;
		ASSERT_TRUE(LoadCooked(read, SaveCooked(*row.m_pDecal, row.m_bCooked), false));
		EXPECT_FALSE(read.HasStoredMesh());
	}
	// The baked decal, with no surface left to gather from, shows its mesh.
	floor.DetachFromParent();
	oDelete(&floor);
	oCDecalGo* shown = oNew<oCDecalGo>();
	ASSERT_TRUE(LoadCooked(*shown, cooked, false));
	oCGameLevel second;
	second.AddGameObject(*shown);
	m_oRun.AddLevel(second);
	EXPECT_EQ(shown->GetTriangleCount(), 2u);
	EXPECT_TRUE(shown->GetNode()->IsVisible());
	m_oRun.RemoveLevel(second);
	EXPECT_FALSE(shown->HasStoredMesh()) << "unregistration drops it";
}

// A decal whose size is not a number loads (the level with it) and stays
// hidden: nothing is built from it.
TEST_F(DecalGo, ANaNSizedDecalLoadsHidden)
{
	Surface({Floor(-2.f, 2.f, 0.f)});
	oCDecalGo source;
	source.m_fAspect = std::nanf("");
	oCDecalGo* decal = oNew<oCDecalGo>();
	ASSERT_TRUE(oTestLoadObject(*decal, oTestSaveObject(source, true), true));
	decal->SetInitialRot(oCDecalGo().GetInitialRot());
	decal->SetInitialPos(oCVec3(0.f, 0.5f, 0.f));
	m_oLevel.AddGameObject(*decal);
	Register();
	EXPECT_EQ(decal->GetTriangleCount(), 0u);
	EXPECT_FALSE(decal->GetNode()->IsVisible());
}

// A truncated baked mesh refuses the read; nothing is left half-read.
TEST_F(DecalGo, ATruncatedBakedMeshIsRefused)
{
	Surface({Floor(-2.f, 2.f, 0.f)});
	oCDecalGo& decal = Decal();
	Register();
	std::string const cooked = SaveCooked(decal, true);
	oCDecalGo cut;
	EXPECT_FALSE(LoadCooked(cut, cooked.substr(0, cooked.size() - 60), false));
	EXPECT_FALSE(cut.HasStoredMesh());
}

// Stored minors 0 to 13 read the fields of their time; 1.9 and older reset
// force quad.
TEST_F(DecalGo, StoredForms)
{
	oCDecalGo source;
	source.m_bForceQuad = true;
	source.m_fAspect = 2.f;
	source.m_sRenderPassName = oCTStrLiteral<char>("scene.Transparent");
	source.m_bBake = false;
	std::string const text = oTestSaveObject(source, false);
	oCDecalGo same;
	ASSERT_TRUE(oTestLoadObject(same, text, false));
	EXPECT_TRUE(same.m_bForceQuad);
	EXPECT_FALSE(same.m_bBake);
	EXPECT_EQ(same.m_fAspect, 2.f);
	EXPECT_EQ(oTestStr(same.m_sRenderPassName), "scene.Transparent");

	// 1.0: the six first fields only; everything later keeps its default.
	{
		size_t const angle = text.find("f|m_fAngle=");
		ASSERT_NE(angle, std::string::npos);
		std::string zero = text.substr(0, text.find('\n', angle) + 1) + "}\n";
		size_t const version = zero.find("oCDecalGo[8369232](1.13)");
		ASSERT_NE(version, std::string::npos);
		zero.replace(version, 24, "oCDecalGo[8369232](1.0)");
		oCDecalGo first;
		ASSERT_TRUE(oTestLoadObject(first, zero, false));
		EXPECT_EQ(first.m_fAspect, 1.f);
		EXPECT_EQ(first.m_fOffset, 0.05f);
		EXPECT_TRUE(first.m_sRenderPassName.IsEmpty());
		EXPECT_FALSE(first.m_bForceQuad);
		EXPECT_TRUE(first.m_bReceiveShadows);
	}
	// 1.9: no bake flag (minor 12) and no material (minor 11); force quad is
	// read and reset.
	std::string old = text;
	auto const edit = [&old](std::string const& from, std::string const& to, bool last) {
		size_t const at = last ? old.rfind(from) : old.find(from);
		ASSERT_NE(at, std::string::npos) << from;
		old.replace(at, from.size(), to);
	};
	edit("oCDecalGo[8369232](1.13)", "oCDecalGo[8369232](1.9)", false);
	edit("b|m_bBake=0\n", "", false);
	edit("s|(null)=\ns|(null)=\n}", "}", true);
	oCDecalGo nine;
	ASSERT_TRUE(oTestLoadObject(nine, old, false));
	EXPECT_FALSE(nine.m_bForceQuad);
	EXPECT_TRUE(nine.m_bBake) << "the default";
	EXPECT_EQ(nine.m_fAspect, 2.f);
	EXPECT_EQ(nine.m_v2RectCenter, oCVec2(0.5f, 0.5f));
}

TEST_F(DecalGo, MissingTextureIsReported)
{
	oCDecalGo decal;
	decal.SetGoName(oCTStrLiteral<char>("Sign"));
	decal.m_rTexture = oCTResourceRef<oCTexture>(oCTStrLiteral<char>("Textures"), oCTStrLiteral<char>("Nowhere.png"));
	oCGameReport report;
	decal.GameCheck(oSGameCheck::PreStart, report);
	ASSERT_EQ(report.GetEntries().GetLength(), 1u);
	EXPECT_EQ(oTestStr(report.GetEntries()[0]->GetText()), "Texture Nowhere.png not found");
	EXPECT_EQ(unsigned(report.GetEntries()[0]->GetLevel()), 1u);
	oCTString<char> name;
	decal.BuildShortName(name);
	EXPECT_EQ(oTestStr(name), "Nowhere.png");
	oCGameReport later;
	decal.GameCheck(oSGameCheck::PostStart, later);
	EXPECT_EQ(later.GetEntries().GetLength(), 0u);
}
