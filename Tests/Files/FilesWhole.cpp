/*
 * Runs the whole-file and directory functions against real files in a temporary folder and
 * compares their results with what is on disk. Besides the normal case, most tests check what a
 * refused call leaves behind: the old file content, the caller's variables or the folder tree.
 * File times are set to fixed values where a test must see whether a file was written or changed.
 * Steps inside a test build on each other, so a file or folder left by one step is the starting
 * point of the next.
 */
#include "Support/TestFiles.h"
#include "Files/oFile.h"
#include "Files/oStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
	// Collects the entries into a set because the order in which a file system lists names is not
	// fixed. A name listed twice would show once here.
	std::set<std::string> oFilesNames(oCDirectoryContent const& content, bool fullPaths)
	{
		std::set<std::string> names;
		for (oSDirectoryContentEntry const& entry : content)
			names.insert(std::string(fullPaths ? entry.m_sFullPath.GetPtr() : entry.m_sName.GetPtr()));
		return names;
	}
} // namespace

TEST(FilesWhole, ReadAndWrite)
{
	oCTestTempDir dir;
	oCTString<char> const path(dir.File("a.txt").c_str());
	oCTString<char> text("stale");
	EXPECT_FALSE(oGetTextFileContent(path, text));

	EXPECT_TRUE(oWriteTextFile(path, oCTStrLiteral<char>("one\r\ntwo\n")));
	EXPECT_EQ("one\r\ntwo\n", dir.Read("a.txt")); // no line-end conversion
	EXPECT_TRUE(oGetTextFileContent(path, text));
	EXPECT_STREQ("one\r\ntwo\n", text.GetPtr());
	// Both line ends count in full: 3 + 2 + 3 + 1 = 9 bytes.
	EXPECT_EQ(9u, oGetFileSize(path));
	EXPECT_GT(oGetFileLastModifTime(path), 0);

	std::uint8_t const bytes[] = {0, 1, 2, 255};
	EXPECT_TRUE(oWriteBinaryFile(path, bytes, sizeof(bytes)));
	oCTVector<std::uint8_t> read;
	EXPECT_TRUE(oGetBinaryFileContent(path, read));
	ASSERT_EQ(4u, read.GetLength());
	EXPECT_EQ(255, read[3]);

	// An empty file: true, the vector untouched; the text emptied.
	dir.Write("empty", "");
	oCTString<char> const empty(dir.File("empty").c_str());
	EXPECT_TRUE(oGetBinaryFileContent(empty, read));
	EXPECT_EQ(4u, read.GetLength());
	EXPECT_TRUE(oGetTextFileContent(empty, text));
	EXPECT_TRUE(text.IsEmpty());
	EXPECT_FALSE(oGetBinaryFileContent(oCTStrLiteral<char>("/nonexistent/x"), read));
	// A missing file gives 0, the same as an empty one, so the size alone does not show that a
	// file exists.
	EXPECT_EQ(0u, oGetFileSize(oCTStrLiteral<char>("/nonexistent/x")));

	// UTF-8 from wide text, without byte-order mark.
	wchar_t const wide[] = {L'a', wchar_t(0xE9), wchar_t(0x20AC), 0};
	EXPECT_TRUE(oWriteUtf8TextFile(path, oCTStr<wchar_t>(wide)));
	// 0xE9 becomes the two bytes C3 A9 and 0x20AC the three bytes E2 82 AC; with "a" that makes 6
	// bytes.
	EXPECT_EQ("a\xC3\xA9\xE2\x82\xAC", dir.Read("a.txt"));
	// A default-made string is refused, and the check after the next call shows that the file kept
	// its content.
	EXPECT_FALSE(oWriteUtf8TextFile(path, oCTStr<wchar_t>()));

	// A write that cannot happen leaves the old file whole.
	EXPECT_FALSE(oWriteTextFile(oCTString<char>(dir.File("missing/dir.txt").c_str()), oCTStrLiteral<char>("x")));
	EXPECT_EQ("a\xC3\xA9\xE2\x82\xAC", dir.Read("a.txt"));

	// Read-only flags.
	EXPECT_FALSE(oFileIsReadOnly(path));
	EXPECT_TRUE(oSetFileReadOnly(path, true));
	EXPECT_TRUE(oFileIsReadOnly(path));
	struct stat st;
	ASSERT_EQ(0, stat(dir.File("a.txt").c_str(), &st));
	// Read-only takes the write bit from owner, group and others alike, which leaves 0444.
	EXPECT_EQ(0444u, st.st_mode & 07777);
	EXPECT_TRUE(oSetFileReadOnly(path, false));
	EXPECT_FALSE(oFileIsReadOnly(path));
	// A file that does not exist counts as read-only, so true does not prove that it is there.
	EXPECT_TRUE(oFileIsReadOnly(oCTStrLiteral<char>("/nonexistent/x")));
}

