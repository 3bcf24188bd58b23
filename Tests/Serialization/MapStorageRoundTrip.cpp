// Map storage through the real text and binary formats: as the main object,
// embedded in another object, and read back from damaged streams.

#include "Files/oStream.h"
#include "Serialization/oMapStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Holds two map storages by value, with a field after them so that a map
// that reads too much or too little shows.
class oCMapStorageTestHolder : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCMapStorageTestHolder, oISerializable, 0x7C0A0301)
public:
	bool Serialize(oISerializer& s) override
	{
		return oISerializable::Serialize(s) && s.Serialize(m_oByName, "m_oByName") && s.Serialize(m_oById, "m_oById") &&
			   s.Serialize(m_iAfter, "m_iAfter");
	}

	oCTMapStorage<oCTString<char>, float> m_oByName;
	oCTMapStorage<int, oCTString<char>> m_oById;
	int m_iAfter = 0;
};

void oCMapStorageTestHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCMapStorageTestHolder)

namespace
{
	bool MapStorageSave(oISerializable& obj, bool binary, oCTString<char>& text, oCMemoryBinaryStream& memory)
	{
		if (binary)
			return oISerializable::SaveContentToBinaryStream(obj, memory);
		oCMemoryTextStream out;
		if (!oISerializable::SaveContentToTextStream(obj, out))
			return false;
		text = out.GetText();
		return true;
	}

	bool MapStorageLoad(oISerializable& obj, bool binary, oCTStr<char> const& text, oCMemoryBinaryStream& memory)
	{
		if (binary)
		{
			memory.SeekToBeginning();
			return oISerializable::LoadContentFromBinaryStream(obj, memory);
		}
		oCMemoryTextStream in;
		in.SetText(text);
		return oISerializable::LoadContentFromTextStream(obj, in);
	}

	template <class K, class V>
	std::vector<std::pair<K, V>> MapStorageEntries(oCTMap<K, V> const& map)
	{
		std::vector<std::pair<K, V>> out;
		for (auto it = map.begin(); !it.IsEnd(); ++it)
			out.emplace_back(it->first, it->second);
		return out;
	}
} // namespace

TEST(MapStorage, MetaClass)
{
	oIMetaClass const* meta = oCTRegisterClass<oIMapStorage>::MetaClass();
	ASSERT_TRUE(oIsMetaClassReady(meta));
	EXPECT_EQ(meta->GetId(), 32651106u);
	EXPECT_STREQ(meta->GetName().GetPtr(), "oIMapStorage");
	ASSERT_NE(meta->GetSuperClass(), nullptr);
	EXPECT_STREQ(meta->GetSuperClass()->GetName().GetPtr(), "oISerializable");
	oCTMapStorage<int, int> storage;
	EXPECT_EQ(storage.GetMetaClass(), meta);
	EXPECT_EQ(storage.GetClassId(), 32651106u);
}

TEST(MapStorage, RoundTripBothFormats)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCMapStorageTestHolder in;
		// String keys keep their insertion order, int keys are kept sorted.
		in.m_oByName.AddOrSet("zeta", 1.5f);
		in.m_oByName.AddOrSet("alpha", -2.25f);
		in.m_oByName.AddOrSet("", 0.f);
		in.m_oById.AddOrSet(30, "thirty");
		in.m_oById.AddOrSet(-4, "");
		in.m_oById.AddOrSet(7, "seven words here");
		in.m_iAfter = 99;

		oCTString<char> text;
		oCMemoryBinaryStream memory;
		ASSERT_TRUE(MapStorageSave(in, binary, text, memory));

		oCMapStorageTestHolder out;
		out.m_oById.AddOrSet(1000, "stale"); // a read replaces what was there
		ASSERT_TRUE(MapStorageLoad(out, binary, text, memory));
		EXPECT_EQ(MapStorageEntries(out.m_oByName), MapStorageEntries(in.m_oByName));
		EXPECT_EQ(MapStorageEntries(out.m_oById), MapStorageEntries(in.m_oById));
		EXPECT_EQ(out.m_iAfter, 99);
	}
}

TEST(MapStorage, EmptyMapAsMainObject)
{
	for (bool binary : {false, true})
	{
		oCTMapStorage<int, int> in;
		oCTString<char> text;
		oCMemoryBinaryStream memory;
		ASSERT_TRUE(MapStorageSave(in, binary, text, memory));
		oCTMapStorage<int, int> out;
		out.AddOrSet(1, 2);
		ASSERT_TRUE(MapStorageLoad(out, binary, text, memory)) << binary;
		EXPECT_TRUE(out.IsEmpty()) << binary;
	}
}

TEST(MapStorage, TextFormatFieldNames)
{
	oCTMapStorage<int, oCTString<char>> in;
	in.AddOrSet(5, "five");
	oCTString<char> text;
	oCMemoryBinaryStream memory;
	ASSERT_TRUE(MapStorageSave(in, false, text, memory));
	EXPECT_NE(strstr(text.GetPtr(), "Key"), nullptr) << text.GetPtr();
	EXPECT_NE(strstr(text.GetPtr(), "Value"), nullptr) << text.GetPtr();
	EXPECT_NE(strstr(text.GetPtr(), "oIMapStorage"), nullptr) << text.GetPtr();
}

// A serializer over a list of integers: a writer records each value and field
// name, a reader hands the values back and fails once they run out.
class oCMapStorageScriptSerializer : public oISerializer
{
public:
	explicit oCMapStorageScriptSerializer(bool saving) : m_bSaving(saving) {}

