/*
 * Runs the file layer against real files in a temporary folder that each test makes for itself. A
 * table pins how target, rights and position turn into an fopen mode string, and the later tests
 * open, read, seek, copy, replace and delete by handle or by path, then check the outcome on disk
 * through the folder helper or plain POSIX calls. Within a test the order of calls matters: one
 * handle is passed from step to step, and each step starts from the file position, times and
 * contents left by the one before. The write observer is state shared by the whole process, so the
 * test that sets it also clears it.
 */
#include "Support/TestFiles.h"
#include "Files/oFileOpen.h"
#include "Files/oStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{
	using T = oSFileOpenTarget;
	using R = oSFileOpenRights;
	using P = oSFileOpenPosition;

	// One row per combination: 3 targets x 3 rights x 2 positions make the 18 rows below. A new
	// enum value needs its own rows, since the test walks this table and not the enums.
	struct oSModeCase
	{
		T::EType m_eTarget;
		R::EType m_eRights;
		P::EType m_ePosition;
		// Expected when the last argument of FileMode is true; m_szText is the expectation for
		// false. The two differ in the letter b or t, which sits before any plus sign, as in "rb+"
		// and "rt+".
		char const* m_szBinary;
		char const* m_szText;
	};

	// Existing|Write|Begin writes into the existing file from its start.
	oSModeCase const c_aModeCases[] = {
		{T::New, R::Read, P::Begin, "", ""},
		{T::New, R::Read, P::End, "", ""},
		{T::New, R::Write, P::Begin, "wb", "wt"},
		{T::New, R::Write, P::End, "ab", "at"},
		{T::New, R::Both, P::Begin, "wb+", "wt+"},
		{T::New, R::Both, P::End, "wb+", "wt+"},
		{T::Existing, R::Read, P::Begin, "rb", "rt"},
		{T::Existing, R::Read, P::End, "", ""},
		{T::Existing, R::Write, P::Begin, "rb+", "rt+"},
		{T::Existing, R::Write, P::End, "ab", "at"},
		{T::Existing, R::Both, P::Begin, "rb+", "rt+"},
		{T::Existing, R::Both, P::End, "", ""},
		{T::Any, R::Read, P::Begin, "", ""},
		{T::Any, R::Read, P::End, "", ""},
		{T::Any, R::Write, P::Begin, "wb", "wt"},
		{T::Any, R::Write, P::End, "ab", "at"},
		{T::Any, R::Both, P::Begin, "wb+", "wt+"},
		{T::Any, R::Both, P::End, "ab+", "at+"},
	};
} // namespace

TEST(FilesOpen, ModeTable)
{
	// FileMode is called without an object, so the table checks the mapping alone and touches no
	// file.
	for (oSModeCase const& c : c_aModeCases)
	{
		// EXPECT_STREQ compares characters, not addresses, so FileMode may return any pointer to
		// the right text. A null result would fail against every row, because no expectation is
		// null.
		EXPECT_STREQ(c.m_szBinary, oCFileOpen::FileMode(c.m_eTarget, c.m_eRights, c.m_ePosition, true));
		EXPECT_STREQ(c.m_szText, oCFileOpen::FileMode(c.m_eTarget, c.m_eRights, c.m_ePosition, false));
	}
	char buffer[64];
	// Print builds its text in the caller's buffer and returns a pointer to it. The binary or text
	// choice is not part of the label: this binary mode prints just its target, rights and
	// position.
	EXPECT_STREQ("[Existing|Write|Begin]", oCFileOpen::BinaryWriteExistingStart.Print(buffer, sizeof(buffer)));
	EXPECT_STREQ("[New|Both|End]", oCFileOpen(T::New, R::Both, P::End, false).Print(buffer, sizeof(buffer)));
	// Both has to count as reading although it is a different value from Read, so callers ask
	// HasRead instead of comparing with Read.
	EXPECT_TRUE(R::HasRead(R::Both));
	EXPECT_FALSE(R::HasRead(R::Write));
	EXPECT_FALSE(R::HasWrite(R::Read));
	EXPECT_STREQ("New", oSFileCreateMode::GetLabel(oSFileCreateMode::New));
}

