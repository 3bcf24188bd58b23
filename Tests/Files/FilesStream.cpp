/*
 * Writes known bytes through text and binary streams, then reads them back through another stream
 * or straight from the temporary folder. The two text readers follow different rules: the file
 * reader keeps empty lines and refuses a line that does not fit, while the memory reader skips
 * empty lines and hands out a long one in pieces. Memory streams keep separate read and write
 * positions, and many checks pin down how a call moves them or leaves them alone. Files are closed
 * before their content is compared on disk.
 */
#include "Support/TestFiles.h"
#include "Files/oStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(FilesStream, FileTextLines)
{
	oCTestTempDir dir;
	dir.Write("t.txt", "ab\r\ncd\n\n" + std::string(20, 'x') + "\nlast");
	oCFileTextStream stream;
	EXPECT_FALSE(stream.OpenAsRead(oCTString<char>(dir.File("none").c_str())));
	EXPECT_FALSE(stream.IsOpen());
	ASSERT_TRUE(stream.OpenAsRead(oCTString<char>(dir.File("t.txt").c_str())));
	EXPECT_TRUE(stream.IsOpenAsRead());
	EXPECT_FALSE(stream.IsOpenAsWrite());
	char buffer[16];
	// The count leaves out the line end, and both "\r\n" and "\n" are cut.
	EXPECT_EQ(2u, stream.ReadLine(buffer, sizeof(buffer)));
	EXPECT_STREQ("ab", buffer);
	EXPECT_EQ(2u, stream.ReadLine(buffer, sizeof(buffer)));
	EXPECT_STREQ("cd", buffer);
	EXPECT_EQ(0u, stream.ReadLine(buffer, sizeof(buffer))); // an empty line
	// A count of 0 can mean an empty line or the end of the text; IsEof tells them apart.
	EXPECT_FALSE(stream.IsEof());
	// The 16-byte buffer has room for 15 characters and the terminator. The error value differs
	// from every count a line can give.
	EXPECT_EQ(c_uStreamReadLineError, stream.ReadLine(buffer, sizeof(buffer))); // 20 characters do not fit
	stream.Close();

	dir.Write("u.txt", "ab\r\ncd");
	ASSERT_TRUE(stream.OpenAsRead(oCTString<char>(dir.File("u.txt").c_str())));
	EXPECT_EQ(2u, stream.ReadLine(buffer, sizeof(buffer)));
	EXPECT_EQ(2u, stream.ReadLine(buffer, sizeof(buffer))); // last line without line end
	EXPECT_STREQ("cd", buffer);
	// Without a line end after "cd", reading that line already reaches the end; no extra read is
	// needed to notice it.
	EXPECT_TRUE(stream.IsEof());
	EXPECT_EQ(0u, stream.ReadLine(buffer, sizeof(buffer)));
	EXPECT_TRUE(stream.IsEof());
}

TEST(FilesStream, FileTextWriteAndCopy)
{
	oCTestTempDir dir;
	oCTString<char> const path(dir.File("w.txt").c_str());
	{
		oCFileTextStream stream;
		oCFileTextStreamGuard guard;
		ASSERT_TRUE(stream.OpenAsWriteCreate(path, guard));
		EXPECT_TRUE(stream.IsOpenAsWrite());
		EXPECT_TRUE(stream.WriteLine(oCTStrLiteral<char>("line one")));
		EXPECT_TRUE(stream.PrintF("%d-%s\n", 7, "x"));
		// False here does not mean that writing failed: an empty result counts as nothing printed.
		EXPECT_FALSE(stream.PrintF("%s", "")); // nothing printed
		EXPECT_TRUE(stream.Print("%02x%02x\n", 0xab, 0x1));
	} // the guard closes it first; the stream's destructor then has nothing to do
	EXPECT_EQ("line one\n7-x\nab01\n", dir.Read("w.txt"));

	oCFileTextStream in;
	ASSERT_TRUE(in.OpenAsRead(path));
	oCMemoryTextStream memory;
	EXPECT_TRUE(memory.ReadFromStream(in));
	EXPECT_STREQ("line one\n7-x\nab01\n", memory.GetText().GetPtr());

	// Memory to file, blank lines dropped by the memory reader.
	memory.SetText(oCTStrLiteral<char>("p\n\nq\r\n"));
	oCFileTextStream out;
	ASSERT_TRUE(out.OpenAsWriteCreate(path));
	// The text goes over line by line: "p", the empty line skipped, then "q" without its "\r\n".
	// Each line is written with a plain "\n", so the file is no byte copy of the memory text.
	EXPECT_TRUE(memory.WriteToStream(out));
	out.Close();
	EXPECT_FALSE(out.IsOpen());
	EXPECT_EQ("p\nq\n", dir.Read("w.txt"));

	// Hex values from a file.
	dir.Write("h.txt", "ff0a");
	ASSERT_TRUE(in.OpenAsRead(oCTString<char>(dir.File("h.txt").c_str())));
	int value = 0;
	// Each call takes two digits: "ff" gives 255, "0a" gives 10, and the third call finds nothing
	// left.
	EXPECT_TRUE(in.ReadHexValue(value));
	EXPECT_EQ(255, value);
	EXPECT_TRUE(in.ReadHexValue(value));
	EXPECT_EQ(10, value);
	EXPECT_FALSE(in.ReadHexValue(value));
}

