/*
 * Loads objects stored in older text and binary format versions and expects class versions that do
 * not fit the current ones to be refused. Some input is read from data files; the rest is put
 * together in memory, as text or number by number. Two helpers open such a stream, report its
 * cooked flag and load one object from it. The tests then compare field values, the class version
 * seen while loading, and defaults of fields the data lacks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SerializationBytes.h"
#include "SerializationSamples.h"
#include "Files/oStream.h"
#include "Serialization/oBinarySerializer.h"
#include "Serialization/oTextSerializer.h"

namespace
{
	// The cooked flag is read after Open has succeeded and before the object is loaded. If Open
	// fails, neither cooked nor obj is touched.
	bool oSerVersionLoadBinary(oISerializable& obj, std::string const& bytes, bool* cooked = nullptr)
	{
		oCMemoryBinaryStream memory;
		memory.Write(bytes.data(), bytes.size());
		oCBinaryLoader loader;
		if (!loader.Open(memory))
			return false;
		if (cooked)
			*cooked = loader.m_bCooked;
		return loader.ProcessObjectAndPointers(obj, "Object");
	}

	bool oSerVersionLoadText(oISerializable& obj, std::string const& text, bool* cooked = nullptr)
	{
		oCMemoryTextStream memory;
		memory.SetText(oCTStr<char>(text.data(), uint32_t(text.size())));
		oCTextLoader loader;
		if (!loader.Open(memory))
			return false;
		if (cooked)
			*cooked = loader.m_bCooked;
		return loader.ProcessObjectAndPointers(obj, "Object");
	}

	// Callers use c_str() on the returned temporary within one full expression, which keeps the
	// string alive for the whole load call.
	std::string oSerVersionData(char const* name)
	{
		return std::string(TARN_TEST_DATA) + "/" + name;
	}
} // namespace

TEST(SerializationVersions, TextOneZeroHasOnlyTheMainBlock)
{
	oCSerTestLeaf leaf;
	ASSERT_TRUE(oISerializable::LoadContentFromFile(leaf, oCTStr<char>(oSerVersionData("text_1_0.ot").c_str()), false));
	EXPECT_EQ(leaf.m_iA, 42);
	EXPECT_TRUE(leaf.m_sB == "leaf"); // added in 1.1, keeps its constructed value
	EXPECT_EQ(leaf.m_oLoadedVersion, oSClassInfo(1, 0));
}

TEST(SerializationVersions, TextOneTwoNamesClassesInTheObjectList)
{
	oCSerTestHolder holder;
	ASSERT_TRUE(oISerializable::LoadContentFromFile(holder, oCTStr<char>(oSerVersionData("text_1_2.ot").c_str()), false));
	EXPECT_EQ(holder.m_iValue, 9);
	ASSERT_NE(holder.m_pLeaf, nullptr);
	EXPECT_EQ(holder.m_pLeaf->m_iA, 5);
	EXPECT_TRUE(holder.m_pLeaf->m_sB == "five");
}

TEST(SerializationVersions, TextOneNineFlagsIdsAndRenames)
{
	oCSerTestHolder holder;
	oCTextLoader loader;
	ASSERT_TRUE(loader.Open(oSerVersionData("text_1_9.ot").c_str()));
	EXPECT_TRUE(loader.m_bCooked);
	ASSERT_TRUE(loader.ProcessObjectAndPointers(holder, "Object"));
	ASSERT_NE(holder.m_pAny, nullptr);
	// m_pAny is a plain oISerializable pointer, so the class id is checked ahead of the
	// static_cast in the next check.
	EXPECT_EQ(holder.m_pAny->GetClassId(), oCSerTestRenamed::c_uClassId);
	EXPECT_EQ(static_cast<oCSerTestRenamed*>(holder.m_pAny)->m_iValue, 8);
	ASSERT_NE(holder.m_pLeaf, nullptr);
	EXPECT_EQ(holder.m_pLeaf->m_iA, 4);
	EXPECT_EQ(holder.m_pLeaf->m_oLoadedVersion, oSClassInfo(1, 0));
}

TEST(SerializationVersions, TextOneTwelveClassTableWithARenamedClass)
{
	oCSerTestHolder holder;
	ASSERT_TRUE(oISerializable::LoadContentFromFile(holder, oCTStr<char>(oSerVersionData("text_1_12.ot").c_str()), false));
	ASSERT_NE(holder.m_pAny, nullptr);
	EXPECT_EQ(static_cast<oCSerTestRenamed*>(holder.m_pAny)->m_iValue, 3);
	ASSERT_NE(holder.m_pLeaf, nullptr);
	EXPECT_TRUE(holder.m_pLeaf->m_sB == "two");
	EXPECT_EQ(holder.m_pLeaf->m_oLoadedVersion, oSClassInfo(1, 1));
}

TEST(SerializationVersions, StoredClassVersionsAgainstTheCurrentOnes)
{
	struct oSCase
	{
		// The object's class followed by its bases, each as a name, an optional id in square
		// brackets and a version in round ones.
		char const* m_szChain;
		bool m_bAccepted;
	};
	// oIObject 1.0 reads as oIApiObject; 1.1 does not. A newer minor or
	// another major of a class is refused; an older minor is read.
	oSCase const cases[] = {
		{"oCSerTestApi(1.0) oIObject(1.0) oISerializable(1.0)", true},
		{"oCSerTestApi(1.0) oIObject(1.1) oISerializable(1.0)", false},
		{"oCSerTestApi(1.0) oIApiObject(1.0) oISerializable(1.0)", true},
		{"oCSerTestApi(1.1) oIApiObject(1.0) oISerializable(1.0)", false},
		{"oCSerTestApi(2.0) oIApiObject(1.0) oISerializable(1.0)", false},
		{"oCSerTestApi[95010](1.0) oIApiObject[126890](1.0) oISerializable[1941868](1.0)", true},
		{"oCSerTestApi[95011](1.0) oIApiObject(1.0) oISerializable(1.0)", false},
		{"oCSerTestApi(1.0 oIApiObject(1.0) oISerializable(1.0)", false},
	};
	// In the row with 95011 the name fits but the id does not, as oCSerTestApi is registered with
	// 95010. The last row lacks the bracket that closes its first version.
	for (oSCase const& c : cases)
	{
		std::string const text = std::string("//KORVANIS oCTextSaver\n//V1.9\n//FLAGS=0\n*Objects=0\nObject=") + c.m_szChain +
								 "\n{\ni|m_iValue=6\n}\n";
		oCSerTestApi api;
		bool const ok = oSerVersionLoadText(api, text);
		EXPECT_EQ(ok, c.m_bAccepted) << c.m_szChain;
		// A refused chain must leave m_iValue at its constructed 0; the stored 6 may not reach the
		// object.
		EXPECT_EQ(api.m_iValue, ok ? 6 : 0) << c.m_szChain;
	}
	// Class-table streams: minor 2 where the class is now at 1 is refused for
	// the leaf (1.1 now); 1.0 is read and reported.
	for (unsigned minor : {0u, 1u, 2u})
	{
		// Object=C0 refers to entry *Class0, which names its base by id behind the < sign. The
		// m_sB line is added from minor 1 on, matching what the leaf asks for at that version.
		std::string const text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oCSerTestLeaf[95002](1." +
								 std::to_string(minor) + ")<[1941868]\n*Class1=oISerializable[1941868](1.0)\n*Objects=0\nObject=C0\n{\ni|m_iA=3\n" +
								 (minor >= 1 ? "s|m_sB=x\n" : "") + "}\n";
		oCSerTestLeaf leaf;
		bool const ok = oSerVersionLoadText(leaf, text);
		EXPECT_EQ(ok, minor <= 1) << minor;
		if (ok)
		{
			EXPECT_EQ(leaf.m_oLoadedVersion, oSClassInfo(1, minor));
		}
	}
}

TEST(SerializationVersions, BinaryOneTwoWithoutFlagsOrClassIds)
{
	oSSerTestBytes s;
	s.U32(2);
	// Two objects follow, listed by class id and name. The second pairs the id of oCSerTestRenamed
	// with its old name.
	s.U32(2).U32(95002).Str("oCSerTestLeaf").U32(95003).Str("oCSerTestOldName");
	// A block holds the class and its base with their versions, then the fields. The leaf is
	// stored at 1.1, so m_sB follows m_iA.
	s.Begin().Str("oCSerTestLeaf").U32(1).U32(1).Str("oISerializable").U32(1).U32(0).U32(5).Str("five").End();
	s.Begin().Str("oCSerTestOldName").U32(1).U32(0).Str("oISerializable").U32(1).U32(0).U32(8).End();
	// After m_iValue come positions in the object list: 0 gives m_pLeaf the leaf, 1 gives m_pAny
	// the renamed object.
	s.Begin().Str("oCSerTestHolder").U32(1).U32(0).Str("oISerializable").U32(1).U32(0).U32(9).U32(0).U32(1).End();
	oCSerTestHolder holder;
	ASSERT_TRUE(oSerVersionLoadBinary(holder, s.m_s));
	EXPECT_EQ(holder.m_iValue, 9);
	ASSERT_NE(holder.m_pLeaf, nullptr);
	EXPECT_TRUE(holder.m_pLeaf->m_sB == "five");
	EXPECT_EQ(holder.m_pLeaf->m_oLoadedVersion, oSClassInfo(1, 1));
	ASSERT_NE(holder.m_pAny, nullptr);
	EXPECT_EQ(static_cast<oCSerTestRenamed*>(holder.m_pAny)->m_iValue, 8);
}

TEST(SerializationVersions, BinaryOneFiveAndOneNineWithClassIds)
{
	for (unsigned version : {5u, 9u})
	{
		oSSerTestBytes s;
		s.U32(version);
		// Version 9 states one flag as a name and a value; version 5 has a zero in the same place
		// and must load as not cooked.
		if (version == 9)
			s.U32(1).Str("Cooked").Str("1");
		else
			s.U32(0);
		s.U32(1).U32(95002).Str("oCSerTestLeaf");
		s.Begin().Str("oCSerTestLeaf").U32(95002).U32(1).U32(0).Str("oISerializable").U32(1941868).U32(1).U32(0).U32(4).End();
		s.Begin().Str("oCSerTestHolder").U32(95009).U32(1).U32(0).Str("oISerializable").U32(1941868).U32(1).U32(0);
		// The list has one object, at position 0 for m_pLeaf; 0xFFFFFFFF in the place of m_pAny
		// matches no entry.
		s.U32(7).U32(0).U32(0xFFFFFFFFu).End();
		oCSerTestHolder holder;
		bool cooked = false;
		ASSERT_TRUE(oSerVersionLoadBinary(holder, s.m_s, &cooked)) << version;
		EXPECT_EQ(cooked, version == 9);
		EXPECT_EQ(holder.m_iValue, 7);
		ASSERT_NE(holder.m_pLeaf, nullptr);
		EXPECT_EQ(holder.m_pLeaf->m_iA, 4);
		EXPECT_TRUE(holder.m_pLeaf->m_sB == "leaf"); // stored at 1.0
		EXPECT_EQ(holder.m_pLeaf->m_oLoadedVersion, oSClassInfo(1, 0));
	}
}

TEST(SerializationVersions, ShortValuesWidenAndComeBack)
{
	oCSerTestNode node;
	node.m_nShort = -2;
	oCMemoryBinaryStream memory;
	ASSERT_TRUE(oISerializable::SaveContentToBinaryStream(node, memory));
	std::string const bytes(reinterpret_cast<char const*>(memory.GetContent().GetData()), memory.GetLength());
	int32_t const minusTwo = -2;
	// Looks for -2 as a four-byte integer in the machine's own byte order, anywhere in the stream,
	// to show that the short was widened when written.
	EXPECT_NE(bytes.find(std::string(reinterpret_cast<char const*>(&minusTwo), 4)), std::string::npos);
	oCSerTestNode loaded;
	ASSERT_TRUE(oISerializable::LoadContentFromBinaryStream(loaded, memory));
	EXPECT_EQ(loaded.m_nShort, -2);
}
