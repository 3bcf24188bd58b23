// Level identifiers and links inside the level-file container: every mix of
// parts written byte for byte to golden files in both formats and read back
// part by part, old identifier versions, the short-id rule and the order of
// links.
//
// The goldens are rewritten, on purpose only, by running the test with
// TARN_UPDATE_GOLDEN=1 set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oLevelId.h"
#include "Files/oStream.h"
#include "GameSceneTestObjects.h"
#include "Serialization/oBinarySerializer.h"
#include "Serialization/oTextSerializer.h"
#include "Support/SceneRunner.h"
#include "Support/TestFiles.h"

namespace
{
	std::string const c_sContainer = std::string(TARN_TEST_DATA) + "/Container/";

	oCResourceUniqueId oLink(char const* archive, char const* path, uint32_t id)
	{
		return oCResourceUniqueId(oCResourceRef(oCTStr<char>(archive), oCTStr<char>(path)), oCUniqueId(id, 0, 0, id));
	}

	void oFill(oCGameLevelIdentifier& id, oCGameLevelLinks& links, oCGameLevel& level)
	{
		id.m_oIdentifier = oLink("Levels", "Town.level.ot", 7);
		id.UiSetShortId(oCTString<char>("town"));
		id.UiSetEditorFolder(oCTString<char>("Outdoor"));
		id.UiSetEditorColor(oCColor(0.5f, 0.25f, 1.0f, 0.0f));
		links.m_aSiblings.AddCopy(oLink("Levels", "b.level.ot", 1));
		links.m_aSiblings.AddCopy(oLink("Common", "z.level.ot", 2));
		links.m_aSiblings.AddCopy(oLink("Levels", "a.level.ot", 3));
		links.m_aDependencies.AddCopy(oLink("Levels", "Sky.level.ot", 4));
		oCSceneTestGo* go = oNew<oCSceneTestGo>();
		go->SetGoName(oCTStrLiteral<char>("Gate"));
		level.AddGameObject(*go);
	}

	std::string oLinkPaths(oCGameLevelLinks::oTLinks const& links)
	{
		std::string text;
		for (oCResourceUniqueId const& link : links)
			text += oTestStr(link.m_oRef.GetArchiveId()) + "/" + oTestStr(link.m_oRef.GetPath()) + " ";
		return text;
	}

	std::string oMixName(bool id, bool links, bool level, bool binary)
	{
		std::string name = std::string(id ? "I" : "") + (links ? "K" : "") + (level ? "L" : "");
		return (name.empty() ? std::string("None") : name) + (binary ? ".level.ob" : ".level.ot");
	}

	struct LevelId : ::testing::Test
	{
		void SetUp() override { oCSceneTrace::Clear(); }
		oCTestTempDir m_oTemp;
	};

	// Writes the container of the parts given.
	bool oSaveParts(std::string const& path, bool binary, oCGameLevel* level, oCGameLevelIdentifier* id, oCGameLevelLinks* links)
	{
		if (binary)
		{
			oCMemoryBinaryStream memory;
			oCBinarySaver saver;
			bool const ok = saver.Open(memory) && oCGameLevel::_ProcessSerializer(saver, level, id, links);
			saver.ProcessObjectsToDelete();
			oCFileBinaryStream file;
			return ok && file.OpenAsWriteCreate(oCTStr<char>(path.c_str())) && file.WriteMemoryStreamContentToFile(memory);
		}
		oCMemoryTextStream memory;
		oCTextSaver saver;
		if (!saver.Open(memory) || !oCGameLevel::_ProcessSerializer(saver, level, id, links))
			return false;
		saver.Close();
		oCFileTextStream file;
		return file.OpenAsWriteCreate(oCTStr<char>(path.c_str())) && file.ReadFromStream(memory);
	}

	// Reads the container of a file into the parts asked for.
	bool oReadParts(std::string const& path, oCGameLevel* level, oCGameLevelIdentifier* id, oCGameLevelLinks* links)
	{
		bool const binary = path.size() > 3 && path.compare(path.size() - 3, 3, ".ob") == 0;
		oCGameLevel scratch;
		oCGameLevel& into = level ? *level : scratch;
		if (binary)
			return level ? into.LoadFromBinaryFile(oCTStr<char>(path.c_str()), id, links)
						 : [&] {
							   oCMemoryBinaryStream memory;
							   oCFileBinaryStream file;
							   oCBinaryLoader loader;
							   return file.OpenAsRead(oCTStr<char>(path.c_str())) && file.ReadFileContentToMemoryStream(memory, true) &&
									  loader.Open(memory) && oCGameLevel::_ProcessSerializer(loader, nullptr, id, links);
						   }();
		oCFileTextStream file;
		oCTextLoader loader;
		return file.OpenAsRead(oCTStr<char>(path.c_str())) && loader.Open(file) && oCGameLevel::_ProcessSerializer(loader, level, id, links);
	}
} // namespace

