// The save envelope (oCSaveHelper) and the saves manager on a temporary
// user-data folder: what an envelope holds, every kind of damage refused
// before the object is touched, and loads, saves and deletes of files with
// their signals, at once and after a delay.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/Saves/oGameSave.h"
#include "Game/Saves/oSavesManager.h"
#include "Kernel/Hashes/oChecksum.h"
#include "Support/TestFiles.h"
#include "Threading/oScheduler.h"

namespace
{
	oCResourceRef const c_rrLevelA(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("A.level.ot"));
	oCResourceRef const c_rrLevelB(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("B.level.ot"));

	// The binary format's header as the writer puts it (minor version, no
	// flags), then "Version" and "CRC32".
	constexpr size_t c_uVersionAt = 8;
	constexpr size_t c_uCrcAt = 12;
	constexpr size_t c_uPayloadAt = 16;

	uint32_t oWordAt(oCMemoryBinaryStream const& stream, size_t at)
	{
		uint32_t v = 0;
		std::memcpy(&v, stream.GetContent().GetData() + at, 4);
		return v;
	}

	class SaveFiles : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			char const* previous = std::getenv("XDG_DATA_HOME");
			m_sPrevious = previous ? previous : "";
			setenv("XDG_DATA_HOME", m_oDir.c_str(), 1);
			m_oSaved.GrabLevels().AddCopy(c_rrLevelA);
			m_oSaved.GrabLevels().AddCopy(c_rrLevelB);
			m_oCompleted.clear();
			g_oSavesMgr.m_oOnLoadCompleted.Add(this, &SaveFiles::_OnLoad);
			g_oSavesMgr.m_oOnSaveCompleted.Add(this, &SaveFiles::_OnSave);
			g_oSavesMgr.m_oOnDeleteCompleted.Add(this, &SaveFiles::_OnDelete);
		}
		void TearDown() override
		{
			g_oSavesMgr.m_oOnLoadCompleted.Remove(this, &SaveFiles::_OnLoad);
			g_oSavesMgr.m_oOnSaveCompleted.Remove(this, &SaveFiles::_OnSave);
			g_oSavesMgr.m_oOnDeleteCompleted.Remove(this, &SaveFiles::_OnDelete);
			if (m_sPrevious.empty())
				unsetenv("XDG_DATA_HOME");
			else
				setenv("XDG_DATA_HOME", m_sPrevious.c_str(), 1);
		}

		std::string Read(std::string const& path)
		{
			std::ifstream in(path, std::ios::binary);
			return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		}

		oCTestTempDir m_oDir;
		std::string m_sPrevious;
		oCGameSave m_oSaved;
		// "load 1", "save 0", ... in the order the manager ends them.
		std::vector<std::string> m_oCompleted;

	private:
		void _OnLoad(bool ok) { m_oCompleted.push_back(std::string("load ") + (ok ? "1" : "0")); }
		void _OnSave(bool ok) { m_oCompleted.push_back(std::string("save ") + (ok ? "1" : "0")); }
		void _OnDelete(bool ok) { m_oCompleted.push_back(std::string("delete ") + (ok ? "1" : "0")); }
	};
} // namespace

TEST_F(SaveFiles, EnvelopeHoldsVersionAndCrcOfThePayloadAndRoundTrips)
{
	oCMemoryBinaryStream image;
	ASSERT_TRUE(oCSaveHelper::SaveObjectToBinaryStream(m_oSaved, image));
	ASSERT_GT(image.GetLength(), c_uPayloadAt);
	EXPECT_EQ(oWordAt(image, 0), 16u) << "binary format 1.16";
	EXPECT_EQ(oWordAt(image, c_uVersionAt), 1u);
	EXPECT_EQ(oWordAt(image, c_uCrcAt), oCrc32(image.GetContent().GetData() + c_uPayloadAt, image.GetLength() - c_uPayloadAt, 0));

	oCGameSave loaded;
	ASSERT_TRUE(oCSaveHelper::LoadObjectFromBinaryStream(loaded, image));
	ASSERT_EQ(loaded.GetLevels().GetLength(), 2u);
	EXPECT_EQ(loaded.GetLevels()[0], c_rrLevelA);
	EXPECT_EQ(loaded.GetLevels()[1], c_rrLevelB);
}

TEST_F(SaveFiles, DamagedImagesAreRefusedBeforeTheObjectIsTouched)
{
	oCMemoryBinaryStream good;
	ASSERT_TRUE(oCSaveHelper::SaveObjectToBinaryStream(m_oSaved, good));
	std::vector<uint8_t> const bytes(good.GetContent().GetData(), good.GetContent().GetData() + good.GetLength());
	struct oSCase
	{
		char const* m_szWhy;
		std::vector<uint8_t> m_aBytes;
	};
	std::vector<oSCase> cases;
	cases.push_back({"empty", {}});
	cases.push_back({"the header alone", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8)});
	cases.push_back({"cut in the payload", std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(bytes.size() / 2))});
	// A letter of a level's name: the payload still decodes, only the CRC
	// tells it from the saved one.
	std::string const text(bytes.begin(), bytes.end());
	size_t const letter = text.find("B.level.ot");
	ASSERT_NE(letter, std::string::npos);
	std::vector<uint8_t> flipped = bytes;
	flipped[letter] ^= 0x01;
	cases.push_back({"one bit of a level name flipped", flipped});
	std::vector<uint8_t> version = bytes;
	version[c_uVersionAt] = 2;
	cases.push_back({"envelope version 2", version});
	std::vector<uint8_t> crc = bytes;
	crc[c_uCrcAt] ^= 0xFF;
	cases.push_back({"stored CRC changed", crc});
	for (oSCase const& c : cases)
	{
		oCMemoryBinaryStream stream;
		if (!c.m_aBytes.empty())
			stream.Write(c.m_aBytes.data(), c.m_aBytes.size());
		oCGameSave target;
		target.GrabLevels().AddCopy(c_rrLevelB);
		EXPECT_FALSE(oCSaveHelper::LoadObjectFromBinaryStream(target, stream)) << c.m_szWhy;
		ASSERT_EQ(target.GetLevels().GetLength(), 1u) << c.m_szWhy << ": the object untouched";
		EXPECT_EQ(target.GetLevels()[0], c_rrLevelB) << c.m_szWhy;
	}
	oCSaveHelper helper;
	oCGameSave target;
	helper.Initialize(target, oCTStrLiteral<char>("Empty"), oCTStr<char>());
	EXPECT_FALSE(helper.LoadFromBinaryStream()) << "an empty image";
}

