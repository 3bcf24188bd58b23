// TarnCook on mesh recipes and materials, run as the build runs it: a good
// recipe cooks into a geometry the engine reads and is skipped when
// unchanged; a broken one fails the cook, naming its file, line and reason,
// and leaves no cooked file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Render/Materials/oMaterial.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Meshes/oSkeleton.h"
#include "Spatial/oTriangleMesh.h"
#include "Spatial/oVertexLayer.h"
#include "Serialization/oSerializer.h"
#include "Support/TestCook.h"
#include "Support/TestResourceRoot.h"

namespace
{
	// A resource folder of the shipped shaders, the crate material and room
	// for meshes.
	std::string Folder(char const* name)
	{
		std::filesystem::path const root = std::filesystem::temp_directory_path() / ("TarnRecipes-" + std::to_string(getpid())) / name;
		std::filesystem::remove_all(root);
		std::filesystem::create_directories(root / "Meshes");
		std::filesystem::create_directories(root / "Materials");
		std::filesystem::copy_file(TARN_RESOURCES "/Materials/Crate.mat.ot", root / "Materials/Crate.mat.ot");
		std::filesystem::copy(TARN_RESOURCES "/@shaders", root / "@shaders");
		return root.string() + "/";
	}
}

TEST(MeshRecipeCooker, ARecipeCooksIntoAGeometryAndAnUnchangedOneIsSkipped)
{
	std::string const root = Folder("Good");
	oTestWriteSource(root + "Meshes/Two.meshsrc", "# two shapes\nshape box 1 2 3\nat 0 1 0\nmaterial Materials/Crate.mat.ot\n\nshape sphere 0.5 8 4  # ball\n");
	oSCookRun first = oTestCook(root);
	EXPECT_EQ(first.m_iStatus, 0) << first.m_sOutput;
	EXPECT_NE(first.m_sOutput.find("cooked Meshes/Two.meshsrc"), std::string::npos) << first.m_sOutput;
	oSCookRun second = oTestCook(root);
	EXPECT_EQ(second.m_iStatus, 0);
	// The recipe, the material, the shaders' colour table and blue-noise tile.
	EXPECT_NE(second.m_sOutput.find("0 cooked, 4 up to date, 0 failed"), std::string::npos) << second.m_sOutput;

	// The cooked geometry: a box of 12 triangles standing on y = 0 with the
	// crate's material by reference, then the ball without one.
	ASSERT_TRUE(oOpenResourceRoot(root.c_str()));
	oCGeometry geometry;
	ASSERT_TRUE(oISerializable::LoadContentFromFile(geometry, oCTStr<char>((root + "_Cooking/Meshes/Two.meshsrc.Geometry.gen").c_str()), true));
	ASSERT_EQ(geometry.GetMeshes().GetLength(), 2u);
	EXPECT_NEAR(geometry.GetBBox().m_v3Min.m_fY, -0.5f, 1e-5f);
	EXPECT_NEAR(geometry.GetBBox().m_v3Max.m_fY, 2.f, 1e-5f);
	EXPECT_NEAR(geometry.GetBBox().m_v3Max.m_fZ, 1.5f, 1e-5f);
	oCMesh const& box = *geometry.GetMeshes()[0].Get();
	ASSERT_NE(box.GetMaterial().Get(), nullptr);
	EXPECT_EQ(std::string(box.GetMaterial()->GetStreamId().GetPtr()), "Crate.mat.ot");
	EXPECT_EQ(geometry.GetMeshes()[1]->GetMaterial().Get(), nullptr);
	geometry.Unload();
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();
}