// Every mix of parts in both formats matches its golden file byte for byte;
// links written unsorted come back sorted in memory.
TEST_F(LevelId, EveryMixOfPartsMatchesItsGolden)
{
	oCGameLevelIdentifier id;
	oCGameLevelLinks links;
	oCGameLevel level;
	oFill(id, links, level);
	for (unsigned mix = 0; mix < 8; ++mix)
		for (bool binary : {false, true})
		{
			bool const hasId = mix & 1, hasLinks = mix & 2, hasLevel = mix & 4;
			std::string const name = oMixName(hasId, hasLinks, hasLevel, binary);
			SCOPED_TRACE(name);
			std::string const path = m_oTemp.File(name);
			ASSERT_TRUE(oSaveParts(path, binary, hasLevel ? &level : nullptr, hasId ? &id : nullptr, hasLinks ? &links : nullptr));
			if (getenv("TARN_UPDATE_GOLDEN"))
				std::ofstream(c_sContainer + name, std::ios::binary | std::ios::trunc) << oTestReadFile(path);
			EXPECT_EQ(oTestReadFile(path), oTestReadFile(c_sContainer + name));
		}
	EXPECT_EQ(oLinkPaths(links.m_aSiblings), "Common/z.level.ot Levels/a.level.ot Levels/b.level.ot ");
}

// Asking for parts: what the file lacks fails the read, what is not asked
// is skipped.
TEST_F(LevelId, PartsAskedForFromEachMix)
{
	struct oSCase
	{
		char const* reason;
		char const* file;
		bool askId, askLinks, askLevel;
		bool expected;
	};
	oSCase const cases[] = {
		{"only the identifier: stops after it", "IKL", true, false, false, true},
		{"only the identifier, from a file without links", "IL", true, false, false, true},
		{"only the links, the level untouched", "KL", false, true, false, true},
		{"an identifier the file lacks", "KL", true, false, false, false},
		{"links the file lacks", "IL", false, true, false, false},
		{"a level the file lacks", "IK", false, false, true, false},
		{"all three", "IKL", true, true, true, true},
		{"nothing asked of an empty container", "None", false, false, false, true},
	};
	for (oSCase const& c : cases)
		for (char const* ext : {".level.ot", ".level.ob"})
		{
			SCOPED_TRACE(std::string(c.reason) + " " + c.file + ext);
			oCGameLevelIdentifier id;
			oCGameLevelLinks links;
			oCGameLevel level;
			bool const ok = oReadParts(c_sContainer + c.file + ext, c.askLevel ? &level : nullptr, c.askId ? &id : nullptr, c.askLinks ? &links : nullptr);
			EXPECT_EQ(ok, c.expected);
			if (!ok)
				continue;
			if (c.askId)
			{
				EXPECT_EQ(oTestStr(id.UiGetShortId()), "town");
				EXPECT_EQ(id.m_oIdentifier, oLink("Levels", "Town.level.ot", 7));
				EXPECT_EQ(id.UiGetEditorColor().m_fA, 1.0f);
			}
			if (c.askLinks)
			{
				EXPECT_EQ(oLinkPaths(links.m_aSiblings), "Common/z.level.ot Levels/a.level.ot Levels/b.level.ot ");
				EXPECT_EQ(oLinkPaths(links.m_aDependencies), "Levels/Sky.level.ot ");
			}
			if (c.askLevel)
			{
				EXPECT_EQ(level.GetGameObjects().GetLength(), 1u);
			}
		}
}

// A file of format minor 3 holds the level alone: an identifier asked for is
// not there to read, and the read still succeeds.
TEST_F(LevelId, OldFormatHoldsOnlyTheLevel)
{
	std::string const path = c_sContainer + "Minor3.level.ot";
	oCGameLevelIdentifier id;
	id.UiSetShortId(oCTString<char>("kept"));
	EXPECT_TRUE(oReadParts(path, nullptr, &id, nullptr));
	EXPECT_EQ(oTestStr(id.UiGetShortId()), "kept");
	oCGameLevel level;
	ASSERT_TRUE(level.LoadFromTextFile(oCTStr<char>(path.c_str()), &id));
	ASSERT_EQ(level.GetGameObjects().GetLength(), 1u);
	EXPECT_EQ(oTestStr(level.GetGameObjects()[0]->GetGoName()), "Gate");
}