TEST_F(SaveFiles, SavesLoadsAndDeletesFilesInTheSaveFolder)
{
	oCSaveHelper writer;
	writer.Initialize(m_oSaved, oCTStrLiteral<char>("GameSave"), oCTStrLiteral<char>("Slot_"));
	oCTString<char> path;
	writer.GetFullFilePath(path);
	// No game runs here: no game folder between the save folder and the name.
	EXPECT_EQ(std::string(path.GetPtr()), m_oDir.Path() + "Slot_GameSave.ob");
	EXPECT_FALSE(writer.IsFileExists());

	g_oSavesMgr.StartSaving(writer, 0.f);
	EXPECT_EQ(m_oCompleted, (std::vector<std::string>{"save 1"})) << "written before the call returns";
	EXPECT_TRUE(writer.IsFileExists());
	EXPECT_TRUE(g_oSavesMgr.IsAvailable());
	std::string const written = Read(path.GetPtr());
	EXPECT_EQ(written.size(), writer.GrabImage().GetLength());

	// A second helper on the same file finds it and reads it back whole.
	oCGameSave loaded;
	oCSaveHelper reader;
	reader.Initialize(loaded, oCTStrLiteral<char>("GameSave"), oCTStrLiteral<char>("Slot_"));
	EXPECT_TRUE(reader.IsFileExists());
	g_oSavesMgr.StartLoading(reader);
	EXPECT_EQ(m_oCompleted.back(), "load 1");
	EXPECT_EQ(loaded.GetLevels().GetLength(), 2u);

	// A damaged file: the load fails, the object and the file stay as they were.
	std::string damaged = written;
	damaged[damaged.size() - 5] ^= 0x10;
	std::ofstream(path.GetPtr(), std::ios::binary | std::ios::trunc) << damaged;
	oCGameSave untouched;
	untouched.GrabLevels().AddCopy(c_rrLevelB);
	oCSaveHelper damagedReader;
	damagedReader.Initialize(untouched, oCTStrLiteral<char>("GameSave"), oCTStrLiteral<char>("Slot_"));
	g_oSavesMgr.StartLoading(damagedReader);
	EXPECT_EQ(m_oCompleted.back(), "load 0");
	EXPECT_FALSE(damagedReader.IsFileExists()) << "a damaged file counts as none";
	EXPECT_EQ(untouched.GetLevels().GetLength(), 1u);
	EXPECT_EQ(Read(path.GetPtr()), damaged) << "nothing writes over it";

	g_oSavesMgr.StartDeleting(writer, 0.f);
	EXPECT_EQ(m_oCompleted.back(), "delete 1");
	EXPECT_FALSE(writer.IsFileExists());
	EXPECT_FALSE(std::filesystem::exists(path.GetPtr()));
	// Deleting or loading a file that is not there.
	g_oSavesMgr.StartDeleting(writer, 0.f);
	EXPECT_EQ(m_oCompleted.back(), "delete 1") << "a missing file does not fail a delete";
	g_oSavesMgr.StartLoading(reader);
	EXPECT_EQ(m_oCompleted.back(), "load 0");
	EXPECT_FALSE(reader.IsFileExists());
	EXPECT_TRUE(g_oSavesMgr.IsAvailable());
}

TEST_F(SaveFiles, AFailedWriteIsReportedAndADelayedSaveWaitsItsTime)
{
	oCSaveHelper helper;
	helper.Initialize(m_oSaved, oCTStrLiteral<char>("Settings"), oCTStr<char>());
	oCTString<char> path;
	helper.GetFullFilePath(path);

	// A folder where the file should be: nothing can replace it.
	std::filesystem::create_directories(path.GetPtr());
	g_oSavesMgr.StartSaving(helper, 0.f);
	EXPECT_EQ(m_oCompleted, (std::vector<std::string>{"save 0"}));
	EXPECT_FALSE(helper.IsFileExists());
	EXPECT_TRUE(std::filesystem::is_directory(path.GetPtr()));
	std::filesystem::remove(path.GetPtr());

	// 0.5 s at 60 updates a second: written once the delay has run out.
	m_oCompleted.clear();
	g_oSavesMgr.StartSaving(helper, 0.5f);
	EXPECT_FALSE(g_oSavesMgr.IsAvailable());
	oSTime time;
	unsigned updates = 0;
	while (m_oCompleted.empty() && updates < 100)
	{
		time.Increment(1.f / 60.f);
		g_oSavesMgr.Update(time);
		++updates;
		if (updates == 29)
		{
			EXPECT_FALSE(std::filesystem::exists(path.GetPtr())) << "too early";
		}
	}
	EXPECT_GE(updates, 31u);
	EXPECT_LE(updates, 33u);
	EXPECT_EQ(m_oCompleted, (std::vector<std::string>{"save 1"}));
	EXPECT_TRUE(std::filesystem::exists(path.GetPtr()));
	EXPECT_TRUE(g_oSavesMgr.IsAvailable());
}
