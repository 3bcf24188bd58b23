// TarnCook on a folder whose cooking configuration has a "MergeMesh"
// section: the cooked level holds the merged mesh instead of the two cubes,
// the geometry file the merge wrote is cooked in the same run, and a second
// cook gives the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameStream.h"
#include "Engine/Scene/oLevelId.h"
#include "Game/Meshes/oStaticMeshGo.h"
#include "Support/TestCook.h"
#include "Support/TestFiles.h"
#include "Support/TestResourceRoot.h"

namespace
{
	std::string CookedLevelBytes(std::string const& root)
	{
		std::string bytes;
		for (auto const& e : std::filesystem::directory_iterator(root + "_Cooking/Levels"))
			if (e.path().filename().string().rfind("Town.level.ot", 0) == 0)
				bytes += oTestReadFile(e.path().string());
		return bytes;
	}

	// A level of two cubes, merged when cooked.
	void WriteTown(std::string const& root)
	{
		oTestWriteSource(root + "EngineSettings.ini", "[Debug]\nUseRscCache = 0\n");
		oTestWriteSource(root + "oImport.ini", "[MergeMesh]\nMaxVertexCluster = 1000\nMaxGameObjectVertex = 1000\n");
		oTestWriteSource(root + "Meshes/Cube.meshsrc", "shape box 1 1 1\n");
		oCGameLevel level;
		for (float x : {0.f, 10.f})
		{
			oCStaticMeshGO* cube = oNew<oCStaticMeshGO>();
			cube->Ui_GetGeoCpt().SetGeometryRef(oCResourceRef(oCTStrLiteral<char>("Meshes"), oCTStrLiteral<char>("Cube.meshsrc"), nullptr));
			cube->SetInitialPos(oCVec3(x, 0.f, 0.f));
			level.AddGameObject(*cube);
		}
		std::filesystem::create_directories(root + "Levels");
		oCGameLevelIdentifier identifier;
		oCGameLevelLinks links;
		ASSERT_TRUE(level.SaveToTextFile(oCTStr<char>((root + "Levels/Town.level.ot").c_str()), false, &identifier, &links));
	}
} // namespace

TEST(MergeMeshCook, TheCookedLevelShowsTheMergedFile)
{
	oCTestTempDir dir;
	std::string const root = dir.Path();
	WriteTown(root);
	ASSERT_FALSE(HasFatalFailure());
	oSCookRun const first = oTestCook(root);
	ASSERT_EQ(first.m_iStatus, 0) << first.m_sOutput;
	EXPECT_TRUE(std::filesystem::exists(root + "MergedMesh/Levels/Town/Mesh_0_0.ogeo")) << first.m_sOutput;
	EXPECT_NE(first.m_sOutput.find("cooked MergedMesh/Levels/Town/Mesh_0_0.ogeo"), std::string::npos) << first.m_sOutput;
	std::string const cooked = CookedLevelBytes(root);
	ASSERT_FALSE(cooked.empty());

	ASSERT_TRUE(oOpenResourceRoot(root.c_str()));
	{
		oCTResourcePtr<oCGameStream> stream =
			oCGameStream::Request(oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Town.level.ot"), nullptr), oCRscRequest::Default);
		oCGameLevel level;
		ASSERT_TRUE(level.LoadFromGameStream(stream));
		unsigned meshes = 0;
		for (oCGameObject* go : level.GetGameObjects())
			if (oCStaticMeshGO* mesh = dynamic_cast<oCStaticMeshGO*>(go))
			{
				++meshes;
				EXPECT_STREQ(mesh->Ui_GetGeoCpt().GetGeometryRef().GetArchiveId().GetPtr(), "MergedMesh");
				EXPECT_STREQ(mesh->Ui_GetGeoCpt().GetGeometryRef().GetPath().GetPtr(), "Levels/Town/Mesh_0_0.ogeo");
			}
		EXPECT_EQ(meshes, 1u);
		EXPECT_EQ(level.GetGameObjects().GetLength(), 1u) << "the configuration object is gone";
	}
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();

	std::string const mergedBefore = oTestReadFile(root + "MergedMesh/Levels/Town/Mesh_0_0.ogeo");
	// A second cook of the level from its unchanged source.
	std::filesystem::remove_all(root + "_Cooking/Levels");
	oSCookRun const second = oTestCook(root);
	ASSERT_EQ(second.m_iStatus, 0) << second.m_sOutput;
	EXPECT_EQ(CookedLevelBytes(root), cooked);
	EXPECT_EQ(oTestReadFile(root + "MergedMesh/Levels/Town/Mesh_0_0.ogeo"), mergedBefore);
}

// The merged geometry file is the cook's own: when its level goes, the next
// cook removes it, and then its cooked file; the cube's stays.
TEST(MergeMeshCook, TheMergedFileGoesWithItsLevel)
{
	oCTestTempDir dir;
	std::string const root = dir.Path();
	WriteTown(root);
	ASSERT_FALSE(HasFatalFailure());
	ASSERT_EQ(oTestCook(root).m_iStatus, 0);
	std::string const merged = root + "MergedMesh/Levels/Town/Mesh_0_0.ogeo";
	ASSERT_TRUE(std::filesystem::exists(merged));
	ASSERT_TRUE(std::filesystem::exists(root + "_Cooking/MergedMesh/Levels/Town!Mesh_0_0.ogeo.Geometry.gen"))
		<< oTestReadFile(root + "_Cooking/TarnCook.outputs");

	std::filesystem::remove(root + "Levels/Town.level.ot");
	oSCookRun const run = oTestCook(root);
	EXPECT_EQ(run.m_iStatus, 0) << run.m_sOutput;
	EXPECT_FALSE(std::filesystem::exists(merged)) << run.m_sOutput;
	EXPECT_FALSE(std::filesystem::exists(root + "_Cooking/MergedMesh/Levels/Town!Mesh_0_0.ogeo.Geometry.gen")) << run.m_sOutput;
	EXPECT_TRUE(CookedLevelBytes(root).empty());
	EXPECT_TRUE(std::filesystem::exists(root + "_Cooking/Meshes/Cube.meshsrc.Geometry.gen"));
}