TEST(FilesWhole, InsertTextSection)
{
	oCTestTempDir dir;
	oCTString<char> const path(dir.File("doc.txt").c_str());
	oCTStrLiteral<char> const begin("<<"), end(">>"), none("");

	dir.Write("doc.txt", "head\ntail\n");
	// No markers yet: the section, wrapped in both markers, goes directly in front of the
	// insertion text "tail".
	EXPECT_TRUE(oInsertTextFileSection(path, begin, end, oCTStrLiteral<char>("A"), oCTStrLiteral<char>("tail"), false));
	EXPECT_EQ("head\n<<A>>tail\n", dir.Read("doc.txt"));
	// Now the markers are found, so the text between them is replaced where it stands and "tail"
	// is not used to place a second section.
	EXPECT_TRUE(oInsertTextFileSection(path, begin, end, oCTStrLiteral<char>("BB"), oCTStrLiteral<char>("tail"), false));
	EXPECT_EQ("head\n<<BB>>tail\n", dir.Read("doc.txt"));
	// The same content again: nothing written.
	ASSERT_TRUE(oFile::SetFileLastModifTime(path, 1000));
	EXPECT_TRUE(oInsertTextFileSection(path, begin, end, oCTStrLiteral<char>("BB"), none, false));
	EXPECT_EQ(1000, oGetFileLastModifTime(path));
	// No marker and no insertion point found: appended at the end.
	dir.Write("doc.txt", "plain");
	EXPECT_TRUE(oInsertTextFileSection(path, begin, end, oCTStrLiteral<char>("C"), oCTStrLiteral<char>("absent"), false));
	EXPECT_EQ("plain<<C>>", dir.Read("doc.txt"));
	// A begin marker without an end marker after it: refused, untouched.
	dir.Write("doc.txt", ">>x<<open");
	// The ">>" at the start stands before "<<" and must not count as its end; pairing them would
	// cut the text at the wrong places.
	EXPECT_FALSE(oInsertTextFileSection(path, begin, end, oCTStrLiteral<char>("D"), none, false));
	EXPECT_EQ(">>x<<open", dir.Read("doc.txt"));
	// Read-only files need forceWritable.
	dir.Write("doc.txt", "ro");
	ASSERT_TRUE(oSetFileReadOnly(path, true));
	EXPECT_FALSE(oInsertTextFileSection(path, begin, end, oCTStrLiteral<char>("E"), none, false));
	EXPECT_EQ("ro", dir.Read("doc.txt"));
	// With forceWritable the section is added even though the file was made read-only just before.
	EXPECT_TRUE(oInsertTextFileSection(path, begin, end, oCTStrLiteral<char>("E"), none, true));
	EXPECT_EQ("ro<<E>>", dir.Read("doc.txt"));
	// Forcing does not help when the file is missing; the call still fails.
	EXPECT_FALSE(oInsertTextFileSection(oCTString<char>(dir.File("none").c_str()), begin, end, none, none, true));
}