// Identifiers stored by each class version keep the reader's values for the
// fields their version lacks; a future version is refused.
TEST_F(LevelId, IdentifierVersions)
{
	struct oSCase
	{
		char const* reason;
		unsigned minor;
		char const* fields;
		bool ok;
		char const *folder, *shortId;
		float red;
	};
	oSCase const cases[] = {
		{"1.0: the unique id alone", 0, "", true, "Default", "def", 0.0f},
		{"1.1: the editor folder", 1, "s|=Caves\n", true, "Caves", "def", 0.0f},
		{"1.2: and the short id", 2, "s|=Caves\ns|=crypt\n", true, "Caves", "crypt", 0.0f},
		{"1.3: and the colour", 3, "s|=Caves\ns|=crypt\nf|=0.5\nf|=0.5\nf|=0.5\nf|=1\n", true, "Caves", "crypt", 0.5f},
		{"1.4: a version this reader does not know", 4, "s|=Caves\ns|=crypt\nf|=0.5\nf|=0.5\nf|=0.5\nf|=1\ns|=more\n", false, "", "", 0.0f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.reason);
		std::string const text = std::string("//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\nu|=1\nb|=1\nb|=0\nb|=0\n*Classes=2\n") +
								 "*Class0=oISerializable[1941868](1.0)\n*Class1=oCGameLevelIdentifier[105465426](1." + std::to_string(c.minor) +
								 ")<[1941868]\n*Objects=0\n*a_pLvlId=C1\n{\nu|=1\ns|=Levels\ns|=Crypt.level.ot\nu|=1\nu|=2\nu|=3\nu|=4\n" + c.fields + "}\n";
		ASSERT_TRUE(m_oTemp.Write("Id.level.ot", text));
		oCGameLevelIdentifier id;
		id.UiSetEditorFolder(oCTString<char>("Default"));
		id.UiSetShortId(oCTString<char>("def"));
		id.UiSetEditorColor(oCColor(0.0f, 0.0f, 0.0f));
		::testing::internal::CaptureStderr();
		bool const ok = oReadParts(m_oTemp.File("Id.level.ot"), nullptr, &id, nullptr);
		std::string const errors = ::testing::internal::GetCapturedStderr();
		EXPECT_EQ(ok, c.ok) << errors;
		if (!c.ok)
			continue;
		EXPECT_EQ(id.m_oIdentifier, oCResourceUniqueId(oCResourceRef("Levels", "Crypt.level.ot"), oCUniqueId(1, 2, 3, 4)));
		EXPECT_EQ(oTestStr(id.UiGetEditorFolder()), c.folder);
		EXPECT_EQ(oTestStr(id.UiGetShortId()), c.shortId);
		EXPECT_EQ(id.UiGetEditorColor().m_fR, c.red);
		EXPECT_EQ(id.UiGetEditorColor().m_fA, 1.0f);
	}
}

// The short id may not begin with a context word nor hold a colon: refused
// ones are told in a message box and leave the id as it was.
TEST_F(LevelId, ShortIdRule)
{
	struct oSCase
	{
		char const* value;
		char const* kept;
		char const* message; // empty: accepted
	};
	oSCase const cases[] = {
		{"myscene", "myscene", ""},                                          // holds "scene" but does not begin with it
		{"scene2", "myscene", "Invalid short ID, must not contain 'scene'"}, // begins with a context word
		{"level", "myscene", "Invalid short ID, must not contain 'level'"},
		{"siblings", "myscene", "Invalid short ID, must not contain 'sibling'"},
		{"a:b", "myscene", "Invalid short ID, must not contain ':'"}, // would end a pointer's context early
		{"", "", ""},
	};
	oCGameLevelIdentifier id;
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.value);
		::testing::internal::CaptureStderr();
		id.UiSetShortId(oCTString<char>(c.value));
		std::string const shown = ::testing::internal::GetCapturedStderr();
		EXPECT_EQ(oTestStr(id.UiGetShortId()), c.kept);
		if (*c.message)
			EXPECT_NE(shown.find(std::string("Message: ") + c.message), std::string::npos) << shown;
		else
			EXPECT_EQ(shown, "");
	}
	id.UiSetEditorColor(oCColor(0.25f, 0.5f, 0.75f, 0.1f));
	EXPECT_EQ(id.UiGetEditorColor().m_fA, 1.0f);
	EXPECT_EQ(id.UiGetEditorColor().m_fG, 0.5f);
}
