#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "SerializationBytes.h"
#include "Support/TestFiles.h"
#include "SerializationSamples.h"
#include "Files/oStream.h"
#include "Serialization/oBinarySerializer.h"
#include "Serialization/oTextSerializer.h"

// Files typed by hand from the formats' descriptions rather than produced by
// the writer: the readers must take them, and the writer must give them back
// byte for byte. The graph: a holder owning a leaf and a node; the node links
// to itself and holds every kind of value.

namespace
{
	std::string oSerHandRead(char const* name) { return oTestReadFile(std::string(TARN_TEST_DATA) + "/" + name); }

	// The binary stream of handtyped.ot, item by item. The class table and
	// the object list are in the order the writer discovers them: the
	// holder's chain, then the leaf and the node its pointers reach.
	std::string oSerHandBinary()
	{
		oSSerTestBytes b;
		b.U32(16).U32(0); // version word, no flag
		b.Begin().U32(4);
		b.Str("oCSerTestHolder").U32(95009).U32(1).U32(0).U32(1941868);
		b.Str("oISerializable").U32(1941868).U32(1).U32(0).U32(0xFFFFFFFFu);
		b.Str("oCSerTestLeaf").U32(95002).U32(1).U32(1).U32(1941868);
		b.Str("oCSerTestNode").U32(95001).U32(1).U32(2).U32(1941868);
		b.End();
		b.Begin().U32(2).U32(2).U32(3).End(); // a leaf, a node
		// Object 0, the leaf.
		b.Begin().U32(2).I32(5).Str("five").End();
		// Object 1, the node.
		b.Begin().U32(3);
		b.U32(0);                                          // no children
		b.I32(3).I32(-2).U32(4000000000u);                 // int, short widened, unsigned
		b.I64(-9000000000ll).U64(18000000000000000000ull); // 64-bit
		b.F32(0.1f).F32(0.5f).U8(1).U8(255);               // floats, bool, byte
		b.Str("Textures\\rocks.png");                      // string
		b.U32(2).U16(119).U16(233);                        // wide string in 16-bit units
		b.U32(5).U8(0).U8(50).U8(100).U8(150).U8(200);     // blob
		b.U32(2).I32(3).I32(-4);                           // vector of int
		b.Begin().U32(2).I32(99).Str("inside").End();      // embedded leaf
		b.U32(1).U32(0xFFFFFFFFu);                         // link to itself, null link
		b.U32(0).U8(0);                                    // empty variant
		b.End();
		// The main object, the holder.
		b.Begin().U32(0).I32(-7).U32(0).U32(1).End();
		return b.m_s;
	}

	void oSerHandCheck(oCSerTestHolder const& holder)
	{
		EXPECT_EQ(holder.m_iValue, -7);
		ASSERT_NE(holder.m_pLeaf, nullptr);
		EXPECT_EQ(holder.m_pLeaf->m_iA, 5);
		EXPECT_TRUE(holder.m_pLeaf->m_sB == "five");
		ASSERT_NE(holder.m_pAny, nullptr);
		ASSERT_EQ(holder.m_pAny->GetClassId(), oCSerTestNode::c_uClassId);
		oCSerTestNode const& node = *static_cast<oCSerTestNode const*>(holder.m_pAny);
		EXPECT_TRUE(node.m_vpChildren.IsEmpty());
		EXPECT_EQ(node.m_iValue, 3);
		EXPECT_EQ(node.m_nShort, -2);
		EXPECT_EQ(node.m_uValue, 4000000000u);
		EXPECT_EQ(node.m_llValue, -9000000000ll);
		EXPECT_EQ(node.m_ullValue, 18000000000000000000ull);
		EXPECT_EQ(node.m_fValue, 0.1f);
		EXPECT_TRUE(node.m_bFlag);
		EXPECT_EQ(node.m_ucByte, 255);
		EXPECT_TRUE(node.m_sName == "Textures\\rocks.png");
		EXPECT_TRUE(node.m_wsText == L"w\u00e9");
		EXPECT_EQ(node.m_auBlob[3], 150);
		ASSERT_EQ(node.m_viNumbers.GetLength(), 2u);
		EXPECT_EQ(node.m_viNumbers[1], -4);
		EXPECT_EQ(node.m_oLeaf.m_iA, 99);
		EXPECT_EQ(node.m_pLink, &node);
		EXPECT_EQ(node.m_pSelf, nullptr);
		EXPECT_TRUE(node.m_oVariant.IsEmpty());
	}
} // namespace