TEST(FilesStream, MemoryTextLines)
{
	oCMemoryTextStream stream;
	stream.SetText(oCTStrLiteral<char>("x\r\n\r\ny\rlongerline"));
	char buffer[5];
	EXPECT_EQ(1u, stream.ReadLine(buffer, sizeof(buffer)));
	EXPECT_STREQ("x", buffer);
	// The run "\r\n\r\n" is passed over as a whole, so "y" follows "x" directly. The lone "\r"
	// after "y" ends a line as well.
	EXPECT_EQ(1u, stream.ReadLine(buffer, sizeof(buffer)));
	EXPECT_STREQ("y", buffer);
	// A long line comes back in pieces of size - 1.
	EXPECT_EQ(4u, stream.ReadLine(buffer, sizeof(buffer)));
	EXPECT_STREQ("long", buffer);
	// The 5-byte buffer cuts "longerline" into "long", "erli" and "ne". The caller cannot tell
	// from the count that a piece is not a full line.
	EXPECT_EQ(4u, stream.ReadLine(buffer, sizeof(buffer)));
	EXPECT_EQ(2u, stream.ReadLine(buffer, sizeof(buffer)));
	EXPECT_STREQ("ne", buffer);
	EXPECT_TRUE(stream.IsEof());
	EXPECT_EQ(0u, stream.ReadLine(buffer, sizeof(buffer)));
	// A buffer of size 1 has room for the terminator alone, so the count is 0.
	EXPECT_EQ(0u, stream.ReadLine(buffer, 1));

	// An embedded NUL ends the text.
	char const withNul[] = {'a', 'b', '\n', 0, 'c', '\n'};
	stream.SetText(oCTStr<char>(withNul, unsigned(sizeof(withNul))));
	EXPECT_EQ(2u, stream.ReadLine(buffer, sizeof(buffer)));
	// The reader stands in front of the NUL and has not met it yet; the next read does, returns 0
	// and sets the end. The "c" behind it is never delivered.
	EXPECT_FALSE(stream.IsEof());
	EXPECT_EQ(0u, stream.ReadLine(buffer, sizeof(buffer)));
	EXPECT_TRUE(stream.IsEof());

	stream.SetText(oCTStrLiteral<char>("1fzz0"));
	int value = 0;
	EXPECT_TRUE(stream.ReadHexValue(value));
	EXPECT_EQ(0x1f, value);
	EXPECT_FALSE(stream.ReadHexValue(value)); // still moves by 2
	EXPECT_EQ(4, stream.GetReadPosition());
	// One digit is left at position 4, and a single digit at the end is accepted as a value.
	EXPECT_TRUE(stream.ReadHexValue(value));
	EXPECT_EQ(0, value);
	EXPECT_FALSE(stream.ReadHexValue(value));

	oCMemoryTextStream out;
	EXPECT_TRUE(out.WriteLine(oCTStrLiteral<char>("a")));
	EXPECT_TRUE(out.PrintF("%d", 5));
	EXPECT_TRUE(out.Print("%s!", "b"));
	// WriteLine adds a line end; PrintF and Print add nothing, so "5" and "b!" run together.
	EXPECT_STREQ("a\n5b!", out.GetText().GetPtr());
	EXPECT_STREQ("<Unbknown Text Stream>", out.GetDebugDataSourceName().GetPtr());
}