TEST(FilesOpen, OpenBehaviour)
{
	oCTestTempDir dir;
	std::string const path = dir.File("data.bin");
	oFileHandle handle = nullptr;

	// An unsupported combination fails without creating anything.
	EXPECT_FALSE(oFile::OpenFile(handle, path.c_str(), oCFileOpen(T::Existing, R::Read, P::End, true)));
	// A refused open leaves the handle null, so the same variable can go straight into the next
	// attempt.
	EXPECT_EQ(nullptr, handle);
	EXPECT_FALSE(oFile::OpenFile(handle, path.c_str(), oCFileOpen(T::New, R::Read, P::Begin, true)));
	EXPECT_FALSE(dir.Exists("data.bin"));

	// Writing into an existing file from its start: fails on a missing file,
	// overwrites in place on an existing one.
	EXPECT_FALSE(oFile::OpenFile(handle, path.c_str(), oCFileOpen::BinaryWriteExistingStart));
	EXPECT_FALSE(dir.Exists("data.bin"));
	dir.Write("data.bin", "abcdef");
	// The table gives "rb+" for this combination, which needs an existing file and does not
	// truncate it. Writing XY over abcdef therefore leaves XYcdef; with "wb" only XY would remain.
	ASSERT_TRUE(oFile::OpenFile(handle, path.c_str(), oCFileOpen::BinaryWriteExistingStart));
	EXPECT_TRUE(oFile::WriteFile(handle, "XY", 2));
	// The handle is closed before the file is read back by path, so that no written bytes are
	// still waiting in a buffer. CloseFile also resets the caller's variable to null.
	oFile::CloseFile(handle);
	EXPECT_EQ(nullptr, handle);
	EXPECT_EQ("XYcdef", dir.Read("data.bin"));

	// Exact and available reads.
	ASSERT_TRUE(oFile::OpenFile(handle, path.c_str(), oCFileOpen::BinaryReadExisting));
	std::uint64_t size = 0;
	EXPECT_TRUE(oFile::GetFileSize(handle, size));
	EXPECT_EQ(6u, size);
	char buffer[16] = {};
	bool atEnd = true;
	// A read of zero bytes succeeds and clears atEnd, which starts as true here so that the change
	// shows.
	EXPECT_TRUE(oFile::ReadFile(handle, buffer, 0, &atEnd));
	EXPECT_FALSE(atEnd);
	EXPECT_TRUE(oFile::ReadFile(handle, buffer, 4, &atEnd));
	// The file has 6 bytes and 4 are gone, so an exact read of 4 more finds only 2: it returns
	// false and sets atEnd.
	EXPECT_FALSE(oFile::ReadFile(handle, buffer, 4, &atEnd));
	EXPECT_TRUE(atEnd);
	EXPECT_TRUE(oFile::SeekFileToPosition(handle, 4));
	std::uint64_t count = 0;
	// Unlike ReadFile, a short read counts as success and the number of bytes is reported in
	// count: from position 4 of 6, asking for 10 gives 2. A caller has to look at count, as the
	// result is still true when nothing is left.
	EXPECT_TRUE(oFile::ReadFileAvailable(handle, buffer, 10, count));
	EXPECT_EQ(2u, count);
	EXPECT_TRUE(oFile::ReadFileAvailable(handle, buffer, 10, count)); // at the end
	EXPECT_EQ(0u, count);
	EXPECT_TRUE(oFile::IsFileAtEnd(handle));
	EXPECT_TRUE(oFile::SeekFileToBeginning(handle));
	// Starts at 99 so that the 0 expected below must have been written by the call.
	std::uint64_t position = 99;
	EXPECT_TRUE(oFile::GetFilePosition(handle, position));
	EXPECT_EQ(0u, position);
	oFile::CloseFile(handle);

	// Exclusive creation is still there for New files that must not exist.
	ASSERT_TRUE(oFile::OpenFile(handle, dir.File("new.txt").c_str(), oCFileOpen::TextWriteNew));
	oFile::CloseFile(handle);
}

