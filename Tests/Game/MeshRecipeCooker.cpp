// TarnCook on mesh recipes and materials, run as the build runs it: a good
// recipe cooks into a geometry the engine reads and is skipped when
// unchanged; a broken one fails the cook, naming its file, line and reason,
// and leaves no cooked file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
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
	// The recipe, the material and the shaders' colour table.
	EXPECT_NE(second.m_sOutput.find("0 cooked, 3 up to date, 0 failed"), std::string::npos) << second.m_sOutput;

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

TEST(MeshRecipeCooker, BrokenSourcesFailNamingFileLineAndReason)
{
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