// A skeleton and skinned shapes cook into the geometry: bones in recipe
// order with their parents and bind poses (a parent declared later, a
// rotation carried to the child), every skinned mesh listing all bones, the
// weights of each vertex and the largest bone-to-vertex distance.
TEST(MeshRecipeCooker, BonesAndSkinsCookIntoTheGeometry)
{
	std::string const root = Folder("Skinned");
	oTestWriteSource(root + "Meshes/Arm.meshsrc", "bone Lower Upper 0 -1 0\n"
												  "bone Upper - 0 2 0 0 0 1 90  # turned a quarter about z\n"
												  "shape box 0.2 2 0.2\n"
												  "at 0 1 0\n"
												  "skin Upper Lower 1.5 0.5\n"
												  "shape box 1 1 1\n"
												  "skin Lower\n"
												  "shape box 1 1 1\n");
	oSCookRun const run = oTestCook(root);
	ASSERT_EQ(run.m_iStatus, 0) << run.m_sOutput;
	ASSERT_TRUE(oOpenResourceRoot(root.c_str()));
	{
		oCGeometry geometry;
		ASSERT_TRUE(oISerializable::LoadContentFromFile(geometry, oCTStr<char>((root + "_Cooking/Meshes/Arm.meshsrc.Geometry.gen").c_str()), true));
		oCSkeleton const* skeleton = geometry.GetSkeleton().Get();
		ASSERT_NE(skeleton, nullptr);
		ASSERT_EQ(skeleton->GetBoneCount(), 2u);
		EXPECT_EQ(std::string(skeleton->GetBone(0).GetName().GetPtr()), "Lower");
		EXPECT_EQ(std::string(skeleton->GetBone(0).GetSkinningName().GetPtr()), "Lower");
		EXPECT_EQ(skeleton->GetBone(0).GetParentId(), 1u);
		EXPECT_EQ(skeleton->GetBone(1).GetParentId(), c_uNoBone);
		// The upper bone's quarter turn about z takes the lower bone's
		// (0, -1, 0) to (1, 0, 0): it sits at (1, 2, 0).
		oCVec3 const lower = skeleton->GetBone(0).GetWorldBindPoseMatrix().GetTranslation();
		EXPECT_NEAR(lower.m_fX, 1.f, 1e-5f);
		EXPECT_NEAR(lower.m_fY, 2.f, 1e-5f);
		EXPECT_NEAR(lower.m_fZ, 0.f, 1e-5f);
		ASSERT_EQ(geometry.GetMeshes().GetLength(), 3u);

		// The bar from y = 0 to 2: its lower end (y = 0) below the band is
		// all on the lower bone, its upper end (y = 2) all on the upper.
		oCMeshBuffer const& bar = *geometry.GetMeshes()[0]->GetMeshBuffer();
		oSTriangleMesh const& mesh = bar.GetMeshes().GetSingle();
		ASSERT_EQ(mesh.m_asBoneNames.GetLength(), 2u);
		EXPECT_EQ(std::string(mesh.m_asBoneNames[1].GetPtr()), "Upper");
		oCSkinningVertexLayer const* skin = mesh.FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning);
		ASSERT_NE(skin, nullptr);
		for (unsigned v = 0; v < mesh.GetNbVertices(); ++v)
		{
			bool const top = mesh.m_aVertices[v].m_v3Position.m_fY > 1.f;
			EXPECT_EQ(skin->m_aData[v].m_auBone[0], top ? 1u : 0u) << "vertex " << v;
			EXPECT_EQ(skin->m_aData[v].m_afWeight[0], 1.f) << "vertex " << v;
			EXPECT_EQ(skin->m_aData[v].m_afWeight[1], 0.f) << "vertex " << v;
		}
		// The farthest vertex from the bone that moves it: a top corner,
		// (0.1, 2, 0.1) from the upper bone at (0, 2, 0), against a bottom
		// corner (-0.1, 0, 0.1) from the lower bone at (1, 2, 0).
		EXPECT_NEAR(bar.GetMaxDistanceBoneToVx(), std::sqrt(1.21f + 4.f + 0.01f), 1e-4f);
		// The box on one bone; the last shape is not skinned.
		oSTriangleMesh const& rigid = geometry.GetMeshes()[1]->GetMeshBuffer()->GetMeshes().GetSingle();
		ASSERT_NE(rigid.FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning), nullptr);
		EXPECT_EQ(rigid.FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning)->m_aData[3].m_auBone[0], 0u);
		oSTriangleMesh const& plain = geometry.GetMeshes()[2]->GetMeshBuffer()->GetMeshes().GetSingle();
		EXPECT_TRUE(plain.m_asBoneNames.IsEmpty());
		EXPECT_EQ(plain.FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning), nullptr);
		geometry.Unload();
	}
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();
}