TEST(FilesOpen, PathQueries)
{
	oCTestTempDir dir;
	std::string const path = dir.File("f.txt");
	std::uint64_t size = 0;
	std::int64_t time = 0;
	// On a missing path each of these queries and changes reports false. SetFileLastModifTime does
	// not create the file, which is what sets it apart from TouchFile below.
	EXPECT_FALSE(oFile::GetFileExists(path.c_str()));
	EXPECT_FALSE(oFile::GetFileSize(path.c_str(), size));
	EXPECT_FALSE(oFile::GetFileLastModifTime(path.c_str(), time));
	EXPECT_FALSE(oFile::SetFileLastModifTime(path.c_str(), 1000));
	EXPECT_FALSE(oFile::DeleteFile(path.c_str()));

	EXPECT_TRUE(oFile::TouchFile(path.c_str())); // creates it
	EXPECT_TRUE(oFile::GetFileExists(path.c_str()));
	// A folder counts as existing too, so a true result does not prove that the path is a regular
	// file.
	EXPECT_TRUE(oFile::GetFileExists(dir.Path().c_str()));
	// The value is in seconds since 1970 and falls in January of that year, so the touch below
	// must give a later time, however coarse the clock of the file system is.
	EXPECT_TRUE(oFile::SetFileLastModifTime(path.c_str(), 1234567));
	EXPECT_TRUE(oFile::GetFileLastModifTime(path.c_str(), time));
	EXPECT_EQ(1234567, time);
	EXPECT_TRUE(oFile::TouchFile(path.c_str()));
	EXPECT_TRUE(oFile::GetFileLastModifTime(path.c_str(), time));
	EXPECT_GT(time, 1234567);
	EXPECT_FALSE(oFile::MoveFile(path.c_str(), dir.File("g.txt").c_str()));
	EXPECT_TRUE(oFile::DeleteFile(path.c_str()));
	EXPECT_FALSE(oFile::GetFileExists(path.c_str()));
}

TEST(FilesOpen, CopyKeepsMetadata)
{
	oCTestTempDir dir;
	std::string const from = dir.File("from.bin"), to = dir.File("to.bin");
	// Large enough that a copy through a buffer of ordinary size takes several rounds. The single
	// y makes a block that is lost, repeated or moved show up in the comparison.
	std::string data(300000, 'x');
	data[12345] = 'y';
	dir.Write("from.bin", data);
	chmod(from.c_str(), 0640);
	// Set after the contents are written, because writing would move the modification time to now.
	ASSERT_TRUE(oFile::SetFileLastModifTime(from.c_str(), 987654321));
	bool const hasXattr = setxattr(from.c_str(), "user.tarn", "v1", 2, 0) == 0; // not every file system takes them
	// The target already exists with other contents and its own mode, so the copy has to replace
	// both.
	dir.Write("to.bin", "old");

	ASSERT_TRUE(oFile::CopyFile(from.c_str(), to.c_str()));
	EXPECT_EQ(data, dir.Read("to.bin"));
	struct stat st;
	ASSERT_EQ(0, stat(to.c_str(), &st));
	// The mask drops the file type bits that st_mode also holds and keeps the permission bits.
	EXPECT_EQ(0640u, st.st_mode & 07777);
	EXPECT_EQ(987654321, st.st_mtime);
	if (hasXattr)
	{
		// Two bytes were stored, without a terminator, and getxattr adds none. The zero fill ends
		// the string for the comparison below.
		char value[8] = {};
		EXPECT_EQ(2, getxattr(to.c_str(), "user.tarn", value, sizeof(value)));
		EXPECT_STREQ("v1", value);
	}

	// A missing source leaves the target alone.
	EXPECT_FALSE(oFile::CopyFile(dir.File("none").c_str(), to.c_str()));
	EXPECT_EQ(data, dir.Read("to.bin"));
}