TEST(FilesWhole, Directories)
{
	oCTestTempDir dir;
	std::string const root = dir.Path();
	oCTString<char> const abc((root + "a/b/c/").c_str());
	EXPECT_FALSE(oDirectoryExists(abc));
	// The parents "a" and "a/b" are missing, and without the last argument they are not created on
	// the way.
	EXPECT_FALSE(oCreateDirectory(abc, oSDirectoryCreate::AcceptExisting, false));
	EXPECT_TRUE(oCreateDirectory(abc, oSDirectoryCreate::AcceptExisting, true));
	EXPECT_TRUE(oDirectoryExists(oCTString<char>((root + "a/").c_str())));
	EXPECT_TRUE(oDirectoryExists(abc));
	EXPECT_TRUE(oCreateDirectory(abc, oSDirectoryCreate::AcceptExisting, true));
	// The folder exists by now: AcceptExisting takes that as success, MustCreate as failure.
	EXPECT_FALSE(oCreateDirectory(abc, oSDirectoryCreate::MustCreate, true));

	dir.Write("a/1.txt", "1");
	dir.Write("a/2.ot", "2");
	dir.Write("a/b/3.txt", "3");
	dir.Write("a/b/c/4.txt", "4");
	dir.Write("a/b/c/shader~1.gls", "5");
	symlink((root + "a/b").c_str(), (root + "a/link").c_str()); // never listed nor followed

	oCTString<char> const a((root + "a/").c_str());
	oCDirectoryContent content;
	EXPECT_TRUE(oGetDirectoryFiles(a, content, oCTStrLiteral<char>("*"), false));
	EXPECT_EQ((std::set<std::string>{"1.txt", "2.ot"}), oFilesNames(content, false));
	// Full paths are filled in only on request; otherwise the field stays empty.
	EXPECT_TRUE(content[0].m_sFullPath.IsEmpty());
	content.Clear();
	EXPECT_TRUE(oGetDirectorySubDirectories(a, content, oCTStrLiteral<char>("*"), true));
	// Only the direct subfolder is listed, not "a/b/c/", and its full path ends with '/', ready to
	// be passed to another directory call.
	EXPECT_EQ((std::set<std::string>{root + "a/b/"}), oFilesNames(content, true));
	content.Clear();
	EXPECT_TRUE(oGetDirectoryFilesRecursive(a, content, oCTStrLiteral<char>("*"), true));
	EXPECT_EQ((std::set<std::string>{root + "a/1.txt", root + "a/2.ot", root + "a/b/3.txt", root + "a/b/c/4.txt", root + "a/b/c/shader~1.gls"}),
		oFilesNames(content, true));
	// The files directly inside come first.
	EXPECT_EQ(std::string(content[2].m_sFullPath.GetPtr()).find(root + "a/b/"), 0u);
	content.Clear();
	// The pattern is matched against file names only: "b" and "c" do not fit it, yet the search
	// goes down through them.
	EXPECT_TRUE(oGetDirectoryFilesRecursive(a, content, oCTStrLiteral<char>("shader~*"), false));
	EXPECT_EQ((std::set<std::string>{"shader~1.gls"}), oFilesNames(content, false));
	content.Clear();
	EXPECT_TRUE(oGetDirectoryFiles(a, content, oCTStrLiteral<char>("*.txt"), false));
	EXPECT_EQ((std::set<std::string>{"1.txt"}), oFilesNames(content, false));
	EXPECT_FALSE(oGetDirectoryFiles(oCTString<char>((root + "none/").c_str()), content, oCTStrLiteral<char>("*"), false));
	// A path that names a file is not accepted as a directory.
	EXPECT_FALSE(oGetDirectoryFiles(oCTString<char>((root + "a/1.txt/").c_str()), content, oCTStrLiteral<char>("*"), false));
	EXPECT_FALSE(oDeleteDirectoryContent(oCTString<char>((root + "none/").c_str())));

	// Content deletion keeps the folders (and what a link points to).
	EXPECT_TRUE(oDeleteDirectoryContent(oCTString<char>((root + "a/b/").c_str())));
	EXPECT_TRUE(oDirectoryExists(abc));
	EXPECT_FALSE(dir.Exists("a/b/3.txt"));
	EXPECT_FALSE(dir.Exists("a/b/c/4.txt"));
	EXPECT_TRUE(dir.Exists("a/1.txt"));
	// Directory deletion removes the whole tree; the link goes, not its target.
	dir.Write("a/b/c/5.txt", "5");
	EXPECT_TRUE(oDeleteDirectory(a));
	EXPECT_FALSE(dir.Exists("a"));
	// The folder is gone, so deleting it again is a failure and not a silent success.
	EXPECT_FALSE(oDeleteDirectory(a));
	EXPECT_FALSE(oMoveDirectory(a, a));
	EXPECT_FALSE(oDirectoryHasFiles(a));
}

