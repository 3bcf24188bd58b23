/*
 * Loads cube maps from small text files in a temporary resource root and checks which faces they
 * request. The fixture writes the face files and starts the global archive manager. Each test then
 * builds the text with Maps and lets Cube write it, rescan the archive and bind the entry that
 * LoadFromEntry reads. Faces come from the global texture library, so the fixture clears that
 * shared state after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Render/Materials/oTexture.h"
#include "Resource/oArchive.h"
#include "ShaderTestSupport.h"
#include "Support/TestFiles.h"

namespace
{
	// A resource root with the archive "Env": a cube map's faces beside it.
	class CubeMap : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// A failed ASSERT here makes gtest skip the test body, while TearDown still runs.
			ASSERT_FALSE(m_oDir.Path().empty());
			ASSERT_TRUE(m_oDir.MakeFolder("Env/sky"));
			// The files hold just the text "png", so these tests can rest on what is requested,
			// not on decoded pixels.
			for (char const* face : {"px", "nx", "py", "ny", "pz", "nz"})
				ASSERT_TRUE(m_oDir.Write(std::string("Env/sky/") + face + ".png", "png"));
			g_oArchiveManager.Init(oCTStr<char>(m_oDir.Path().c_str()));
		}
		void TearDown() override
		{
			// The cubes go first because they refer to library textures and to entries of the
			// archive manager, which shuts down last.
			m_aCubes.clear();
			g_oCCubeMapTextureLibrary.Clear();
			g_oTextureLibrary.Clear();
			g_oArchiveManager.ShutDown();
		}
		// A cube map standing for "Env/sky/<name>", whose file holds text.
		oCCubeMapTexture& Cube(char const* name, std::string const& text)
		{
			// EXPECT is used because ASSERT needs a function returning void. After a failure the
			// code runs on, hence the null check on archive below.
			EXPECT_TRUE(m_oDir.Write(std::string("Env/sky/") + name, text));
			// The file is written after Init, so the sources are scanned again before the entry is
			// looked up.
			EXPECT_TRUE(g_oArchiveManager.ScanSources());
			oCArchive* archive = g_oArchiveManager.FindArchive(oCTStrLiteral<char>("Env"), false);
			EXPECT_NE(archive, nullptr);
			// Holding each cube by pointer keeps the returned reference valid when a later
			// push_back moves the vector's storage.
			m_aCubes.push_back(std::make_unique<oCCubeMapTexture>());
			m_aCubes.back()->m_pEntry = archive ? archive->FindEntry(oCTStr<char>((std::string("sky/") + name).c_str())) : nullptr;
			EXPECT_NE(m_aCubes.back()->m_pEntry, nullptr) << name;
			return *m_aCubes.back();
		}
		// Maps(2) gives "[Maps]", "Map0=px.png" and "Map1=nx.png", one per line. The count must
		// not exceed 6, the size of the faces array.
		static std::string Maps(unsigned count, char const* first = "px.png")
		{
			char const* faces[] = {first, "nx.png", "py.png", "ny.png", "pz.png", "nz.png"};
			std::string text = "[Maps]\n";
			for (unsigned i = 0; i < count; ++i)
				text += "Map" + std::to_string(i) + "=" + faces[i] + "\n";
			return text;
		}

		oCTestTempDir m_oDir;
		std::vector<std::unique_ptr<oCCubeMapTexture>> m_aCubes;
	};
} // namespace

TEST_F(CubeMap, SixFacesBesideTheFileAreRequestedKeepingTheirPixels)
{
	oCCubeMapTexture& cube = Cube("sky.cmap", Maps(6));
	ASSERT_TRUE(cube.LoadFromEntry());
	char const* faces[] = {"sky/px.png", "sky/nx.png", "sky/py.png", "sky/ny.png", "sky/pz.png", "sky/nz.png"};
	for (unsigned i = 0; i < 6; ++i)
	{
		oCTexture* face = cube.GetFace(i);
		ASSERT_NE(face, nullptr) << i;
		EXPECT_EQ(oTestStr(face->GetStreamId()), faces[i]) << "relative to the .cmap's folder, same archive";
		EXPECT_EQ(oTestStr(face->GetArchiveId()), "Env");
		EXPECT_TRUE(face->GetRequest().Has(oCTexture::c_uRqKeepRamCopy)) << "the cube-map upload reads the face pixels";
	}
	EXPECT_EQ(cube.GetFace(6), nullptr);
	cube.Unload();
	for (unsigned i = 0; i < 6; ++i)
		EXPECT_EQ(cube.GetFace(i), nullptr) << "released";
}

TEST_F(CubeMap, AMissingKeyFailsAndKeepsTheFacesAlreadySet)
{
	oCCubeMapTexture& cube = Cube("three.cmap", Maps(3));
	EXPECT_FALSE(cube.LoadFromEntry()) << "no Map3";
	for (unsigned i = 0; i < 3; ++i)
		EXPECT_NE(cube.GetFace(i), nullptr) << "face " << i << " stays until unloaded";
	EXPECT_EQ(cube.GetFace(3), nullptr);
	cube.Unload();
	EXPECT_EQ(cube.GetFace(0), nullptr);

	oCCubeMapTexture missing;
	EXPECT_FALSE(missing.LoadFromEntry()) << "no file";
}

TEST_F(CubeMap, FacePathsStayInsideTheResourceRoot)
{
	// Refusal goes by whole path components: "..px.png" passes, while ".." between separators is
	// refused even in "sub\..\x.png", which would resolve to the folder itself.
	struct
	{
		char const* m_szPath;
		bool m_bAllowed;
		char const* m_szWhy;
	} const paths[] = {
		{"px.png", true, "beside the file"},
		{"sub/px.png", true, "below it"},
		{"..px.png", true, "a name that starts with dots"},
		{"../px.png", false, "climbs out of the folder"},
		{"sub/../../x.png", false, "climbs in the middle"},
		{"sub\\..\\x.png", false, "with the other separator"},
		{"..", false, "alone"},
		{"/etc/passwd", false, "absolute"},
		{"C:/x.png", false, "a drive"},
		{"", false, "empty"},
	};
	for (auto const& p : paths)
		EXPECT_EQ(oCCubeMapTexture::IsFacePathAllowed(oCTStr<char>(p.m_szPath)), p.m_bAllowed) << p.m_szWhy;

	oCCubeMapTexture& cube = Cube("escape.cmap", Maps(6, "../../outside.png"));
	EXPECT_FALSE(cube.LoadFromEntry());
	EXPECT_EQ(cube.GetFace(0), nullptr) << "the refused face is not requested";
}

TEST_F(CubeMap, TheStoredFormHoldsSixReferences)
{
	oCCubeMapTexture& cube = Cube("sky.cmap", Maps(6));
	ASSERT_TRUE(cube.LoadFromEntry());
	// The gap sits in the middle so that a reader skipping empty references would shift faces 3 to
	// 5 and be noticed.
	cube.SetFace(2, oCTResourcePtr<oCTexture>()); // written as an empty reference
	std::string text;
	ASSERT_TRUE(ShaderTestSave(cube, false, text));
	oCCubeMapTexture back;
	ASSERT_TRUE(ShaderTestLoad(back, false, text));
	for (unsigned i = 0; i < 6; ++i)
	{
		if (i == 2)
		{
			EXPECT_EQ(back.GetFace(i), nullptr);
			continue;
		}
		ASSERT_NE(back.GetFace(i), nullptr) << i;
		EXPECT_EQ(back.GetFace(i), cube.GetFace(i)) << "the same library texture";
	}
	back.Unload();
}