TEST(FilesOpen, ReadTextLine)
{
	oCTestTempDir dir;
	std::string const path = dir.File("lines.txt");
	dir.Write("lines.txt", "123456\n1234567\nab\r\n\nlast");
	oFileHandle handle = nullptr;
	ASSERT_TRUE(oFile::OpenFile(handle, path.c_str(), oCFileOpen::TextReadExisting));
	// Holds seven characters and the terminator, which sets the limits tried below.
	char buffer[8];
	bool atEnd = true;

	// With size 0 there is no room even for a terminator; the call succeeds, clears atEnd and
	// reads nothing. Size 1 has room for the terminator alone, so it fails with an empty string.
	// Neither uses up input, as the next read still starts at 123456.
	EXPECT_TRUE(oFile::ReadFileTextLine(handle, buffer, 0, &atEnd));
	EXPECT_FALSE(atEnd);
	EXPECT_FALSE(oFile::ReadFileTextLine(handle, buffer, 1, &atEnd));
	EXPECT_STREQ("", buffer);

	// Six characters and '\n' fit a buffer of 8.
	EXPECT_TRUE(oFile::ReadFileTextLine(handle, buffer, 8, &atEnd));
	EXPECT_STREQ("123456\n", buffer);
	// Seven do not: false, atEnd clear, the line end stays unread.
	EXPECT_FALSE(oFile::ReadFileTextLine(handle, buffer, 8, &atEnd));
	EXPECT_STREQ("1234567", buffer);
	EXPECT_FALSE(atEnd);
	// Picks up where the cut line stopped and returns its remaining line end. A caller can thus
	// collect a long line in pieces: false with atEnd clear means that more follows.
	EXPECT_TRUE(oFile::ReadFileTextLine(handle, buffer, 8, &atEnd));
	EXPECT_STREQ("\n", buffer);
	// The line end stays in the buffer, '\r' included; an empty line is "\n".
	EXPECT_TRUE(oFile::ReadFileTextLine(handle, buffer, 8, &atEnd));
	EXPECT_STREQ("ab\r\n", buffer);
	EXPECT_TRUE(oFile::ReadFileTextLine(handle, buffer, 8, &atEnd));
	EXPECT_STREQ("\n", buffer);
	// A last line without '\n' is true with atEnd; then false with atEnd.
	EXPECT_TRUE(oFile::ReadFileTextLine(handle, buffer, 8, &atEnd));
	EXPECT_STREQ("last", buffer);
	EXPECT_TRUE(atEnd);
	EXPECT_FALSE(oFile::ReadFileTextLine(handle, buffer, 8, &atEnd));
	EXPECT_TRUE(atEnd);
	oFile::CloseFile(handle);

	// A last line of exactly size - 1 characters does not fit either.
	dir.Write("exact.txt", "1234567");
	ASSERT_TRUE(oFile::OpenFile(handle, dir.File("exact.txt").c_str(), oCFileOpen::TextReadExisting));
	// The seven characters fill the buffer up to the terminator, so the call stops before it has
	// seen the end of the file. It returns false with atEnd clear, just as for a line that goes
	// on.
	EXPECT_FALSE(oFile::ReadFileTextLine(handle, buffer, 8, &atEnd));
	EXPECT_FALSE(atEnd);
	oFile::CloseFile(handle);
}

TEST(FilesOpen, ReplaceFileKeepsOldOnFailure)
{
	oCTestTempDir dir;
	std::string const path = dir.File("cfg.txt");
	dir.Write("cfg.txt", "old");
	// An unusual mode, unlikely to come from the default of a new file, so finding it again at the
	// end shows that it was carried over to the replacement.
	chmod(path.c_str(), 0604);
	oFileHandle handle = nullptr;
	char temp[4096];

	// Opens a temporary file for writing and puts its path into temp. EndReplaceFile needs that
	// same path again, so the buffer has to be kept until then.
	ASSERT_TRUE(oFile::BeginReplaceFile(path.c_str(), handle, temp, sizeof(temp)));
	EXPECT_TRUE(oFile::WriteFile(handle, "new", 3));
	EXPECT_EQ("old", dir.Read("cfg.txt"));
	// The last argument decides between keeping and discarding. Discarding also returns false, so
	// false does not by itself mean that an error occurred.
	EXPECT_FALSE(oFile::EndReplaceFile(handle, temp, path.c_str(), false));
	EXPECT_EQ("old", dir.Read("cfg.txt"));
	struct stat st;
	EXPECT_NE(0, stat(temp, &st)); // the temporary file is gone

	ASSERT_TRUE(oFile::BeginReplaceFile(path.c_str(), handle, temp, sizeof(temp)));
	char temp2[4096];
	oFileHandle handle2 = nullptr;
	ASSERT_TRUE(oFile::BeginReplaceFile(path.c_str(), handle2, temp2, sizeof(temp2)));
	EXPECT_STRNE(temp, temp2); // two writers never share a temporary file
	// Giving up the second replacement removes only its own temporary file; the first writer,
	// still open, can go on and finish below.
	EXPECT_FALSE(oFile::EndReplaceFile(handle2, temp2, path.c_str(), false));
	EXPECT_TRUE(oFile::WriteFile(handle, "new", 3));
	EXPECT_TRUE(oFile::EndReplaceFile(handle, temp, path.c_str(), true));
	EXPECT_EQ("new", dir.Read("cfg.txt"));
	ASSERT_EQ(0, stat(path.c_str(), &st));
	EXPECT_EQ(0604u, st.st_mode & 07777);

	// A read-only file is not replaced.
	chmod(path.c_str(), 0444);
	if (access(path.c_str(), W_OK) != 0) // root may write anyway
	{
		EXPECT_FALSE(oFile::BeginReplaceFile(path.c_str(), handle, temp, sizeof(temp)));
	}
}