TEST(FilesStream, MemoryBinary)
{
	oCMemoryBinaryStream stream;
	std::uint8_t const ten[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
	EXPECT_EQ(0u, stream.Write(ten, 0));
	EXPECT_EQ(10u, stream.Write(ten, 10));
	std::uint8_t buffer[16] = {};
	EXPECT_TRUE(stream.Read(buffer, 10));
	EXPECT_EQ(9, buffer[9]);
	EXPECT_TRUE(stream.Eof());
	// At the end even a read of 0 bytes fails.
	EXPECT_FALSE(stream.Read(buffer, 0));
	EXPECT_FALSE(stream.Seek(-10)); // at the end
	stream.SeekToBeginning();
	// The position may stand exactly at the length, 10. From 9, a step of 2 would give 11 and a
	// step of -10 would give -1: both are refused and leave the position at 9, so -9 then reaches
	// 0.
	EXPECT_TRUE(stream.Seek(10));
	stream.SeekToBeginning();
	EXPECT_TRUE(stream.Seek(9));
	EXPECT_FALSE(stream.Seek(2));
	EXPECT_FALSE(stream.Seek(-10));
	EXPECT_TRUE(stream.Seek(-9));
	EXPECT_FALSE(stream.Read(buffer, 11)); // too few left: position unchanged
	EXPECT_EQ(0u, stream.GetReadPosition());
	oCTBuffer<std::uint8_t const> rest = stream.GetContentAtReadPosition();
	EXPECT_EQ(10u, rest.GetLength());

	// Writing over the end grows to exactly the block's end.
	EXPECT_TRUE(stream.SetWritePosition(8));
	EXPECT_FALSE(stream.SetWritePosition(11));
	// From position 8 of 10, the first two bytes overwrite and the other two extend, giving 12.
	// The write does not insert.
	EXPECT_EQ(4u, stream.Write("abcd", 4));
	EXPECT_EQ(12u, stream.GetLength());
	EXPECT_EQ('d', stream.GetContent()[11]);
	// The step is relative to the write position: 12 - 12 = 0. From there -1 and 13 both fall
	// outside 0 to 12.
	EXPECT_TRUE(stream.SeekWritePosition(-12));
	EXPECT_FALSE(stream.SeekWritePosition(-1));
	EXPECT_FALSE(stream.SeekWritePosition(13));
	EXPECT_EQ(2u, stream.Write("zz", 2)); // inside: overwrite, same length
	EXPECT_EQ(12u, stream.GetLength());
	EXPECT_EQ('z', stream.GetContent()[0]);
	stream.SeekReadPosition(12);
	rest = stream.GetContentAtReadPosition();
	EXPECT_EQ(0u, rest.GetLength());
	// With nothing left the pointer is null, so callers must look at the length before using it.
	EXPECT_EQ(nullptr, rest.GetData());

	// SetEmptyBuffer drops the old content (12 bytes here) and returns memory for the caller to
	// fill; for size 0 that is null.
	EXPECT_EQ(nullptr, stream.SetEmptyBuffer(0));
	EXPECT_EQ(0u, stream.GetLength());
	std::uint8_t* fill = stream.SetEmptyBuffer(3);
	ASSERT_NE(nullptr, fill);
	EXPECT_EQ(3u, stream.GetLength());
	stream.ClearContent();
	EXPECT_EQ(0u, stream.GetLength());
	EXPECT_TRUE(stream.Eof());
}

TEST(FilesStream, FileBinary)
{
	oCTestTempDir dir;
	oCTString<char> const path(dir.File("b.bin").c_str());
	oCFileBinaryStream file;
	// A stream that is not open reports all bits set, which must not be taken for a size.
	EXPECT_EQ(~std::uint64_t(0), file.GetFileSize());
	ASSERT_TRUE(file.OpenAsWriteCreate(path));
	EXPECT_EQ(0u, file.Write("x", 0));
	EXPECT_EQ(5u, file.Write("12345", 5));
	file.Close();

	oCMemoryBinaryStream memory;
	memory.Write("abc", 3);
	ASSERT_TRUE(file.OpenAsRead(path));
	EXPECT_EQ(5u, file.GetFileSize());
	EXPECT_EQ(c_uStreamWriteError, file.Write("x", 1)); // opened for reading
	// With false the file is added behind the 3 bytes already there. Neither position moves, so
	// the write position stays at 3 and the next Write would overwrite the added bytes.
	EXPECT_TRUE(file.ReadFileContentToMemoryStream(memory, false));
	ASSERT_EQ(8u, memory.GetLength());
	EXPECT_EQ(0, std::memcmp(memory.GetContent().GetData(), "abc12345", 8));
	EXPECT_EQ(0u, memory.GetReadPosition());
	EXPECT_EQ(3u, memory.GetWritePosition());

	file.SeekToBeginning();
	char buffer[8] = {};
	EXPECT_TRUE(file.Read(buffer, 5));
	EXPECT_FALSE(file.Read(buffer, 1));
	EXPECT_TRUE(file.Eof());
	EXPECT_TRUE(file.SeekToPosition(3));
	std::uint64_t count = 0;
	// Unlike Read, ReadAvailable accepts a short read: 8 bytes asked at position 3 of 5 give 2 and
	// still succeed.
	EXPECT_TRUE(file.ReadAvailable(buffer, 8, count));
	EXPECT_EQ(2u, count);
	file.Close();

	EXPECT_TRUE(memory.ReadFileContent(path, true));
	EXPECT_EQ(5u, memory.GetLength());
	EXPECT_FALSE(memory.ReadFileContent(oCTString<char>(dir.File("none").c_str()), true));

	// An empty file with replace empties the memory stream.
	dir.Write("e.bin", "");
	EXPECT_TRUE(memory.ReadFileContent(oCTString<char>(dir.File("e.bin").c_str()), true));
	EXPECT_EQ(0u, memory.GetLength());

	memory.ClearContent(); // replacing the content keeps the positions
	memory.Write("hello", 5);
	{
		oCFileBinaryStreamGuard guard;
		ASSERT_TRUE(file.OpenAsWriteCreate(path, guard));
		memory.SeekReadPosition(3);
		// The whole content is written, not just the part from the read position: position 3 would
		// otherwise leave "lo".
		EXPECT_TRUE(file.WriteMemoryStreamContentToFile(memory));
		file.Close(); // closed by hand: the guard has nothing to do
	}
	EXPECT_EQ("hello", dir.Read("b.bin"));
}
