/*
 * Checks that oCSpriteSheet reads numbered animation ranges from an ini file, gives the matching
 * range to an oCSpriteAnimDef, and copes with missing files and unloading. The fixture makes a
 * temporary resource root with one archive, writes ini files there and requests them through the
 * sprite sheet library while capturing what is printed. Files must be written before the first
 * request, since that is when the archive is scanned. One test goes around the library and loads a
 * sheet by hand, to reach a failure that the library would replace with a default sheet.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Kernel/Platform/oPlatform.h"
#include "Render/2d/oSpriteSheet.h"
#include "Resource/oArchive.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"

namespace
{
	// A resource root with the archive "ui" holding the sheets a test writes.
	class SpriteSheet : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_FALSE(m_oDir.Path().empty());
			ASSERT_TRUE(m_oDir.MakeFolder("ui/Sprites"));
			// The folder has to exist before the scan, and the root has to be set before archives
			// can be found under it.
			g_oArchiveManager.Init(oCTStr<char>(m_oDir.Path().c_str()));
		}
		void TearDown() override
		{
			// Users go before what they use: the test's references first, then the library's
			// sheets, and last the archives, whose entries the sheets point to.
			m_apSheets.clear();
			g_oSpriteSheetLibrary.Clear();
			g_oArchiveManager.ShutDown();
		}
		// "ui/Sprites/<name>" holding text; the archive is scanned once, by
		// the first request.
		void Write(char const* name, std::string const& text) { EXPECT_TRUE(m_oDir.Write(std::string("ui/Sprites/") + name, text)); }
		// The sheet of "ui/Sprites/<name>" through the library; what the load
		// printed goes to m_sPrinted.
		oCSpriteSheet& Request(char const* name)
		{
			if (!m_bScanned)
			{
				EXPECT_TRUE(g_oArchiveManager.ScanSources());
			}
			// Set even when the scan failed, so a broken scan is reported once and not again by
			// later requests.
			m_bScanned = true;
			// The mode is global to the process, so it is saved, switched on only around the load
			// and put back for the next test.
			bool const saved = oPlatform::IsCommandLineMode();
			oPlatform::SetCommandLineMode(true);
			testing::internal::CaptureStderr();
			// Keeping the pointer here is what lets the function return a plain reference: the
			// sheet stays referenced until TearDown, and growth of the vector moves the pointers,
			// not the sheets.
			m_apSheets.push_back(oCSpriteSheet::Request(oCResourceRef("ui", (std::string("Sprites/") + name).c_str()), oCRscRequest(0)));
			m_sPrinted = testing::internal::GetCapturedStderr();
			oPlatform::SetCommandLineMode(saved);
			EXPECT_NE(m_apSheets.back().Get(), nullptr);
			return *m_apSheets.back();
		}
		// "name start end" per animation, in the sheet's order.
		static std::vector<std::string> List(oCSpriteSheet const& sheet)
		{
			// Entries are listed one by one, so duplicate names and their order stay visible in
			// the comparison.
			std::vector<std::string> out;
			for (auto it = sheet.GetAnimations().begin(); !it.IsEnd(); ++it)
				out.push_back(oTestStr(it->first) + " " + std::to_string(it->second.m_iStart) + " " + std::to_string(it->second.m_iEnd));
			return out;
		}

		oCTestTempDir m_oDir;
		std::vector<oCTResourcePtr<oCSpriteSheet>> m_apSheets;
		std::string m_sPrinted;
		bool m_bScanned = false;
	};
} // namespace

TEST_F(SpriteSheet, ReadsTheNumberedAnimations)
{
	struct oSCase
	{
		char const* m_szWhy;
		char const* m_szText;
		std::vector<std::string> m_asAnimations;
	};
	// Reading goes Anim0, Anim1 and so on until a name is missing, which is why index 1 alone
	// yields nothing and "C" at index 2 is lost after a gap. Numbers are read from the front: " 12
	// frames" gives 12, and "abc" gives 0.
	oSCase const cases[] = {
		{"the example: two animations", "[Animations]\nAnim0Name=Walk\nAnim0Start=0\nAnim0End=7\nAnim1Name=Jump\nAnim1Start=8\nAnim1End=11\n",
			{"Walk 0 7", "Jump 8 11"}},
		{"numbering starts at 0: index 1 alone gives nothing", "[Animations]\nAnim1Name=Jump\nAnim1Start=8\nAnim1End=11\n", {}},
		{"a gap ends the list", "[Animations]\nAnim0Name=A\nAnim2Name=C\n", {"A 0 0"}},
		{"a name without start and end gives 0 and 0", "[Animations]\nAnim0Name=Idle\n", {"Idle 0 0"}},
		{"values that are not numbers give 0; trailing text is ignored", "[Animations]\nAnim0Name=Run\nAnim0Start=abc\nAnim0End= 12 frames\n",
			{"Run 0 12"}},
		{"negative values are kept as read", "[Animations]\nAnim0Name=Back\nAnim0Start=-3\nAnim0End=-1\n", {"Back -3 -1"}},
		{"another section is not read", "[Frames]\nAnim0Name=Walk\n", {}},
		{"a name given twice is kept twice", "[Animations]\nAnim0Name=Walk\nAnim0End=3\nAnim1Name=Walk\nAnim1Start=4\nAnim1End=9\n",
			{"Walk 0 3", "Walk 4 9"}},
		{"an empty file", "", {}},
	};
	// Two passes, because the first request scans the archive and a file written later would not
	// be in it. The counter restarts so that both passes build the same names.
	unsigned n = 0;
	for (oSCase const& c : cases)
		Write(("case" + std::to_string(n++) + ".ini").c_str(), c.m_szText);
	n = 0;
	for (oSCase const& c : cases)
	{
		std::string const name = "case" + std::to_string(n++) + ".ini";
		oCSpriteSheet& sheet = Request(name.c_str());
		EXPECT_EQ(List(sheet), c.m_asAnimations) << c.m_szWhy;
		// An empty file is still a successful load, unlike a missing one, though both leave the
		// list empty.
		EXPECT_FALSE(sheet.IsDefaultLoaded()) << c.m_szWhy;
		EXPECT_EQ(oTestStr(sheet.GetPath()), m_oDir.Path() + "ui/Sprites/" + name) << c.m_szWhy;
	}
}

TEST_F(SpriteSheet, AppliesTheFirstRangeOfTheExactName)
{
	Write("hero.ini",
		"[Animations]\nAnim0Name=Walk\nAnim0Start=2\nAnim0End=7\nAnim1Name=\nAnim1Start=30\nAnim1End=31\n"
		"Anim2Name=Walk\nAnim2Start=40\nAnim2End=41\n");
	oCSpriteSheet& sheet = Request("hero.ini");
	struct oSCase
	{
		char const* m_szWhy;
		char const* m_szName;
		int m_iStart, m_iEnd;
	};
	// The preset range 100 to 109 appears nowhere in the file, so it remains only if nothing was
	// applied. Of the two "Walk" entries the earlier gives 2 to 7; a later match winning would
	// give 40 to 41.
	oSCase const cases[] = {
		{"the name's range; the first of two", "Walk", 2, 7},
		{"names compare by case", "walk", 100, 109},
		{"an empty name takes nothing, even from an entry named so", "", 100, 109},
		{"an unknown name changes nothing", "Swim", 100, 109},
		{"a longer name is not a match", "Walking", 100, 109},
	};
	for (oSCase const& c : cases)
	{
		oCSpriteAnimDef def;
		def.m_sName = c.m_szName;
		def.m_iStart = 100;
		def.m_iEnd = 109;
		def.m_fFps = 12.f;
		def.m_bLoop = false;
		def.m_bHorizontalFlip = true;
		sheet.ApplySettings(def);
		EXPECT_EQ(def.m_iStart, c.m_iStart) << c.m_szWhy;
		EXPECT_EQ(def.m_iEnd, c.m_iEnd) << c.m_szWhy;
		EXPECT_EQ(def.m_fFps, 12.f) << "the rest stays";
		EXPECT_FALSE(def.m_bLoop);
		EXPECT_TRUE(def.m_bHorizontalFlip);
		EXPECT_EQ(oTestStr(def.m_sName), c.m_szName);
	}
}

TEST_F(SpriteSheet, AFileThatCannotBeReadFailsWithAnError)
{
	// Scanned, then gone before the load: the entry exists, the file does not.
	Write("gone.ini", "[Animations]\nAnim0Name=Walk\n");
	ASSERT_TRUE(g_oArchiveManager.ScanSources());
	// The scan was done by hand here, so Request must not scan again further down.
	m_bScanned = true;
	oCArchive* archive = g_oArchiveManager.FindArchive(oCTStrLiteral<char>("ui"), false);
	ASSERT_NE(archive, nullptr);
	oCSpriteSheet gone;
	gone.m_pEntry = archive->FindEntry(oCTStrLiteral<char>("Sprites/gone.ini"));
	ASSERT_NE(gone.m_pEntry, nullptr);
	// Removed after the entry was looked up: the load then gets as far as opening the file and
	// fails there, which a name unknown to the archive would not reach.
	std::remove((m_oDir.Path() + "ui/Sprites/gone.ini").c_str());
	bool const saved = oPlatform::IsCommandLineMode();
	oPlatform::SetCommandLineMode(true);
	testing::internal::CaptureStderr();
	// Called directly on a local sheet, so the raw result of the load is visible. The sheet must
	// stay empty and without a path after the failure.
	EXPECT_FALSE(gone.LoadFromEntry()) << "not a loaded empty sheet";
	std::string const printed = testing::internal::GetCapturedStderr();
	oPlatform::SetCommandLineMode(saved);
	EXPECT_NE(printed.find("'Sprites/gone.ini' cannot be read"), std::string::npos) << printed;
	EXPECT_TRUE(List(gone).empty());
	EXPECT_TRUE(gone.GetPath().IsEmpty());
	// The entry was set by hand, so it is taken out again before the local sheet is destroyed.
	gone.m_pEntry = nullptr;

	// Through the library a sheet that is not there is its empty default.
	oCSpriteSheet& missing = Request("never.ini");
	EXPECT_NE(m_sPrinted.find("never.ini"), std::string::npos) << "said once, by the library";
	EXPECT_TRUE(missing.IsDefaultLoaded());
	EXPECT_TRUE(List(missing).empty());
	EXPECT_TRUE(missing.GetPath().IsEmpty());
	// The definition keeps its default range of 0 to 9, since the empty sheet has no entry named
	// "Walk".
	oCSpriteAnimDef def;
	def.m_sName = "Walk";
	missing.ApplySettings(def);
	EXPECT_EQ(def.m_iStart, 0);
	EXPECT_EQ(def.m_iEnd, 9) << "unchanged";
}

TEST_F(SpriteSheet, UnloadForgetsEverything)
{
	Write("a.ini", "[Animations]\nAnim0Name=Walk\nAnim0End=3\n");
	oCSpriteSheet& sheet = Request("a.ini");
	ASSERT_EQ(List(sheet).size(), 1u);
	sheet.Unload();
	EXPECT_TRUE(List(sheet).empty());
	EXPECT_TRUE(sheet.GetPath().IsEmpty());
	// Loading works without a new request, so Unload keeps the entry and drops only what was read
	// from it. Duplicate names are kept, so animations left over from the first load would show as
	// a second "Walk 0 3".
	ASSERT_TRUE(sheet.LoadFromEntry());
	EXPECT_EQ(List(sheet), (std::vector<std::string>{"Walk 0 3"})) << "read again from nothing";
}

TEST_F(SpriteSheet, Registration)
{
	oExpectClassRegistration({"oCSpriteSheet", 42031680, "oIResource", 1, 0, false});
	oIMetaClass const* meta = oCTRegisterClass<oCSpriteSheet>::MetaClass();
	ASSERT_NE(meta, nullptr);
	EXPECT_EQ(oTestStr(meta->GetLabel()), "Game Stream");
	oCTString<char> const* patterns = oIResource::TryGetResourceFileExtensions(*meta);
	ASSERT_NE(patterns, nullptr);
	EXPECT_EQ(oTestStr(*patterns), "*.ini");
	// The library and the class registration must share one meta class object; the pointers are
	// compared, not the names.
	EXPECT_EQ(g_oSpriteSheetLibrary.GetResourceMetaClass(), meta);
}