// Temporaries of writers killed between their write and their rename go at
// the next clean-up of their file; nothing else in the folder does, and
// neither does a temporary a running program may still be writing.
TEST(FilesOpen, StaleReplaceTemporariesAreRemoved)
{
	oCTestTempDir dir;
	// The child exits at once and serves only to supply a process id that belonged to a real
	// process and is no longer running.
	pid_t const child = fork();
	ASSERT_GE(child, 0);
	if (child == 0)
		_exit(0);
	// Until it is waited for, an exited child stays in the process table and its id still looks
	// taken. Collecting it here makes the id count as dead.
	ASSERT_EQ(waitpid(child, nullptr, 0), child);
	// Writes the id in lower-case hexadecimal without a prefix, as it stands in the names below:
	// 255 becomes ff.
	auto hex = [](long pid) {
		char text[32];
		std::snprintf(text, sizeof(text), "%lx", pid);
		return std::string(text);
	};
	std::string const dead = hex(child), self = hex(getpid()), parent = hex(getppid());
	struct oSCase
	{
		std::string m_sName;
		bool m_bRemoved;
		char const* m_szWhy;
	} const cases[] = {
		{"Slot.ob~" + dead + "-1a2b3c", true, "its writer is gone"},
		{"Slot.ob~5f3e2a19c0", true, "the older form without the writer's pid"},
		{"Slot.ob~" + self + "-1a2b3c", false, "this program may be writing it"},
		{"Slot.ob~" + parent + "-1a2b3c", false, "a running program may be writing it"},
		{"Slot.ob", false, "the save itself"},
		{"Slot.ob~", false, "no tag"},
		{"Slot.ob~notes", false, "not hexadecimal"},
		{"Slot.ob~12-", false, "nothing after the pid"},
		{"Slot.ob~-12", false, "nothing before the dash"},
		{"Slot.ob~1-2-3", false, "two dashes"},
		{"Slot.ob.bak", false, "another name"},
		{"Other.ob~" + dead + "-1a2b3c", false, "the temporary of another file"},
		{"Slot.ob2~" + dead + "-1a2b3c", false, "the temporary of a longer name"},
	};
	for (oSCase const& c : cases)
		ASSERT_TRUE(dir.Write(c.m_sName, "x")) << c.m_sName;
	// A folder of the pattern is not a temporary file.
	std::string const folder = "Slot.ob~" + dead + "-dd";
	// Its name carries the dead id and a hexadecimal tag, so only its being a folder can save it.
	ASSERT_EQ(mkdir(dir.File(folder).c_str(), 0700), 0);

	// Takes the path of the saved file, not of a temporary or a folder. The two removed are the
	// names marked true in the table: the dead writer's and the one without a process id.
	EXPECT_EQ(oFile::RemoveStaleReplaceTemporaries(dir.File("Slot.ob").c_str()), 2u);
	for (oSCase const& c : cases)
		EXPECT_EQ(access(dir.File(c.m_sName).c_str(), F_OK) != 0, c.m_bRemoved) << c.m_sName << ": " << c.m_szWhy;
	EXPECT_EQ(access(dir.File(folder).c_str(), F_OK), 0);
	EXPECT_EQ(oFile::RemoveStaleReplaceTemporaries(dir.File("Missing/Slot.ob").c_str()), 0u) << "a folder that does not exist";
}