TEST(FilesWhole, UnreadableDirectory)
{
	oCTestTempDir dir;
	std::string const root = dir.Path();
	std::filesystem::create_directories(root + "x/y");
	dir.Write("x/y/f.txt", "f");
	dir.Write("x/g.txt", "g");
	chmod((root + "x/y").c_str(), 0);
	// Some users, such as root, are not held back by permission bits. For them the branch would be
	// readable and the checks below would fail, so the test is skipped.
	if (access((root + "x/y/f.txt").c_str(), R_OK) == 0)
		GTEST_SKIP() << "running with permission to read everything";
	oCDirectoryContent content;
	EXPECT_FALSE(oGetDirectoryFiles(oCTString<char>((root + "x/y/").c_str()), content, oCTStrLiteral<char>("*"), false));
	// The recursive listing passes over the branch it cannot read.
	EXPECT_TRUE(oGetDirectoryFilesRecursive(oCTString<char>((root + "x/").c_str()), content, oCTStrLiteral<char>("*"), false));
	EXPECT_EQ((std::set<std::string>{"g.txt"}), oFilesNames(content, false));
	// Deleting is stricter than listing: a branch that cannot be emptied makes the call fail.
	EXPECT_FALSE(oDeleteDirectoryContent(oCTString<char>((root + "x/").c_str())));
}

TEST(FilesWhole, DateChecker)
{
	oCTestTempDir dir;
	oCTString<char> const path(dir.File("watched.ini").c_str());
	dir.Write("watched.ini", "1");
	// Fixed times make the change certain; two real writes in quick succession could carry the
	// same time.
	ASSERT_TRUE(oFile::SetFileLastModifTime(path, 5000));

	oCFileDateChecker checker(1);
	checker.SetPath(path, false);
	EXPECT_TRUE(checker.IsModified()); // the first check reports
	ASSERT_TRUE(oFile::SetFileLastModifTime(path, 6000));
	EXPECT_FALSE(checker.IsModified()); // within the interval: not looked at
	checker.SetInterval(0);
	std::this_thread::sleep_for(std::chrono::seconds(1)); // sleep() would end at the first signal (an INI change notice)
	// The change made during the interval is not lost: 6000 still differs from the 5000 seen by
	// the first check.
	EXPECT_TRUE(checker.IsModified());
	std::this_thread::sleep_for(std::chrono::seconds(1));
	// Each change is reported once; the check before took 6000 as the known time.
	EXPECT_FALSE(checker.IsModified());

	// With true the present file time is taken as known, so the first check stays quiet, unlike
	// after SetPath with false.
	checker.SetPath(path, true);
	std::this_thread::sleep_for(std::chrono::seconds(1));
	EXPECT_FALSE(checker.IsModified());
	oFile::DeleteFile(path);
	std::this_thread::sleep_for(std::chrono::seconds(1));
	EXPECT_FALSE(checker.IsModified()); // a vanished file is no change
	checker.ClearPath();
	EXPECT_TRUE(checker.GetPath().IsEmpty());
}