TEST(SerializationHandTyped, TextFileIsReadAndWrittenBack)
{
	std::string const typed = oSerHandRead("handtyped.ot");
	ASSERT_FALSE(typed.empty());
	oCSerTestHolder holder;
	ASSERT_TRUE(oISerializable::LoadContentFromFile(holder, oCTStr<char>((std::string(TARN_TEST_DATA) + "/handtyped.ot").c_str()), false));
	oSerHandCheck(holder);
	oCMemoryTextStream memory;
	ASSERT_TRUE(oISerializable::SaveContentToTextStream(holder, memory));
	EXPECT_EQ(std::string(memory.GetText().GetPtr(), memory.GetText().GetLength()), typed);
}

// Written by hand as level files are: a backslash before a letter other
// than n stays as it is (no carriage return comes of "\r"), lines end in a
// carriage return and a line feed, some are indented, comments between.
TEST(SerializationHandTyped, HandWrittenPathKeepsItsBackslash)
{
	oCSerTestHolder holder;
	ASSERT_TRUE(
		oISerializable::LoadContentFromFile(holder, oCTStr<char>((std::string(TARN_TEST_DATA) + "/handtyped_path.ot").c_str()), false));
	oSerHandCheck(holder);
	// Written back in the writer's form: the backslash doubled, no indentation.
	oCMemoryTextStream memory;
	ASSERT_TRUE(oISerializable::SaveContentToTextStream(holder, memory));
	EXPECT_EQ(std::string(memory.GetText().GetPtr(), memory.GetText().GetLength()), oSerHandRead("handtyped.ot"));
}

TEST(SerializationHandTyped, BinaryStreamIsReadAndWrittenBack)
{
	std::string const typed = oSerHandBinary();
	oCMemoryBinaryStream in;
	in.Write(typed.data(), typed.size());
	oCSerTestHolder holder;
	ASSERT_TRUE(oISerializable::LoadContentFromBinaryStream(holder, in));
	oSerHandCheck(holder);
	oCMemoryBinaryStream out;
	ASSERT_TRUE(oISerializable::SaveContentToBinaryStream(holder, out));
	EXPECT_EQ(std::string(reinterpret_cast<char const*>(out.GetContent().GetData()), out.GetLength()), typed);
}

// Texts with backslashes, line feeds and carriage returns, written and read
// back: what the escaping keeps comes back whole, and no value is cut short.
TEST(SerializationHandTyped, EscapedTextsReadBack)
{
	struct oSCase
	{
		char const* m_szText;
		char const* m_szLine; // the value as written
		char const* m_szBack; // the text read back
	};
	oSCase const cases[] = {
		{"Textures\\rocks.png", "Textures\\\\rocks.png", "Textures\\rocks.png"},
		{"two\nlines", "two\\nlines", "two\nlines"},
		{"ends in \\", "ends in \\\\", "ends in \\"},
		// A carriage return is dropped rather than end the value early.
		{"cr\r\nlf", "cr\\nlf", "cr\nlf"},
		{"only\rcr", "onlycr", "onlycr"},
		{"\\r stays", "\\\\r stays", "\\r stays"},
	};
	for (oSCase const& c : cases)
	{
		oCSerTestLeaf leaf;
		leaf.m_sB = c.m_szText;
		oCMemoryTextStream memory;
		ASSERT_TRUE(oISerializable::SaveContentToTextStream(leaf, memory));
		std::string const text(memory.GetText().GetPtr(), memory.GetText().GetLength());
		EXPECT_NE(text.find(std::string("\ns|m_sB=") + c.m_szLine + "\n"), std::string::npos) << c.m_szText;
		oCSerTestLeaf back;
		oCMemoryTextStream in;
		in.SetText(memory.GetText());
		ASSERT_TRUE(oISerializable::LoadContentFromTextStream(back, in));
		EXPECT_TRUE(back.m_sB == c.m_szBack) << c.m_szText;
	}
}
