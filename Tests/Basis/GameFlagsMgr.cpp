/*
 * Checks which game flags manager is current as managers are installed and destroyed, and how the
 * current one stores a flags word. The holder class fetches the current manager each time it is
 * serialized, so the storage test depends on the singleton test leaving the default installed.
 * Binary output is compared word by word at its end, and text bodies cover ignored, missing and
 * out-of-range values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Basis/oGameFlagsMgr.h"
#include "Basis/oGameReportVocabulary.h"
#include "Files/oStream.h"
#include "Serialization/oBinarySerializer.h"
#include "Serialization/oTextSerializer.h"

namespace
{
	// An object whose stored form is one flags word through the current manager.
	class oCBasisFlagsHolder : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCBasisFlagsHolder, oISerializable, 95104)
	public:
		bool Serialize(oISerializer& s) override
		{
			// The manager is looked up at each call and may be null once the current one has been
			// destroyed; the object then fails to save or load. The flags come before the level,
			// so a failed flags word leaves the level unread.
			oCGameFlagsMgr const* mgr = oCGameFlagsMgr::GetCurrent();
			return oISerializable::Serialize(s) && mgr && mgr->SerializeFlags(s, *reinterpret_cast<oIGameObject const*>(this), m_uFlags) &&
				   oSGameReportLevel::Serialize(s, m_eLevel, "m_eLevel");
		}
		unsigned m_uFlags = 0;
		oSGameReportLevel::EType m_eLevel = oSGameReportLevel::Info;
	};

	class oCBasisOtherFlagsMgr : public oCGameFlagsMgr
	{
	};
} // namespace

void oCBasisFlagsHolder::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCBasisFlagsHolder)

TEST(GameFlagsMgr, FlagsManagerSingleton)
{
	oCGameFlagsMgr& fallback = oCGameFlagsMgr::GetDefault();
	// The test needs the default to be current at its start, so anything else stops it here.
	ASSERT_EQ(oCGameFlagsMgr::GetCurrent(), &fallback);
	{
		oCBasisOtherFlagsMgr game;
		EXPECT_EQ(oCGameFlagsMgr::GetCurrent(), &fallback); // constructing does not install
		game.SetAsSingleFlagsMgr();
		EXPECT_EQ(oCGameFlagsMgr::GetCurrent(), &game);
		{
			// Created and destroyed without being installed, while another manager is current.
			oCBasisOtherFlagsMgr idle;
		}
		EXPECT_EQ(oCGameFlagsMgr::GetCurrent(), &game); // a manager that is not current leaves the current one
	}
	EXPECT_EQ(oCGameFlagsMgr::GetCurrent(), nullptr); // the current one went away
	// Destroying the current manager leaves null and does not fall back to the default. Without
	// this line the holder in the next test could not be serialized.
	fallback.SetAsSingleFlagsMgr();
}

TEST(GameFlagsMgr, FlagsWordStoredForms)
{
	oCBasisFlagsHolder holder;
	holder.m_uFlags = 0xA5000003u;
	holder.m_eLevel = oSGameReportLevel::Error;
	oCMemoryBinaryStream binary;
	ASSERT_TRUE(oISerializable::SaveContentToBinaryStream(holder, binary));
	// The object's block ends with the version word 0, the flags and the level.
	std::string const bytes(reinterpret_cast<char const*>(binary.GetContent().GetData()), binary.GetLength());
	// Error is stored as 2, between the flags and the block end marker.
	uint32_t const tail[4] = {0u, 0xA5000003u, 2u, 0xAABB2222u};
	ASSERT_GE(bytes.size(), sizeof(tail));
	EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - sizeof(tail), tail, sizeof(tail)), 0);

	oCBasisFlagsHolder back;
	binary.SeekToBeginning();
	ASSERT_TRUE(oISerializable::LoadContentFromBinaryStream(back, binary));
	EXPECT_EQ(back.m_uFlags, 0xA5000003u);
	EXPECT_EQ(back.m_eLevel, oSGameReportLevel::Error);

	struct oSCase
	{
		char const* m_szBody;
		bool m_bLoads;
		unsigned m_uFlags;
		char const* m_szReason;
	};
	// Level 3 loads and 4 does not, so the accepted range ends one past Error, which is 2. The
	// third body ends before the flags, the fourth fails after them.
	oSCase const cases[] = {
		{"i|FlagsMgrVersion=0\ni|Flags=12\ni|m_eLevel=1\n", true, 12, "the word reads back from text"},
		{"i|FlagsMgrVersion=9\ni|Flags=12\ni|m_eLevel=3\n", true, 12, "the manager version is ignored; 3 is no level"},
		{"i|FlagsMgrVersion=0\n", false, 77, "a truncated word fails and keeps the flags"},
		{"i|FlagsMgrVersion=0\ni|Flags=12\ni|m_eLevel=4\n", false, 12, "a level past the table fails"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		std::string text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oCBasisFlagsHolder[95104](1.0)<[1941868]\n"
						   "*Class1=oISerializable[1941868](1.0)\n*Objects=0\nObject=C0\n{\n";
		text += c.m_szBody;
		text += "}\n";
		oCMemoryTextStream memory;
		memory.SetText(oCTStr<char>(text.data(), uint32_t(text.size())));
		oCBasisFlagsHolder loaded;
		// 77 appears in no body, so a load that never reached the flags cannot be mistaken for one
		// that read 12.
		loaded.m_uFlags = 77;
		EXPECT_EQ(oISerializable::LoadContentFromTextStream(loaded, memory), c.m_bLoads);
		if (c.m_bLoads)
		{
			EXPECT_EQ(loaded.m_uFlags, c.m_uFlags);
		}
	}
}