TEST(FilesWhole, CsvAndOutputFiles)
{
	oCMemoryTextStream stream;
	oCCsvWriter csv(stream);
	csv.AddCell(oCTStrLiteral<char>("a"));
	csv.AddCell(oCTStrLiteral<char>("b"));
	csv.EndRow();
	csv.AddCell(oCTStrLiteral<char>("say \"hi\""));
	csv.EndRow();
	// Each cell is put in quotes and followed by a comma and a blank, the last one of a row too. A
	// quote inside a cell is doubled, so "hi" comes out between two pairs.
	EXPECT_STREQ("\"a\", \"b\", \n\"say \"\"hi\"\"\", \n", stream.GetText().GetPtr());
	// The second row has one cell, yet the column count stays at the 2 of the first row.
	EXPECT_EQ(2, csv.GetColumnCount());
	EXPECT_EQ(2u, csv.GetRowCount());

	// Two reports in the same second get two files.
	oCTStrLiteral<char> const folder("TarnFilesTest");
	EXPECT_TRUE(oFile::WriteOutputTextFile(folder, oCTStrLiteral<char>("report"), oCTStrLiteral<char>("first\n"), false));
	// The path must be fetched before the next report is written, because the call returns just
	// the latest one.
	oCTString<char> const first = oFile::_GetLastOutputFilePath();
	EXPECT_TRUE(oFile::WriteOutputTextFile(folder, oCTStrLiteral<char>("report"), oCTStrLiteral<char>("second\n"), false));
	oCTString<char> const second = oFile::_GetLastOutputFilePath();
	EXPECT_FALSE(first.Equals(second));
	oCTString<char> text;
	EXPECT_TRUE(oGetTextFileContent(first, text));
	EXPECT_STREQ("first\n", text.GetPtr());
	EXPECT_TRUE(oGetTextFileContent(second, text));
	EXPECT_STREQ("second\n", text.GetPtr());
	// The folder name gets a dot in front, and the report name is followed by an underscore and a
	// further part.
	EXPECT_NE(nullptr, std::strstr(first.GetPtr(), ".TarnFilesTest/report_"));
	EXPECT_TRUE(std::string(first.GetPtr()).ends_with(".txt"));
	// This test has no temporary folder of its own, so the report folder is removed here, by way
	// of the file's parent.
	std::filesystem::remove_all(std::filesystem::path(first.GetPtr()).parent_path());

	// An empty writer succeeds at once.
	EXPECT_TRUE(oFile::WriteOutputTextFile(folder, oCTStrLiteral<char>("r"), oFile::oTOutputWriter(), false));

	EXPECT_EQ('/', oFile::GetCurrentUserDirectory().GetLast());
	EXPECT_EQ(nullptr, oFile::GetCurrentUserSaveGameDirectoryProvider());
	oFile::SetCurrentUserSaveGameDirectoryProvider([] { return oCTString<char>("/saves/"); });
	EXPECT_STREQ("/saves/", oFile::GetCurrentUserSaveGameDirectory().GetPtr());
	// The provider outlives this test, so it is set back to null, the state checked above; later
	// tests in the same process would otherwise get "/saves/".
	oFile::SetCurrentUserSaveGameDirectoryProvider(nullptr);
}

TEST(FilesWhole, TextLinesWithTheirBounds)
{
	oCTestTempDir dir;
	struct
	{
		char const* m_szText;
		// The line bound counts characters without the line end, so "abc\n" passes with 3. The
		// byte bound counts everything: "abc\r\n" has 5 bytes and fails at 4.
		std::uint32_t m_uMaxLine;
		std::uint64_t m_u64MaxBytes;
		bool m_bResult;
		char const* m_szLines; // the lines joined with '|'
		char const* m_szProblem;
		char const* m_szWhy;
	} const cases[] = {
		{"a\nbc\r\n\nd", 8, 64, true, "a|bc||d", "", "both line ends cut, an empty line kept, a last line without end"},
		{"", 8, 64, true, "", "", "an empty file has no line"},
		{"abc\n", 3, 4, true, "abc", "", "exactly at both bounds"},
		{"abcd\n", 3, 64, false, "", "a line is longer than 3 characters", "a long line refuses the file"},
		{"abc\r\n", 3, 4, false, "", "is larger than 4 bytes", "the size is checked before the lines"},
	};
	for (auto const& c : cases)
	{
		dir.Write("lines.txt", c.m_szText);
		oCTVector<oCTString<char>> lines;
		// Old content in both outputs shows that the call clears them: the refused cases expect no
		// lines at all, and the good ones an empty problem text.
		lines.Add() = "stale";
		oCTString<char> problem("stale");
		EXPECT_EQ(oGetTextFileLines(oCTStr<char>(dir.File("lines.txt").c_str()), lines, c.m_uMaxLine, c.m_u64MaxBytes, &problem), c.m_bResult)
			<< c.m_szWhy;
		std::string joined;
		for (unsigned i = 0; i < lines.GetLength(); ++i)
			joined += (i ? "|" : "") + oTestStr(lines[i]);
		EXPECT_EQ(joined, c.m_szLines) << c.m_szWhy;
		// Searching for an empty text always succeeds, so for the good cases this proves nothing;
		// the next check covers them by asking for an empty problem.
		EXPECT_NE(oTestStr(problem).find(c.m_szProblem), std::string::npos) << oTestStr(problem) << ": " << c.m_szWhy;
		EXPECT_EQ(problem.IsEmpty(), *c.m_szProblem == 0) << c.m_szWhy;
	}
	oCTVector<oCTString<char>> lines;
	oCTString<char> problem;
	EXPECT_FALSE(oGetTextFileLines(oCTStr<char>(dir.File("missing.txt").c_str()), lines, 8, 64, &problem));
	EXPECT_TRUE(problem.IsEmpty()); // a file that cannot be read has no bound to name
}