// The shipped walker, as the build cooked it: fifteen bones, every mesh
// skinned, the torso blended across its band.
TEST(MeshRecipeCooker, TheShippedWalkerIsSkinned)
{
	ASSERT_TRUE(oOpenResourceRoot(TARN_RESOURCES "/"));
	{
		oCGeometry geometry;
		ASSERT_TRUE(oISerializable::LoadContentFromFile(geometry, oCTStrLiteral<char>(TARN_RESOURCES "/_Cooking/Meshes/Walker.meshsrc.Geometry.gen"), true));
		ASSERT_NE(geometry.GetSkeleton().Get(), nullptr);
		EXPECT_EQ(geometry.GetSkeleton()->GetBoneCount(), 15u);
		EXPECT_EQ(geometry.GetMeshes().GetLength(), 14u);
		for (oCTResourcePtr<oCMesh> const& mesh : geometry.GetMeshes())
		{
			oSTriangleMesh const& m = mesh->GetMeshBuffer()->GetMeshes().GetSingle();
			EXPECT_EQ(m.m_asBoneNames.GetLength(), 15u);
			EXPECT_NE(m.FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning), nullptr);
		}
		// "skin Spine Chest 1 1.6" on a torso from 1.05 to 1.5.
		oSTriangleMesh const& torso = geometry.GetMeshes()[1]->GetMeshBuffer()->GetMeshes().GetSingle();
		oSSkinningWeights const& low = torso.FindVertexLayerT<oCSkinningVertexLayer>(oIVertexLayer::c_sNameSkinning)->m_aData[0];
		float const t = (torso.m_aVertices[0].m_v3Position.m_fY - 1.f) / 0.6f;
		EXPECT_NEAR(low.m_afWeight[0], 1.f - t, 1e-5f);
		EXPECT_NEAR(low.m_afWeight[1], t, 1e-5f);
		EXPECT_GT(geometry.GetMaxDistanceBoneToVx(), 0.1f);
		EXPECT_LT(geometry.GetMaxDistanceBoneToVx(), 0.5f);
		geometry.Unload();
	}
	// The cooked file cut short, in its meshes, their skinning layers or the
	// skeleton: refused, never half read.
	{
		std::ifstream in(TARN_RESOURCES "/_Cooking/Meshes/Walker.meshsrc.Geometry.gen", std::ios::binary);
		std::string const bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		ASSERT_GT(bytes.size(), 100u);
		std::string const cut = (std::filesystem::temp_directory_path() / ("TarnWalkerCut-" + std::to_string(getpid()) + ".gen")).string();
		for (double fraction : {0.1, 0.5, 0.9, 0.999})
		{
			SCOPED_TRACE(fraction);
			oTestWriteSource(cut, bytes.substr(0, size_t(double(bytes.size()) * fraction)));
			oCGeometry geometry;
			EXPECT_FALSE(oISerializable::LoadContentFromFile(geometry, oCTStr<char>(cut.c_str()), true));
			EXPECT_TRUE(geometry.GetMeshes().IsEmpty());
			geometry.Unload();
		}
		std::filesystem::remove(cut);
	}
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();
}

