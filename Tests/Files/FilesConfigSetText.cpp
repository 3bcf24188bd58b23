/*
 * Checks string reads through an ordered set of INI files: two files are written to a temporary
 * folder, added with a missing one between them, and queried by a table of section and key pairs.
 * The files share a key with different values, so the result tells which file answered.
 */
#include "Support/TestFiles.h"
#include "Files/oConfigFile.h"

#include <gtest/gtest.h>

#include <string>


TEST(FilesConfigSet, TextReadsAskTheFilesInOrder)
{
	oCTestTempDir dir;
	dir.Write("File.ini", "[Editor]\noCTexture = .dxt  ; own choice\n[Default]\nEmpty =\n");
	dir.Write("Folder.ini", "[editor]\nOCTEXTURE = .bc7\nOnlyHere = \"quoted; text\"\n[Default]\noCMesh = .msh\n");
	oCConfigFileSet set;
	set.AddCfgFile(oCTString<char>(dir.File("File.ini").c_str()));
	set.AddCfgFile(oCTString<char>(dir.File("Missing.ini").c_str()));
	set.AddCfgFile(oCTString<char>(dir.File("Folder.ini").c_str()));
	// Three paths were added, but the missing file takes no place.
	ASSERT_EQ(2u, set.GetCount());

	struct SCase
	{
		char const* m_szSection;
		char const* m_szKey;
		bool m_bFound;
		char const* m_szText;
	} const aCases[] = {
		{"Editor", "oCTexture", true, ".dxt"},        // the first file wins, its comment dropped
		{"Editor", "OnlyHere", true, "quoted; text"}, // found in a later file, quotes removed
		{"Default", "oCMesh", true, ".msh"},
		{"Default", "Empty", true, ""},             // an empty value is a value
		{"Editor|Default", "oCMesh", true, ".msh"}, // alternatives apply per file
		{"Default", "oCTexture", false, "untouched"},
		{"Linux", "oCTexture", false, "untouched"},
	};
	for (SCase const& c : aCases)
	{
		// Reset for each case: a failed read must leave this text alone, while a found empty value
		// must replace it.
		oCTString<char> text("untouched");
		EXPECT_EQ(c.m_bFound, set.ReadString(oCTStr<char>(c.m_szSection), oCTStr<char>(c.m_szKey), text)) << c.m_szSection << "/" << c.m_szKey;
		EXPECT_EQ(c.m_szText, oTestStr(text)) << c.m_szSection << "/" << c.m_szKey;
	}

	oCConfigFileSet none;
	oCTString<char> text("untouched");
	EXPECT_FALSE(none.ReadString(oCTStrLiteral<char>("Editor"), oCTStrLiteral<char>("oCTexture"), text));
	EXPECT_EQ("untouched", oTestStr(text));
}