	bool IsSaving() const override { return m_bSaving; }
	bool ProcessObjectAndPointers(oISerializable& main, char const*) override { return main.Serialize(*this); }
	bool Serialize(oISerializable*&, char const*) override { return false; }
	bool Serialize(oISerializable& obj, char const*) override { return obj.Serialize(*this); }
	bool Serialize(int& v, char const* name) override { return Next(v, name); }
	bool Serialize(unsigned int& v, char const* name) override { return Next(v, name); }
	bool Serialize(long long&, char const*) override { return false; }
	bool Serialize(unsigned long long&, char const*) override { return false; }
	bool Serialize(float&, char const*) override { return false; }
	bool Serialize(bool&, char const*) override { return false; }
	bool Serialize(unsigned char&, char const*) override { return false; }
	bool Serialize(oCTString<char>&, char const*) override { return false; }
	bool Serialize(oCTString<wchar_t>&, char const*) override { return false; }
	bool Serialize(char*, unsigned, char const*) override { return false; }
	bool Serialize(void*, unsigned, char const*) override { return false; }
	oCVersion GetFileVersion() const override { return oCVersion(); }

	template <class T>
	bool Next(T& v, char const* name)
	{
		m_vsNames.push_back(name);
		if (m_bSaving)
		{
			m_viValues.push_back(int(v));
			return true;
		}
		if (m_uNext >= m_viValues.size())
			return false;
		v = T(m_viValues[m_uNext++]);
		return true;
	}

	bool m_bSaving;
	std::vector<int> m_viValues;
	std::vector<std::string> m_vsNames;
	size_t m_uNext = 0;
};

TEST(MapStorage, StoredFormIsCountThenKeyValuePairs)
{
	oCTMapStorage<int, int> in;
	in.AddOrSet(2, 20);
	in.AddOrSet(1, 10);
	oCMapStorageScriptSerializer writer(true);
	ASSERT_TRUE(in.Serialize(writer));
	EXPECT_EQ(writer.m_viValues, (std::vector<int>{2, 1, 10, 2, 20}));
	EXPECT_EQ(writer.m_vsNames, (std::vector<std::string>{"", "Key", "Value", "Key", "Value"}));
}

// A stream that fails inside the third entry leaves the map empty rather
// than half read; a count of 0 reads nothing more.
TEST(MapStorage, FailedEntryEmptiesTheMap)
{
	struct
	{
		std::vector<int> m_viStream;
		bool m_bOk;
		size_t m_uLength;
	} const cases[] = {
		{{3, 1, 10, 2, 20, 3}, false, 0}, // third value missing
		{{3, 1, 10, 2, 20}, false, 0},    // third key missing
		{{}, false, 0},                   // no count
		{{0, 77}, true, 0},               // nothing read after a count of 0
		{{2, 5, 50, 4, 40}, true, 2},     // read order is kept, keys are not re-sorted
	};
	for (auto const& c : cases)
	{
		oCMapStorageScriptSerializer reader(false);
		reader.m_viValues = c.m_viStream;
		oCTMapStorage<int, int> out;
		out.AddOrSet(9, 90);
		EXPECT_EQ(out.Serialize(reader), c.m_bOk) << c.m_viStream.size();
		EXPECT_EQ(out.GetLength(), c.m_uLength) << c.m_viStream.size();
		if (c.m_uLength == 2)
		{
			EXPECT_EQ(MapStorageEntries(out), (std::vector<std::pair<int, int>>{{5, 50}, {4, 40}}));
		}
		if (c.m_viStream.size() == 2)
		{
			EXPECT_EQ(reader.m_uNext, 1u);
		}
	}
}

// A damaged stream makes the whole load fail in both formats.
TEST(MapStorage, TruncatedStreamsAreRefused)
{
	for (bool binary : {false, true})
	{
		oCMapStorageTestHolder in;
		in.m_oById.AddOrSet(1, "one");
		in.m_oById.AddOrSet(2, "two");
		in.m_oById.AddOrSet(3, "three");
		in.m_iAfter = 5;
		oCTString<char> text;
		oCMemoryBinaryStream full;
		ASSERT_TRUE(MapStorageSave(in, binary, text, full));
		unsigned const length = binary ? unsigned(full.GetLength()) : text.GetLength();
		for (unsigned cut = 0; cut < length; cut += 3)
		{
			oCMemoryBinaryStream part;
			oCTString<char> partText;
			if (binary)
				part.Write(full.GetContent().GetData(), cut);
			else
				partText = oCTString<char>(std::string(text.GetPtr(), cut).c_str());
			oCMapStorageTestHolder out;
			EXPECT_FALSE(MapStorageLoad(out, binary, partText, part)) << binary << " " << cut;
		}
	}
}

// A map storage answers its base's metaclass, so a failed read must not
// rebuild it in place through that metaclass (the object is larger).
TEST(MapStorage, FailedLoadAsMainObjectLeavesItIntact)
{
	for (bool binary : {false, true})
	{
		oCTMapStorage<int, int> in;
		in.AddOrSet(1, 10);
		in.AddOrSet(2, 20);
		oCTString<char> text;
		oCMemoryBinaryStream full;
		ASSERT_TRUE(MapStorageSave(in, binary, text, full));
		unsigned const length = binary ? unsigned(full.GetLength()) : text.GetLength();
		oCMemoryBinaryStream part;
		oCTString<char> partText;
		if (binary)
			part.Write(full.GetContent().GetData(), length - 1);
		else
			partText = oCTString<char>(std::string(text.GetPtr(), length / 2).c_str());
		oCTMapStorage<int, int> out;
		out.AddOrSet(7, 70);
		EXPECT_FALSE(MapStorageLoad(out, binary, partText, part)) << binary;
		out.AddOrSet(3, 30); // still a usable map
		EXPECT_TRUE(out.Find(3) != nullptr) << binary;
	}
}