// The write observer hears each file written, once it is (the final name of
// a replaced or copied file, never its temporary), and nothing that only
// reads or fails.
TEST(FilesOpen, WriteObserverHearsEachWrittenFile)
{
	oCTestTempDir dir;
	dir.Write("in.txt", "in");
	std::vector<std::string> heard;
	// The observer is a plain function pointer with a user pointer, so the lambda captures nothing
	// and receives the list through user. The list must outlive the registration.
	oFile::SetWriteObserver([](void* user, char const* path) { static_cast<std::vector<std::string>*>(user)->push_back(path); }, &heard);
	oFileHandle handle = nullptr;
	char temp[4096];
	struct
	{
		char const* m_szWhat;
		// Returns true when the step went as planned, so the cases that should fail negate the
		// call themselves.
		std::function<bool()> m_fWrite;
		std::string m_sHeard; // empty: nothing
	} const cases[] = {
		{"opened for writing", [&] { return oFile::OpenFile(handle, dir.File("new.txt").c_str(), oCFileOpen::TextWriteNew); }, dir.File("new.txt")},
		{"opened for reading", [&] { return oFile::OpenFile(handle, dir.File("in.txt").c_str(), oCFileOpen::TextReadExisting); }, ""},
		{"a failed open", [&] { return !oFile::OpenFile(handle, dir.File("no/such.txt").c_str(), oCFileOpen::TextWriteNew); }, ""},
		{"replaced",
			[&] {
				// The chain stops at the first failure, so nothing is written or ended on a handle
				// that was never opened.
				return oFile::BeginReplaceFile(dir.File("in.txt").c_str(), handle, temp, sizeof(temp)) && oFile::WriteFile(handle, "x", 1) &&
					   oFile::EndReplaceFile(handle, temp, dir.File("in.txt").c_str(), true);
			},
			dir.File("in.txt")},
		{"a replace given up",
			[&] {
				return oFile::BeginReplaceFile(dir.File("in.txt").c_str(), handle, temp, sizeof(temp)) &&
					   !oFile::EndReplaceFile(handle, temp, dir.File("in.txt").c_str(), false);
			},
			""},
		{"copied to", [&] { return oFile::CopyFile(dir.File("in.txt").c_str(), dir.File("copy.txt").c_str()); }, dir.File("copy.txt")},
		{"touched", [&] { return oFile::TouchFile(dir.File("touched.txt").c_str()); }, dir.File("touched.txt")},
		{"a new text stream",
			[&] {
				oCFileTextStream stream;
				return stream.OpenAsWriteNew(oCTStr<char>(dir.File("stream.txt").c_str()));
			},
			dir.File("stream.txt")},
	};
	for (auto const& c : cases)
	{
		// Cleared before each case, so a path heard here can only come from this one.
		heard.clear();
		EXPECT_TRUE(c.m_fWrite()) << c.m_szWhat;
		// Runs for all cases, also those such as the touch that leave the handle null, so
		// CloseFile has to accept null. It comes before the comparison, so a path reported on
		// closing would count as well.
		oFile::CloseFile(handle);
		// Comparing whole lists also catches a path that is reported twice or a temporary name
		// reported beside the final one.
		EXPECT_EQ(heard, c.m_sHeard.empty() ? std::vector<std::string>() : std::vector<std::string>{c.m_sHeard}) << c.m_szWhat;
	}
	// Unregistered before the list goes out of scope; otherwise a write in a later test would call
	// back with a dangling pointer.
	oFile::SetWriteObserver(nullptr, nullptr);
	heard.clear();
	EXPECT_TRUE(oFile::TouchFile(dir.File("after.txt").c_str()));
	EXPECT_TRUE(heard.empty()) << "no observer, nothing told";
}
