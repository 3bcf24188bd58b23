/*
 * Saves object graphs through the text and binary serializers, loads them back and compares the
 * result with the source graph, with golden files or with the output of a second save. Small
 * helpers wrap a save or load in a memory stream, and a plain stream class makes the binary reader
 * work without knowing the size. The later tests give the readers typed, damaged or oversized
 * input and expect a refusal. Where an object is checked after a refusal, it must look as if
 * nothing had been read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "Support/TestFiles.h"
#include "SerializationBytes.h"
#include "SerializationSamples.h"
#include "Files/oStream.h"
#include "Kernel/Numbers/oColor.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oBinarySerializer.h"
#include "Serialization/oTextSerializer.h"

namespace
{
	// Binary mode keeps line feeds and block bytes as they are. A file that cannot be opened is
	// passed over silently, so callers learn the outcome only by reading the path afterwards.
	void oSerTestWriteFile(std::string const& path, std::string const& content)
	{
		if (FILE* f = fopen(path.c_str(), "wb"))
		{
			fwrite(content.data(), 1, content.size(), f);
			fclose(f);
		}
	}

	// Compares with the golden file; TARN_UPDATE_GOLDEN=1 rewrites it.
	void oSerTestExpectGolden(char const* name, std::string const& content)
	{
		std::string const path = std::string(TARN_TEST_DATA) + "/" + name;
		// The variable only has to exist: a value of 0 rewrites the file as well. The comparison
		// still runs afterwards, against whatever is on disk by then.
		if (getenv("TARN_UPDATE_GOLDEN"))
			oSerTestWriteFile(path, content);
		EXPECT_EQ(oTestReadFile(path), content) << path;
	}

	// Main node: children B and D (owned), B owns C (reached only through B),
	// main and D both link to B (a shared pointer), main links to itself.
	void oSerTestBuildGraph(oCSerTestNode& main)
	{
		oCSerTestNode* b = oNew<oCSerTestNode>();
		oCSerTestNode* c = oNew<oCSerTestNode>();
		oCSerTestNode* d = oNew<oCSerTestNode>();
		main.m_vpChildren.AddCopy(b);
		main.m_vpChildren.AddCopy(d);
		b->m_vpChildren.AddCopy(c);
		main.m_pLink = b;
		d->m_pLink = b;
		main.m_pSelf = &main;
		c->m_pSelf = &main;
		main.m_iValue = -12;
		main.m_nShort = -2;
		// These values show a lost sign or a narrowed type: 4000000000 is above the signed 32-bit
		// maximum 2147483647, -9000000000 needs more than 32 bits, and 18000000000000000000 is
		// above the signed 64-bit maximum 9223372036854775807.
		main.m_uValue = 4000000000u;
		main.m_llValue = -9000000000ll;
		main.m_ullValue = 18000000000000000000ull;
		main.m_fValue = 0.1f;
		main.m_bFlag = true;
		main.m_ucByte = 255;
		// A text value ends at its line feed, so this name survives only if the line feed is
		// escaped, and the backslash too, or it would be taken for the start of an escape.
		main.m_sName = "back\\slash and\nline";
		main.m_wsText = L"w\u00e9";
		for (int i = 0; i < 5; ++i)
			main.m_auBlob[i] = uint8_t(i * 50);
		main.m_viNumbers.AddCopy(3);
		main.m_viNumbers.AddCopy(-4);
		main.m_oLeaf.m_iA = 99;
		main.m_oLeaf.m_sB = "inside";
		// A colour in a variant goes through the self-describing field list.
		oCColor* colour = oNew<oCColor>();
		colour->m_fR = 0.25f;
		colour->m_fG = 0.5f;
		colour->m_fB = 0.75f;
		colour->m_fA = 1.f;
		main.m_oVariant.Construct(colour, *oCTRegisterClass<oCColor>::MetaClass(), true);
		b->m_iValue = 1;
		b->m_sName = "B";
		c->m_iValue = 2;
		c->m_sName = "C\rreturn";
		d->m_iValue = 3;
		d->m_sName = "D";
	}

	// The text format drops carriage returns from the strings it writes.
	void oSerTestCheckGraph(oCSerTestNode const& main, bool text)
	{
		// The length checks are fatal because the indexing below depends on them. A failed ASSERT
		// returns from this helper only; the calling test goes on after it.
		ASSERT_EQ(main.m_vpChildren.GetLength(), 2u);
		oCSerTestNode const* b = main.m_vpChildren[0];
		oCSerTestNode const* d = main.m_vpChildren[1];
		ASSERT_EQ(b->m_vpChildren.GetLength(), 1u);
		oCSerTestNode const* c = b->m_vpChildren[0];
		EXPECT_EQ(main.m_pLink, b);
		EXPECT_EQ(d->m_pLink, b);
		EXPECT_EQ(main.m_pSelf, &main);
		EXPECT_EQ(c->m_pSelf, &main);
		EXPECT_EQ(main.m_iValue, -12);
		EXPECT_EQ(main.m_nShort, -2);
		EXPECT_EQ(main.m_uValue, 4000000000u);
		EXPECT_EQ(main.m_llValue, -9000000000ll);
		EXPECT_EQ(main.m_ullValue, 18000000000000000000ull);
		// Exact comparison is right even after text: nine significant digits, here 0.100000001,
		// are enough to get the same 32-bit float back.
		EXPECT_EQ(main.m_fValue, 0.1f);
		EXPECT_TRUE(main.m_bFlag);
		EXPECT_EQ(main.m_ucByte, 255);
		EXPECT_TRUE(main.m_sName == "back\\slash and\nline");
		EXPECT_TRUE(main.m_wsText == L"w\u00e9");
		for (int i = 0; i < 5; ++i)
			EXPECT_EQ(main.m_auBlob[i], uint8_t(i * 50));
		ASSERT_EQ(main.m_viNumbers.GetLength(), 2u);
		EXPECT_EQ(main.m_viNumbers[1], -4);
		EXPECT_EQ(main.m_oLeaf.m_iA, 99);
		EXPECT_TRUE(main.m_oLeaf.m_sB == "inside");
		oCColor const* colour = main.m_oVariant.GetPtrAs<oCColor>(oCTRegisterClass<oCColor>::MetaClass());
		ASSERT_NE(colour, nullptr);
		EXPECT_EQ(colour->m_fR, 0.25f);
		EXPECT_EQ(colour->m_fB, 0.75f);
		EXPECT_EQ(colour->m_fA, 1.f);
		EXPECT_TRUE(b->m_oVariant.IsEmpty());
		EXPECT_TRUE(c->m_sName == (text ? "Creturn" : "C\rreturn"));
		EXPECT_TRUE(d->m_sName == "D");
		// One post-load each, list objects included.
		EXPECT_EQ(main.m_iPostLoads, 1);
		EXPECT_EQ(b->m_iPostLoads, 1);
		EXPECT_EQ(c->m_iPostLoads, 1);
		EXPECT_EQ(d->m_iPostLoads, 1);
	}

	std::string oSerTestSaveText(oISerializable& obj)
	{
		oCMemoryTextStream memory;
		// A fatal assertion cannot be used in a function that returns a value, so after a failed
		// save the caller still receives whatever was written up to then.
		EXPECT_TRUE(oISerializable::SaveContentToTextStream(obj, memory));
		return std::string(memory.GetText().GetPtr(), memory.GetText().GetLength());
	}

	std::string oSerTestSaveBinary(oISerializable& obj)
	{
		oCMemoryBinaryStream memory;
		EXPECT_TRUE(oISerializable::SaveContentToBinaryStream(obj, memory));
		// Pointer and length are both given because the content holds zero bytes, at which a
		// string built from the pointer alone would end.
		return std::string(reinterpret_cast<char const*>(memory.GetContent().GetData()), memory.GetLength());
	}

	bool oSerTestLoadText(oISerializable& obj, std::string const& text)
	{
		oCMemoryTextStream memory;
		memory.SetText(oCTStr<char>(text.data(), uint32_t(text.size())));
		return oISerializable::LoadContentFromTextStream(obj, memory);
	}

	bool oSerTestLoadBinary(oISerializable& obj, std::string const& bytes)
	{
		oCMemoryBinaryStream memory;
		if (!bytes.empty())
			memory.Write(bytes.data(), bytes.size());
		return oISerializable::LoadContentFromBinaryStream(obj, memory);
	}

	// A stream that is not a memory stream, as a file or a network would be:
	// the reader then reads field by field through the stream, without
	// knowing how many bytes are left.
	class oCSerTestPlainStream : public oIReadBinaryStream
	{
	public:
		explicit oCSerTestPlainStream(std::string const& bytes) : m_sBytes(bytes) {}
		bool Read(void* buffer, std::uint64_t size) override
		{
			// m_uAt never passes the size, so the subtraction cannot wrap, whereas m_uAt + size
			// could for a huge request. With 10 bytes and m_uAt at 8, a read of 4 is refused since
			// only 2 remain. A refused read copies nothing and leaves the position where it was.
			if (size > m_sBytes.size() - m_uAt)
				return false;
			std::memcpy(buffer, m_sBytes.data() + m_uAt, size_t(size));
			m_uAt += size_t(size);
			return true;
		}
		// True as soon as the last byte has been consumed, without waiting for a read to fail, and
		// true from the start for an empty string.
		bool Eof() const override { return m_uAt >= m_sBytes.size(); }
		void SeekToBeginning() override { m_uAt = 0; }

	private:
		// Held by reference: the string given to the constructor has to outlive the stream.
		std::string const& m_sBytes;
		size_t m_uAt = 0;
	};

	bool oSerTestLoadBinaryStream(oISerializable& obj, std::string const& bytes)
	{
		oCSerTestPlainStream stream(bytes);
		return oISerializable::LoadContentFromBinaryStream(obj, stream);
	}
} // namespace

TEST(SerializationGraph, TextRoundTripMatchesGoldenFile)
{
	oCSerTestNode main;
	oSerTestBuildGraph(main);
	std::string const text = oSerTestSaveText(main);
	oSerTestExpectGolden("graph.ot", text);
	EXPECT_NE(text.find("f|m_fValue=0.100000001\n"), std::string::npos);
	// A pointer to the main object is written as the word MAIN, since that object is not in the
	// object list; listed objects are referred to by index, as in &0.
	EXPECT_NE(text.find("(null)=MAIN\n"), std::string::npos);

	oCSerTestNode loaded;
	ASSERT_TRUE(oSerTestLoadText(loaded, text));
	oSerTestCheckGraph(loaded, true);
	// A second save also catches differences the field checks do not look at, such as the order of
	// objects. It can match in text because the carriage return was already dropped by the first
	// save.
	EXPECT_EQ(oSerTestSaveText(loaded), text);
}

TEST(SerializationGraph, BinaryRoundTripMatchesGoldenFile)
{
	oCSerTestNode main;
	oSerTestBuildGraph(main);
	std::string const bytes = oSerTestSaveBinary(main);
	oSerTestExpectGolden("graph.ob", bytes);

	oCSerTestNode loaded;
	ASSERT_TRUE(oSerTestLoadBinary(loaded, bytes));
	oSerTestCheckGraph(loaded, false);
	EXPECT_EQ(oSerTestSaveBinary(loaded), bytes);

	// Read through another stream than memory, field by field: the same graph.
	oCSerTestNode streamed;
	ASSERT_TRUE(oSerTestLoadBinaryStream(streamed, bytes));
	oSerTestCheckGraph(streamed, false);
	EXPECT_EQ(oSerTestSaveBinary(streamed), bytes);
}

// Graphs large enough that their object index, lists and written blocks are
// kept for the thread's next graph: each one, in turn and on another thread,
// comes back with every link on its own object (a slot or block left from
// the graph before would point into the wrong object list) and is written
// again to the same bytes.
TEST(SerializationGraph, LargeGraphsOneAfterAnotherKeepTheirLinks)
{
	// Main owns count children, and child i links to child (i * step + 1) % count. With 40 and 3,
	// child 0 links to child 1, which comes later in the list, and child 13 links back to child 0.
	// The largest product used, 19999 * 104729, still fits in 32 unsigned bits.
	auto const roundTrip = [](unsigned count, unsigned step) {
		oCSerTestNode main;
		for (unsigned i = 0; i < count; ++i)
		{
			main.m_vpChildren.AddCopy(oNew<oCSerTestNode>());
			main.m_vpChildren[i]->m_iValue = int(i);
		}
		// A second loop is needed because a link can go to a child with a higher index, which does
		// not exist until the first loop is done.
		for (unsigned i = 0; i < count; ++i)
			main.m_vpChildren[i]->m_pLink = main.m_vpChildren[(i * step + 1) % count];
		std::string const bytes = oSerTestSaveBinary(main);
		oCSerTestNode loaded;
		ASSERT_TRUE(oSerTestLoadBinary(loaded, bytes)) << count;
		ASSERT_EQ(loaded.m_vpChildren.GetLength(), count);
		unsigned wrong = 0;
		// Mismatches are counted and reported once, so a broken graph of 20000 nodes does not
		// print thousands of failures.
		for (unsigned i = 0; i < count; ++i)
			wrong += loaded.m_vpChildren[i]->m_iValue != int(i) ||
					 loaded.m_vpChildren[i]->m_pLink != loaded.m_vpChildren[(i * step + 1) % count];
		EXPECT_EQ(wrong, 0u) << count;
		EXPECT_EQ(oSerTestSaveBinary(loaded), bytes) << count;
	};
	struct
	{
		char const* m_szWhy;
		unsigned m_uCount;
		unsigned m_uStep;
	} const cases[] = {
		{"first large graph of the thread", 9000, 7919},
		{"a smaller one takes the kept table", 5000, 31},
		{"a larger one outgrows it", 20000, 104729},
		{"a small one after them", 40, 3},
	};
	for (auto const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		roundTrip(c.m_uCount, c.m_uStep);
	}
	// The kept table is emptied for each graph without being cleared: a long
	// run of graphs over it still finds only their own objects.
	for (unsigned i = 0; i < 300; ++i)
	{
		// The run covers the sizes 40 to 339, growing by one node each time, so entries left by
		// the previous graph sit close to those of the next one.
		SCOPED_TRACE(i);
		roundTrip(40 + i % 300, 7);
	}
	// A thread of its own starts without a kept table and frees it at its end.
	std::thread other([&] { roundTrip(9000, 17); });
	// The lambda uses roundTrip by reference, so the thread has to finish before the test function
	// returns; destroying a thread that is still joinable would also end the program.
	other.join();
}

TEST(SerializationGraph, FilesCloneAndCopy)
{
	oCSerTestNode main;
	oSerTestBuildGraph(main);
	std::string const dir = testing::TempDir();
	for (bool binary : {false, true})
	{
		std::string const path = dir + (binary ? "/graph_rt.ob" : "/graph_rt.ot");
		ASSERT_TRUE(oISerializable::SaveContentToFile(main, oCTStr<char>(path.c_str()), binary));
		oCSerTestNode loaded;
		ASSERT_TRUE(oISerializable::LoadContentFromFile(loaded, oCTStr<char>(path.c_str()), binary));
		oSerTestCheckGraph(loaded, !binary);
	}
	oISerializable* clone = nullptr;
	ASSERT_TRUE(oISerializable::CloneObject(main, clone));
	ASSERT_NE(clone, nullptr);
	// The clone has to keep the carriage return, as the binary format does. The check compares the
	// self pointers with the clone's own address, so a link still going to the source graph fails
	// here.
	oSerTestCheckGraph(*static_cast<oCSerTestNode*>(clone), false);
	oISerializable::DestroyObject(clone);
}

// Readers and writers opened by path own their file stream: it is written
// whole by Close, and a failed Open (no file, a refused header) leaves the
// reader closed and ready for the next Open.
template <class TSaver, class TLoader>
void oSerTestOpenByPath(std::string const& dir, char const* ext, std::string const& expected, char const* closedName)
{
	oCSerTestNode main;
	oSerTestBuildGraph(main);
	std::string const path = dir + "/by_path" + ext, bad = dir + "/bad_header" + ext;
	TSaver saver;
	ASSERT_TRUE(saver.Open(path.c_str()));
	ASSERT_TRUE(saver.ProcessObjectAndPointers(main, "Object"));
	saver.Close();
	EXPECT_EQ(oTestReadFile(path), expected) << ext;
	oSerTestWriteFile(bad, "not a header\n");

	TLoader loader;
	// A closed reader reports a fixed name, which lets the test tell from outside whether the
	// reader holds a source.
	EXPECT_STREQ(loader.GetDebugDataSourceName().GetPtr(), closedName);
	// The same loader goes through both refusals and then reads the good file, so anything a
	// failed Open left behind would disturb the load at the end.
	for (std::string const& refused : {dir + "/missing" + ext, bad})
	{
		EXPECT_FALSE(loader.Open(refused.c_str())) << refused;
		EXPECT_STREQ(loader.GetDebugDataSourceName().GetPtr(), closedName) << refused;
	}
	ASSERT_TRUE(loader.Open(path.c_str()));
	EXPECT_STRNE(loader.GetDebugDataSourceName().GetPtr(), closedName);
	oCSerTestNode loaded;
	ASSERT_TRUE(loader.ProcessObjectAndPointers(loaded, "Object"));
	oSerTestCheckGraph(loaded, std::is_same_v<TLoader, oCTextLoader>);
	loader.Close();
	EXPECT_STREQ(loader.GetDebugDataSourceName().GetPtr(), closedName);
}

TEST(SerializationReaders, OpenByPathOwnsTheFile)
{
	oCSerTestNode main;
	oSerTestBuildGraph(main);
	std::string const dir = testing::TempDir();
	// The expected content comes from a save into memory: a file written by path must hold exactly
	// the same bytes.
	oSerTestOpenByPath<oCTextSaver, oCTextLoader>(dir, ".ot", oSerTestSaveText(main), "<Null Text Stream>");
	oSerTestOpenByPath<oCBinarySaver, oCBinaryLoader>(dir, ".ob", oSerTestSaveBinary(main), "<Null Binary Stream>");
}

TEST(SerializationText, ValueForms)
{
	oCSerTestNode node;
	node.m_sName = "only\rreturn";
	std::string const text = oSerTestSaveText(node);
	// A carriage return is dropped, as escaping does with it: reading the
	// value would otherwise stop there.
	EXPECT_NE(text.find("s|m_sName=onlyreturn\n"), std::string::npos);
	EXPECT_NE(text.find("i|m_nShort=0\n"), std::string::npos);
	oCSerTestNode loaded;
	ASSERT_TRUE(oSerTestLoadText(loaded, text));
	EXPECT_TRUE(loaded.m_sName == "onlyreturn");

	// Tabs, comments and braces between fields consume no read; a bool of 2 fails.
	std::string edited = text;
	size_t const at = edited.find("i|m_iValue=0\n");
	ASSERT_NE(at, std::string::npos);
	edited.insert(at, "\t\t\n// note\n{\n");
	oCSerTestNode again;
	EXPECT_TRUE(oSerTestLoadText(again, edited));
	std::string bad = text;
	// The search text is 11 characters long, so exactly the field with its value 0 is replaced and
	// the rest of the file stays valid.
	bad.replace(bad.find("b|m_bFlag=0"), 11, "b|m_bFlag=2");
	oCSerTestNode refused;
	EXPECT_FALSE(oSerTestLoadText(refused, bad));
}

// Numbers are written without the format parser: each must come out as
// "%.9g" and "%d" write it, the bytes of existing files unchanged.
TEST(SerializationText, NumbersAsThePrintfFormsWriteThem)
{
	// The values sit where the notation changes or precision runs out. 123456789.f is stored as
	// 123456792 and printed in plain digits, 1e9f needs a tenth digit and becomes 1e+09, and 1e-4f
	// lies just under 0.0001 and becomes 9.99999975e-05. -0.f has to keep its sign, and 1.4e-45f
	// is the smallest float above zero.
	float const floats[] = {0.f, -0.f, 0.1f, -2.5f, 1e-5f, 123456789.f, 1e30f, -1.17549435e-38f, 1.4e-45f, 3.40282347e38f, 16777216.f,
		1.f / 3.f, 1e9f, 1e-4f, 100000.f};
	// The smallest int is written as a subtraction because 2147483648 does not fit in an int, so
	// negating it would not give an int constant.
	int const ints[] = {0, -1, 7, 2147483647, -2147483647 - 1};
	for (float const f : floats)
		for (int const i : ints)
		{
			oCSerTestNode node;
			node.m_fValue = f;
			node.m_iValue = i;
			std::string const text = oSerTestSaveText(node);
			char expected[96];
			std::snprintf(expected, sizeof(expected), "f|m_fValue=%.9g\n", double(f));
			EXPECT_NE(text.find(expected), std::string::npos) << expected;
			// The line feed belongs to the search text: without it an expected 7 would also be
			// found at the start of 70.
			std::snprintf(expected, sizeof(expected), "i|m_iValue=%d\n", i);
			EXPECT_NE(text.find(expected), std::string::npos) << expected;
		}
}

TEST(SerializationText, BlobChunks)
{
	struct oCBlobHolder : oISerializable
	{
		uint8_t m_au[5000];
		unsigned m_uSize = 5000;
		bool Serialize(oISerializer& s) override { return s.Serialize(m_au, m_uSize, "blob"); }
	};
	oCTextSaver saver;
	oCMemoryTextStream memory;
	ASSERT_TRUE(saver.Open(memory));
	oCBlobHolder blob;
	for (unsigned i = 0; i < 5000; ++i)
		blob.m_au[i] = uint8_t(i * 7);
	// The block is written straight to the saver with no object around it, and the loader below
	// has to ask for it in the same way, by the same name and size.
	ASSERT_TRUE(static_cast<oISerializer&>(saver).Serialize(blob.m_au, 5000, "blob"));
	std::string const text(memory.GetText().GetPtr(), memory.GetText().GetLength());
	// 5000 bytes in pieces of 2048 make 2048 + 2048 + 904, hence three chunks, numbered from 0,
	// with Chunk2 as the short one.
	EXPECT_NE(text.find("blob(bin)=LEN 5000 CHUNKS 3 CHUNKSIZE 2048\n"), std::string::npos);
	EXPECT_NE(text.find("\nChunk2="), std::string::npos);

	oCTextLoader loader;
	oCMemoryTextStream in;
	in.SetText(memory.GetText());
	ASSERT_TRUE(loader.Open(in));
	uint8_t back[5000] = {};
	ASSERT_TRUE(static_cast<oISerializer&>(loader).Serialize(back, 5000, "blob"));
	EXPECT_EQ(memcmp(back, blob.m_au, 5000), 0);
}

// A reader asked for a block of another size than stored refuses it: a
// shorter block used to pass and leave the rest of the buffer unread.
TEST(SerializationReaders, RawBlocksOfAnotherSizeAreRefused)
{
	// In the letter pair form further down these bytes read badcfehg: 0x01 gives b for its low
	// nibble 1 and then a for its high nibble 0, and 0x67 gives h and then g.
	uint8_t const stored[4] = {0x01, 0x23, 0x45, 0x67};
	oCMemoryTextStream text;
	{
		oCTextSaver saver;
		ASSERT_TRUE(saver.Open(text));
		ASSERT_TRUE(static_cast<oISerializer&>(saver).Serialize(const_cast<uint8_t*>(stored), 4, "blob"));
	}
	oCMemoryBinaryStream binary;
	{
		oCBinarySaver saver;
		ASSERT_TRUE(saver.Open(binary));
		ASSERT_TRUE(static_cast<oISerializer&>(saver).Serialize(const_cast<uint8_t*>(stored), 4, "blob"));
	}
	// Before base64 chunks: two letters a byte, low nibble first, then 'z'.
	std::string const oldText = "//KORVANIS oCTextSaver\n//V1.9\n//FLAGS=0\nblob(bin)=badcfehgz\n";
	struct oSCase
	{
		unsigned m_uAsked;
		bool m_bRead;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{4, true, "the stored size"},
		{3, false, "stored block longer than the buffer"},
		{5, false, "stored block shorter: the last byte would stay unread"},
		{0, false, "an empty read of a full block"},
	};
	for (oSCase const& c : cases)
	{
		// Eight bytes leave room for the largest request of 5, and the 0xEE filling differs from
		// the stored bytes, so a byte that was not read stands out.
		uint8_t back[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
		oCTextLoader textLoader;
		oCMemoryTextStream in;
		in.SetText(text.GetText());
		ASSERT_TRUE(textLoader.Open(in));
		EXPECT_EQ(static_cast<oISerializer&>(textLoader).Serialize(back, c.m_uAsked, "blob"), c.m_bRead) << "text: " << c.m_szWhy;

		oCTextLoader oldLoader;
		oCMemoryTextStream oldIn;
		oldIn.SetText(oCTStr<char>(oldText.data(), uint32_t(oldText.size())));
		ASSERT_TRUE(oldLoader.Open(oldIn));
		EXPECT_EQ(static_cast<oISerializer&>(oldLoader).Serialize(back, c.m_uAsked, "blob"), c.m_bRead) << "letter pairs: " << c.m_szWhy;

		oCBinaryLoader binaryLoader;
		// All cases share this one stream, so it has to go back to its start each time; the text
		// loaders get a new stream per case instead.
		binary.SeekToBeginning();
		ASSERT_TRUE(binaryLoader.Open(binary));
		EXPECT_EQ(static_cast<oISerializer&>(binaryLoader).Serialize(back, c.m_uAsked, "blob"), c.m_bRead) << "binary: " << c.m_szWhy;
		if (c.m_bRead)
		{
			EXPECT_EQ(memcmp(back, stored, 4), 0);
		}
	}
}

TEST(SerializationBinary, WideStringsBeyondTheBasicPlane)
{
	oCSerTestNode node;
	// U+1F600 is above 0xFFFF: it takes a surrogate pair where wchar_t has 16 bits and a single
	// unit where it has 32. Cutting it to 16 bits would bring back U+F600.
	node.m_wsText = L"a\U0001F600b";
	std::string const bytes = oSerTestSaveBinary(node);
	oCSerTestNode loaded;
	ASSERT_TRUE(oSerTestLoadBinary(loaded, bytes));
	EXPECT_TRUE(loaded.m_wsText == L"a\U0001F600b");
	oCSerTestNode fromText;
	ASSERT_TRUE(oSerTestLoadText(fromText, oSerTestSaveText(node)));
	EXPECT_TRUE(fromText.m_wsText == L"a\U0001F600b");
}

TEST(SerializationBinary, CookedFlagAndEmptyObjectList)
{
	oCSerTestLeaf leaf;
	oCMemoryBinaryStream memory;
	oCBinarySaver saver;
	// Set before Open because the flag travels in the header: the loader knows it right after its
	// own Open, before an object has been read.
	saver.m_bCooked = true;
	ASSERT_TRUE(saver.Open(memory));
	ASSERT_TRUE(saver.ProcessObjectAndPointers(leaf, "Object"));
	oCBinaryLoader loader;
	memory.SeekToBeginning();
	ASSERT_TRUE(loader.Open(memory));
	EXPECT_TRUE(loader.m_bCooked);
	oCSerTestLeaf loaded;
	EXPECT_TRUE(loader.ProcessObjectAndPointers(loaded, "Object"));
	// Empty object-list block: begin word, count 0, end word.
	std::string const bytes(reinterpret_cast<char const*>(memory.GetContent().GetData()), memory.GetLength());
	oSSerTestBytes expected;
	expected.U32(oISerializer::ms_uBeginBlock).U32(0).U32(oISerializer::ms_uEndBlock);
	EXPECT_NE(bytes.find(expected.m_s), std::string::npos);
}

TEST(SerializationReaders, NestedTextReadKeepsTheOuterReader)
{
	oCSerTestLeaf inner;
	inner.m_iA = 77;
	std::string const innerText = oSerTestSaveText(inner);
	oCSerTestNested outer;
	outer.m_iBefore = 1;
	outer.m_iAfter = 2;
	std::string const outerText = oSerTestSaveText(outer);
	// The outer object reads this text in the middle of its own load, which is how m_iInner
	// becomes 77. m_iBefore and m_iAfter must still come from the outer text, so the inner reader
	// may not disturb the position or state of the outer one.
	oCSerTestNested::ms_sInnerText = oCTStr<char>(innerText.data(), uint32_t(innerText.size()));
	oCSerTestNested loaded;
	bool const ok = oSerTestLoadText(loaded, outerText);
	// Cleared before the result is asserted: a failed ASSERT leaves the test at once, and the
	// static text would then stay set for whatever loads this class next.
	oCSerTestNested::ms_sInnerText.Clear();
	ASSERT_TRUE(ok);
	EXPECT_EQ(loaded.m_iBefore, 1);
	EXPECT_EQ(loaded.m_iAfter, 2);
	EXPECT_EQ(loaded.m_iInner, 77);
}

TEST(SerializationReaders, NestingDeeperThanTheLoadInfoStackIsRefused)
{
	// The root is the first level and the loop adds depth - 1 more, so the chains have 20 and 40
	// levels, well to either side of the 30 that the checks compare with.
	for (int depth : {20, 40})
	{
		oCSerTestDeep root;
		oCSerTestDeep* at = &root;
		for (int i = 1; i < depth; ++i)
		{
			at->m_pInner = oNew<oCSerTestDeep>();
			at = at->m_pInner;
			at->m_iDepth = i;
		}
		oCSerTestDeep fromText, fromBinary;
		// Saving has to work at both depths, since the save helpers expect success; the limit
		// belongs to loading.
		EXPECT_EQ(oSerTestLoadText(fromText, oSerTestSaveText(root)), depth <= 30) << depth;
		EXPECT_EQ(oSerTestLoadBinary(fromBinary, oSerTestSaveBinary(root)), depth <= 30) << depth;
	}
}

TEST(SerializationReaders, ObjectClassesAreChecked)
{
	// An abstract class, a class that is not serializable, and a pointer
	// to an object of another class than the field's.
	char const* texts[] = {
		"//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oCSerTestHolder[95009](1.0)<[1941868]\n"
		"*Class1=oISerializable[1941868](1.0)\n*Objects=1\n*SingleObject0=[95005]\n",
		"//KORVANIS oCTextSaver\n//V1.9\n*Objects=1\n*SingleObject0=[17615398]\nSingleObject0=oCColor(1.0)\n{\n}\n",
		"//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n*Class0=oISerializable[1941868](1.0)\n"
		"*Class1=oCSerTestLeaf[95002](1.1)<[1941868]\n*Class2=oCSerTestTyped[95007](1.0)<[1941868]\n*Objects=1\n*SingleObject0=C1\n"
		"SingleObject0=C1\n{\ni|m_iA=1\ns|m_sB=x\n}\nObject=C2\n{\nm_pNode=&0\n}\n",
	};
	for (char const* text : texts)
	{
		oCSerTestTyped typed;
		EXPECT_FALSE(oSerTestLoadText(typed, text)) << text;
		// A refused object must not stay reachable through the field, not even when it was itself
		// read without error, as the leaf in the third text.
		EXPECT_EQ(typed.m_pNode, nullptr);
	}
	oSSerTestBytes abstractList;
	// A class entry is its name, its id, two version words and the id of its superclass. The block
	// after it lists one object by class index 0, which is the abstract class just described, so
	// the reader would have to create an instance of it.
	abstractList.U32(16).U32(0).U32(oISerializer::ms_uBeginBlock).U32(1).Str("oCSerTestAbstract").U32(95005).U32(1).U32(0).U32(1941868);
	abstractList.U32(oISerializer::ms_uEndBlock).U32(oISerializer::ms_uBeginBlock).U32(1).U32(0).U32(oISerializer::ms_uEndBlock);
	oCSerTestTyped typed;
	EXPECT_FALSE(oSerTestLoadBinary(typed, abstractList.m_s));
}

TEST(SerializationReaders, RefusedInputs)
{
	std::string const body = "*Classes=0\n*Objects=0\n";
	char const* texts[] = {
		"//KORVANIS oCTextSaver\n//V1.16\n//FLAGS=0\n",
		"//KORVANIS oCTextSaver\n//V2.0\n//FLAGS=0\n",
		"//KORVANIS oCTextSaver\n//V1\n//FLAGS=0\n",
		"//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=1\n//FLAGCooked=1\n",
		"//KORVANIS oCTextSaver\n",
		"",
	};
	for (char const* text : texts)
	{
		oCSerTestLeaf leaf;
		EXPECT_FALSE(oSerTestLoadText(leaf, std::string(text) + body)) << text;
	}
	// 513 classes, a pointer index equal to the object count.
	std::string many = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=513\n";
	for (int i = 0; i < 513; ++i)
		many += "*Class" + std::to_string(i) + "=oCGone[" + std::to_string(100 + i) + "](1.0)\n";
	oCSerTestLeaf leaf;
	EXPECT_FALSE(oSerTestLoadText(leaf, many));

	struct oSBinaryCase
	{
		char const* m_szWhat;
		std::string m_sBytes;
	};
	// The streams that load elsewhere in these tests start with 16, so 17 stands for a newer
	// writer. With 1 as the second word a string comes next: 1000 is then its byte count with no
	// bytes behind it, and 0x4000001 is one byte more than 64 MiB.
	oSBinaryCase const cases[] = {
		{"old layout", oSSerTestBytes().U32(oISerializer::ms_uBeginBlock).U32(0).m_s},
		{"version 1", oSSerTestBytes().U32(1).U32(0).m_s},
		{"version 0x10000", oSSerTestBytes().U32(0x10000).U32(0).m_s},
		{"version 17", oSSerTestBytes().U32(17).U32(0).m_s},
		{"empty", std::string()},
		{"513 classes", oSSerTestBytes().U32(16).U32(0).U32(oISerializer::ms_uBeginBlock).U32(513).m_s},
		{"string longer than the stream", oSSerTestBytes().U32(16).U32(1).U32(1000).m_s},
		{"string over the limit", oSSerTestBytes().U32(16).U32(1).U32(0x4000001).m_s},
	};
	for (oSBinaryCase const& c : cases)
	{
		oCSerTestLeaf binaryLeaf;
		EXPECT_FALSE(oSerTestLoadBinary(binaryLeaf, c.m_sBytes)) << c.m_szWhat;
	}
}

TEST(SerializationReaders, ClassCountLimitAndVectorLimit)
{
	for (unsigned classes : {512u, 513u})
	{
		// Both streams are complete and differ only in the class count and the filler entries that
		// go with it, so 513 is refused for the count and not for missing data.
		oSSerTestBytes s;
		s.U32(16).U32(0).U32(oISerializer::ms_uBeginBlock).U32(classes);
		s.Str("oISerializable").U32(1941868).U32(1).U32(0).U32(0xFFFFFFFFu);
		// The same entry as oCSerTestLeaf[95002](1.1)<[1941868] in the text format: name, id, the
		// two halves of the version, superclass id.
		s.Str("oCSerTestLeaf").U32(95002).U32(1).U32(1).U32(1941868);
		// The first two entries are real, so the filler starts at 2. Names that no object refers
		// to do not stop a load: with 512 entries the leaf still arrives.
		for (unsigned i = 2; i < classes; ++i)
			s.Str("oCGone").U32(200000 + i).U32(1).U32(0).U32(0xFFFFFFFFu);
		s.U32(oISerializer::ms_uEndBlock).U32(oISerializer::ms_uBeginBlock).U32(0).U32(oISerializer::ms_uEndBlock);
		// The main object's block: class index 1, which is the leaf, then 5 for m_iA, then its
		// string.
		s.U32(oISerializer::ms_uBeginBlock).U32(1).U32(5).Str("five").U32(oISerializer::ms_uEndBlock);
		oCSerTestLeaf leaf;
		EXPECT_EQ(oSerTestLoadBinary(leaf, s.m_s), classes == 512) << classes;
		if (classes == 512)
		{
			EXPECT_EQ(leaf.m_iA, 5);
		}
	}
	struct oCVectorHolder : oISerializable
	{
		oCTVector<int> m_vi;
		bool Serialize(oISerializer& s) override { return oSTSerialize<oCTVector<int>>::Serialize(s, m_vi, "m_vi"); }
	};
	for (unsigned count : {1000000u, 1000001u})
	{
		// A vector is stored as its 32-bit count followed by the elements. All 1000001 elements
		// are really there, so the larger one is refused for its count and not because the stream
		// ends early.
		oCMemoryBinaryStream memory;
		memory.Write(&count, 4);
		for (unsigned i = 0; i < count; ++i)
			memory.Write(&i, 4);
		memory.SeekToBeginning();
		oCBinaryLoader loader;
		// A reader used for single values: no header.
		oCVectorHolder holder;
		oCBinarySaver unused;
		oSSerTestBytes header;
		// Open reads a header before anything else, so the shortest valid one, version 16 and a
		// zero word, goes in front of the bare vector.
		header.U32(16).U32(0);
		oCMemoryBinaryStream full;
		full.Write(header.m_s.data(), header.m_s.size());
		full.Write(memory.GetContent().GetData(), memory.GetLength());
		ASSERT_TRUE(loader.Open(full));
		EXPECT_EQ(holder.Serialize(loader), count == 1000000u) << count;
		// A refused vector must stay empty and not keep a part of the elements.
		EXPECT_EQ(holder.m_vi.GetLength(), count == 1000000u ? count : 0u);
	}
}

TEST(SerializationReaders, TruncatedFilesFailAtEveryOffset)
{
	oCSerTestNode main;
	oSerTestBuildGraph(main);
	std::string const text = oSerTestSaveText(main);
	std::string const bytes = oSerTestSaveBinary(main);
	for (size_t n = 0; n < text.size(); ++n)
	{
		oCSerTestNode loaded;
		bool const ok = oSerTestLoadText(loaded, text.substr(0, n));
		// Only the last line feed may go.
		EXPECT_EQ(ok, n == text.size() - 1) << n;
		// Children listed before the cut may already have been read; a failed load must not leave
		// them attached to the main object.
		EXPECT_TRUE(ok || loaded.m_vpChildren.IsEmpty());
	}
	// From memory (sizes known) and through a plain stream (read as it comes).
	for (bool const plain : {false, true})
		for (size_t n = 0; n < bytes.size(); ++n)
		{
			oCSerTestNode loaded;
			std::string const cut = bytes.substr(0, n);
			EXPECT_FALSE(plain ? oSerTestLoadBinaryStream(loaded, cut) : oSerTestLoadBinary(loaded, cut)) << n << (plain ? " plain" : "");
			EXPECT_TRUE(loaded.m_vpChildren.IsEmpty());
			// With only the last byte missing, the stored -12 is in the stream in full, yet the
			// refused object has to show its initial 0.
			EXPECT_EQ(loaded.m_iValue, 0);
		}
}

// An object that writes no field leaves an empty block: its braces follow
// each other, alone or as a listed object, and a cut file still fails.
TEST(SerializationReaders, ObjectWithoutFields)
{
	oCSerTestEmpty empty;
	std::string const text = oSerTestSaveText(empty);
	std::string const bytes = oSerTestSaveBinary(empty);
	ASSERT_NE(text.find("{\n}\n"), std::string::npos) << text;
	oCSerTestEmpty fromText, fromBinary;
	EXPECT_TRUE(oSerTestLoadText(fromText, text)) << text;
	EXPECT_TRUE(oSerTestLoadBinary(fromBinary, bytes));
	// The post-load call does not depend on having fields: it comes exactly once here too.
	EXPECT_EQ(fromText.m_iPostLoads, 1);
	EXPECT_EQ(fromBinary.m_iPostLoads, 1);

	oCSerTestHolder holder;
	holder.m_iValue = 5;
	holder.m_pAny = oNew<oCSerTestEmpty>();
	for (bool const binary : {false, true})
	{
		SCOPED_TRACE(binary ? ".ob" : ".ot");
		oCSerTestHolder loaded;
		ASSERT_TRUE(binary ? oSerTestLoadBinary(loaded, oSerTestSaveBinary(holder)) : oSerTestLoadText(loaded, oSerTestSaveText(holder)));
		EXPECT_EQ(loaded.m_iValue, 5);
		// m_pAny is not tied to this class, so the cast proves that the reader created the object
		// from the class stored in the file.
		ASSERT_NE(dynamic_cast<oCSerTestEmpty*>(loaded.m_pAny), nullptr);
		EXPECT_EQ(static_cast<oCSerTestEmpty*>(loaded.m_pAny)->m_iPostLoads, 1);
	}

	for (size_t n = 0; n < text.size(); ++n)
	{
		oCSerTestEmpty cut;
		EXPECT_EQ(oSerTestLoadText(cut, text.substr(0, n)), n == text.size() - 1) << n;
	}
	for (size_t n = 0; n < bytes.size(); ++n)
	{
		oCSerTestEmpty cut;
		EXPECT_FALSE(oSerTestLoadBinary(cut, bytes.substr(0, n))) << n;
	}

	// The text stops right after Object=C1, index 1 being oCSerTestEmpty, so a case supplies just
	// the body and can only fail because of it.
	std::string const head = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oISerializable[1941868](1.0)\n"
							 "*Class1=oCSerTestEmpty[95012](1.0)<[1941868]\n*Objects=0\nObject=C1\n";
	struct oSCase
	{
		char const* m_szBody;
		bool m_bLoads;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{"{\n}\n", true, "typed by hand: the empty block"},
		{"{\n// a note\n\n}\n", true, "comments and blank lines inside it"},
		{"{\n", false, "the closing brace is missing"},
		{"{\n{\n}\n", false, "a second opening brace"},
		{"{\ni|m_iValue=1\n}\n", false, "a field the class does not read"},
	};
	for (oSCase const& c : cases)
	{
		oCSerTestEmpty loaded;
		EXPECT_EQ(oSerTestLoadText(loaded, head + c.m_szBody), c.m_bLoads) << c.m_szReason;
	}
}

TEST(SerializationReaders, OwningFieldsRefuseMainSecondOwnersAndCycles)
{
	std::string const head = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n*Class0=oISerializable[1941868](1.0)\n"
							 "*Class1=oCSerTestLeaf[95002](1.1)<[1941868]\n*Class2=oCSerTestHolder[95009](1.0)<[1941868]\n";
	// One listed leaf, complete and valid, which the texts below refer to as &0.
	std::string const leafList = "*Objects=1\n*SingleObject0=C1\nSingleObject0=C1\n{\ni|m_iA=1\ns|m_sB=x\n}\n";
	// In the first text the main object would own itself; in the second, &0 sits in both fields of
	// one holder; in the third, holders 0 and 1 own each other while main owns 0 as well.
	// Accepting such a graph would leave an object with two owners, or with itself among its
	// owners.
	std::string const texts[] = {
		head + "*Objects=0\nObject=C2\n{\ni|m_iValue=1\nm_pLeaf=NULL\nm_pAny=MAIN\n}\n",
		head + leafList + "Object=C2\n{\ni|m_iValue=1\nm_pLeaf=&0\nm_pAny=&0\n}\n",
		head + "*Objects=2\n*SingleObject0=C2\n*SingleObject1=C2\n"
			   "SingleObject0=C2\n{\ni|m_iValue=1\nm_pLeaf=NULL\nm_pAny=&1\n}\n"
			   "SingleObject1=C2\n{\ni|m_iValue=1\nm_pLeaf=NULL\nm_pAny=&0\n}\n"
			   "Object=C2\n{\ni|m_iValue=1\nm_pLeaf=NULL\nm_pAny=&0\n}\n",
	};
	for (std::string const& text : texts)
	{
		oCSerTestHolder holder;
		EXPECT_FALSE(oSerTestLoadText(holder, text)) << text;
		EXPECT_EQ(holder.m_pAny, nullptr);
		EXPECT_EQ(holder.m_pLeaf, nullptr);
	}
	oCSerTestHolder holder;
	// The same leaf with a single owner loads, which shows that the second text above is refused
	// for its second owner and not for a mistake in the typed list.
	EXPECT_TRUE(oSerTestLoadText(holder, head + leafList + "Object=C2\n{\ni|m_iValue=1\nm_pLeaf=&0\nm_pAny=NULL\n}\n"));
	ASSERT_NE(holder.m_pLeaf, nullptr);
}

// The same refusals in the binary format, typed by hand: the reader takes a
// pointer of the field's exact class owned by the main object's block in one
// step, every other pointer field through the general checks; both refuse
// alike, from memory and through a plain stream.
TEST(SerializationReaders, BinaryOwningFieldsRefuseMainSecondOwnersAndCycles)
{
	// Pointers are stored as 32-bit positions in the object list, with the two highest values set
	// aside for null and for the main object.
	constexpr uint32_t c_uNull = 0xFFFFFFFFu, c_uMain = 0xFFFFFFFEu;
	// Positions in the class table written below, where oISerializable takes 0.
	constexpr uint32_t c_uLeaf = 1, c_uHolder = 2;
	// The two pointer words in the order a holder's block stores them, after its value.
	struct oSHolderBlock
	{
		uint32_t m_uLeaf;
		uint32_t m_uAny;
	};
	struct oSCase
	{
		char const* m_szReason;
		// The class index of each listed object; the position in this list is the number that
		// pointers use.
		std::vector<uint32_t> m_vuList;
		// A holder's pointers for each listed holder, in list order.
		std::vector<oSHolderBlock> m_voHolders;
		oSHolderBlock m_oMain;
		bool m_bLoads;
	};
	// In the third case object 0 is the leaf and object 1 a holder that owns it. The main block
	// comes last in the stream, so when its own leaf field names 0 again, that leaf already has an
	// owner. In the last case main owns 0, which owns 1, which owns 2, which owns leaf 3: one
	// owner each, so it loads.
	oSCase const cases[] = {
		{"the main object in an owning field", {}, {}, {c_uNull, c_uMain}, false},
		{"one leaf in two owning fields of the main object", {c_uLeaf}, {}, {0, 0}, false},
		{"a leaf owned by a listed holder, then by the main object's exact-class field", {c_uLeaf, c_uHolder}, {{0, c_uNull}},
			{0, 1}, false},
		{"two holders owning each other", {c_uHolder, c_uHolder}, {{c_uNull, 1}, {c_uNull, 0}}, {c_uNull, 0}, false},
		{"three holders owning each other in a ring", {c_uHolder, c_uHolder, c_uHolder}, {{c_uNull, 1}, {c_uNull, 2}, {c_uNull, 0}},
			{c_uNull, 0}, false},
		{"a leaf owned once", {c_uLeaf}, {}, {0, c_uNull}, true},
		{"a chain of owning holders ending at a leaf", {c_uHolder, c_uHolder, c_uHolder, c_uLeaf}, {{c_uNull, 1}, {c_uNull, 2}, {3, c_uNull}},
			{c_uNull, 0}, true},
	};
	for (oSCase const& c : cases)
	{
		oSSerTestBytes b;
		b.U32(16).U32(0).Begin().U32(3);
		b.Str("oISerializable").U32(1941868).U32(1).U32(0).U32(oCMetaClassSaveInfo::c_uNoSuperClassId);
		b.Str("oCSerTestLeaf").U32(95002).U32(1).U32(1).U32(1941868);
		b.Str("oCSerTestHolder").U32(95009).U32(1).U32(0).U32(1941868).End();
		b.Begin().U32(uint32_t(c.m_vuList.size()));
		for (uint32_t const index : c.m_vuList)
			b.U32(index);
		b.End();
		// Counts holders only, because leaves have no entry in m_voHolders. In a list of a leaf
		// and then a holder, object 1 takes its pointers from entry 0.
		size_t holder = 0;
		for (uint32_t const index : c.m_vuList)
			if (index == c_uLeaf)
				b.Begin().U32(c_uLeaf).I32(1).Str("x").End();
			else
			{
				// A holder's block is its class index, the value 1, the leaf pointer and the
				// general pointer, between the begin and end words.
				b.Begin().U32(c_uHolder).I32(1).U32(c.m_voHolders[holder].m_uLeaf).U32(c.m_voHolders[holder].m_uAny).End();
				++holder;
			}
		b.Begin().U32(c_uHolder).I32(1).U32(c.m_oMain.m_uLeaf).U32(c.m_oMain.m_uAny).End();
		for (bool const plain : {false, true})
		{
			SCOPED_TRACE(std::string(c.m_szReason) + (plain ? " (plain stream)" : " (memory)"));
			oCSerTestHolder loaded;
			EXPECT_EQ(plain ? oSerTestLoadBinaryStream(loaded, b.m_s) : oSerTestLoadBinary(loaded, b.m_s), c.m_bLoads);
			// The stream carries the value 1 in every case, so 0 after a refusal means that the
			// main object was not left half filled.
			EXPECT_EQ(loaded.m_iValue, c.m_bLoads ? 1 : 0);
			if (!c.m_bLoads)
			{
				EXPECT_EQ(loaded.m_pAny, nullptr);
				EXPECT_EQ(loaded.m_pLeaf, nullptr);
			}
			else
				EXPECT_TRUE(loaded.m_pLeaf || loaded.m_pAny);
		}
	}
}

// A chain of owning fields as long as a level's deepest hierarchy could be:
// every object is checked against the owners above it, which stays linear.
TEST(SerializationReaders, LongOwnershipChainsLoad)
{
	// These objects refer to each other by position in the object list, so a chain of 1000 is not
	// stopped the way 40 nested oCSerTestDeep objects are.
	constexpr int c_iDepth = 1000;
	oCSerTestHolder main;
	oCSerTestHolder* last = &main;
	for (int i = 0; i < c_iDepth; ++i)
	{
		oCSerTestHolder* next = oNew<oCSerTestHolder>();
		// Numbered from the main object down, so the walk after loading can check the order as
		// well as the length.
		next->m_iValue = i;
		last->m_pAny = next;
		last = next;
	}
	std::string const bytes = oSerTestSaveBinary(main);
	std::string const text = oSerTestSaveText(main);
	for (int format = 0; format < 3; ++format)
	{
		// 0 is binary from memory, 1 binary through the plain stream, 2 text.
		SCOPED_TRACE(format);
		oCSerTestHolder loaded;
		ASSERT_TRUE(format == 0 ? oSerTestLoadBinary(loaded, bytes) : format == 1 ? oSerTestLoadBinaryStream(loaded, bytes)
																				  : oSerTestLoadText(loaded, text));
		int depth = 0;
		// The casts hold because the chain was built from oCSerTestHolder objects only. The main
		// object is not counted: the walk starts at the object it owns, expects the values 0 to
		// 999 and ends with depth at 1000.
		for (oISerializable const* o = loaded.m_pAny; o; o = static_cast<oCSerTestHolder const*>(o)->m_pAny)
			EXPECT_EQ(static_cast<oCSerTestHolder const*>(o)->m_iValue, depth++);
		EXPECT_EQ(depth, c_iDepth);
	}
}