TEST(MeshRecipeCooker, BrokenSourcesFailNamingFileLineAndReason)
{
	std::string manyBones = "bone B0 - 0 0 0\n";
	for (unsigned i = 1; i <= 64; ++i)
		manyBones += "bone B" + std::to_string(i) + " B" + std::to_string(i - 1) + " 0 0.1 0\n";
	manyBones += "shape box 1 1 1\n";
	struct
	{
		char const* m_szWhy;
		char const* m_szFile;
		char const* m_szText;
		char const* m_szReport;
	} const cases[] = {
		{"an unknown shape", "Meshes/Bad.meshsrc", "# cone\nshape cone 1 2\n", "Meshes/Bad.meshsrc:2: unknown shape"},
		{"a size of 0 or less", "Meshes/Bad.meshsrc", "shape box 1 -1 1\n", "Meshes/Bad.meshsrc:1: a box takes three sizes above 0"},
		{"a huge segment count", "Meshes/Bad.meshsrc", "shape sphere 1 100000 4\n", "Meshes/Bad.meshsrc:1: a sphere takes"},
		{"a move before any shape", "Meshes/Bad.meshsrc", "at 0 1 0\n", "Meshes/Bad.meshsrc:1: \"at\" before any shape"},
		{"words left over", "Meshes/Bad.meshsrc", "shape box 1 1 1 1\n", "Meshes/Bad.meshsrc:1: unexpected words"},
		{"no shape at all", "Meshes/Bad.meshsrc", "# nothing\n", "Meshes/Bad.meshsrc:1: no shape"},
		{"a material path leaving the root", "Meshes/Bad.meshsrc", "shape box 1 1 1\nmaterial Materials/../../secret.mat.ot\n",
			"Meshes/Bad.meshsrc:2: a material path stays inside the resource root"},
		{"a material that is not there", "Meshes/Bad.meshsrc", "shape box 1 1 1\nmaterial Materials/None.mat.ot\n",
			"Meshes/Bad.meshsrc:2: the material does not exist"},
		{"a skin naming an unknown bone", "Meshes/Bad.meshsrc", "bone A - 0 0 0\nshape box 1 1 1\nskin A B 0 1\n", "Meshes/Bad.meshsrc:3: unknown bone"},
		{"an unknown parent", "Meshes/Bad.meshsrc", "bone A B 0 0 0\nshape box 1 1 1\n", "Meshes/Bad.meshsrc:1: unknown parent bone"},
		{"a bone named twice", "Meshes/Bad.meshsrc", "bone A - 0 0 0\nbone A - 0 1 0\n", "Meshes/Bad.meshsrc:2: a bone of that name is already defined"},
		{"parents in a cycle", "Meshes/Bad.meshsrc", "bone A - 0 0 0\nbone B C 0 0 0\nbone C B 0 1 0\nshape box 1 1 1\n",
			"Meshes/Bad.meshsrc:2: the bone's parents form a cycle"},
		{"more bones than a mesh skins with", "Meshes/Bad.meshsrc", manyBones.c_str(), "Meshes/Bad.meshsrc:65: more than 64 bones"},
		{"a band of no height", "Meshes/Bad.meshsrc", "bone A - 0 0 0\nbone B A 0 1 0\nshape box 1 1 1\nskin A B 0.5 0.5\n",
			"Meshes/Bad.meshsrc:4: a blended skin takes two bones and two different heights"},
		{"a rotation about no axis", "Meshes/Bad.meshsrc", "bone A - 0 0 0 0 0 0 30\n", "Meshes/Bad.meshsrc:1: a bone's rotation takes"},
		{"a skin before any shape", "Meshes/Bad.meshsrc", "bone A - 0 0 0\nskin A\n", "Meshes/Bad.meshsrc:2: \"skin\" before any shape"},
		{"a material naming a missing shader", "Materials/Bad.mat.ot", nullptr, "Materials/Bad.mat.ot: names a shader the resource folder does not hold"},
		{"a material that does not read", "Materials/Bad.mat.ot", "//KORVANIS oCTextSaver\n//V1.15\nnot an object\n",
			"Materials/Bad.mat.ot: holds no readable material"},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::string const root = Folder("Bad");
		std::string text = c.m_szText ? c.m_szText : std::string();
		if (!c.m_szText)
		{
			std::ifstream in(root + "Materials/Crate.mat.ot");
			text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
			text.replace(text.find("u_GBufferSurface.px.ot"), 22, "u_Missing.px.ot");
		}
		oTestWriteSource(root + c.m_szFile, text);
		oSCookRun const run = oTestCook(root);
		EXPECT_EQ(run.m_iStatus, 1);
		EXPECT_NE(run.m_sOutput.find(c.m_szReport), std::string::npos) << run.m_sOutput;
		EXPECT_NE(run.m_sOutput.find("1 failed"), std::string::npos) << run.m_sOutput;
		EXPECT_FALSE(std::filesystem::exists(root + "_Cooking/Meshes/Bad.meshsrc.Geometry.gen"));
		EXPECT_FALSE(std::filesystem::exists(root + "_Cooking/Materials/Bad.mat.ot.Material.gen"));
	}
}
