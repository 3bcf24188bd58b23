#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SerializationSamples.h"
#include "Files/oStream.h"
#include "Serialization/oBinarySerializer.h"
#include "Serialization/oTextSerializer.h"

// Who owns what a reader creates: the fields that receive it. An object
// held through an owning or a plain field (directly or through objects so
// held) stays, and no pointer is cleared; a read that would leave one held
// by links alone, or by no field at all, fails, names it and destroys
// everything it created.

namespace
{
	struct oSSerOwnResult
	{
		bool m_bLoaded = false;
		std::vector<std::string> m_vsReport;
	};

	std::string oSerOwnSave(oISerializable& obj, bool binary)
	{
		if (binary)
		{
			oCMemoryBinaryStream memory;
			EXPECT_TRUE(oISerializable::SaveContentToBinaryStream(obj, memory));
			return std::string(reinterpret_cast<char const*>(memory.GetContent().GetData()), memory.GetLength());
		}
		oCMemoryTextStream memory;
		EXPECT_TRUE(oISerializable::SaveContentToTextStream(obj, memory));
		return std::string(memory.GetText().GetPtr(), memory.GetText().GetLength());
	}

	template <class TLoader>
	oSSerOwnResult oSerOwnRead(TLoader& loader, oISerializable& obj)
	{
		oSSerOwnResult result;
		result.m_bLoaded = loader.ProcessObjectAndPointers(obj, "Object");
		for (oCTString<char> const& line : loader.GetLoadReport())
			result.m_vsReport.push_back(line.Sz());
		return result;
	}

	oSSerOwnResult oSerOwnLoad(oISerializable& obj, std::string const& data, bool binary)
	{
		if (binary)
		{
			oCMemoryBinaryStream memory;
			memory.Write(data.data(), data.size());
			oCBinaryLoader loader;
			EXPECT_TRUE(loader.Open(memory));
			return oSerOwnRead(loader, obj);
		}
		oCMemoryTextStream memory;
		memory.SetText(oCTStr<char>(data.data(), uint32_t(data.size())));
		oCTextLoader loader;
		EXPECT_TRUE(loader.Open(memory));
		return oSerOwnRead(loader, obj);
	}

	// The stored m_pFirst of the main object becomes null: the object it
	// named stays in the object list with no field receiving it.
	void oSerOwnDropMainFirst(std::string& data, bool binary)
	{
		if (binary)
		{
			// The main block ends with m_pFirst, m_pSecond, m_pLink and the end word.
			ASSERT_GE(data.size(), 16u);
			data.replace(data.size() - 16, 4, std::string(4, '\xFF'));
			return;
		}
		size_t const at = data.rfind("m_pFirst=");
		ASSERT_NE(at, std::string::npos);
		size_t const end = data.find('\n', at);
		data.replace(at, end - at, "m_pFirst=NULL");
	}

	oCSerTestLeaf* oSerOwnLeaf(int value)
	{
		oCSerTestLeaf* leaf = oNew<oCSerTestLeaf>();
		leaf->m_iA = value;
		return leaf;
	}

	int oSerOwnLeafValue(oISerializable const* obj)
	{
		return obj && obj->GetClassId() == oCSerTestLeaf::c_uClassId ? static_cast<oCSerTestLeaf const*>(obj)->m_iA : -1;
	}
} // namespace

TEST(SerializationOwnership, FieldsOwnWhatTheyReceive)
{
	using oTMade = std::vector<oISerializable*>;
	struct oSCase
	{
		char const* m_szWhat;
		// Builds the saved graph; what it makes that no owning field holds
		// goes into the list, destroyed after the save.
		void (*m_pBuild)(oCSerTestKinds& main, oTMade& made);
		bool m_bDropMainFirst;
		bool m_bLoads;
		// Report lines expected, each naming one object.
		std::vector<std::string> m_vsReport;
		void (*m_pCheck)(oCSerTestKinds& loaded);
	};
	// A leaf of value 11 that no owning field holds.
	static auto const outside = [](oTMade& made) {
		made.push_back(oSerOwnLeaf(11));
		return made.back();
	};
	oSCase const cases[] = {
		{"main links to an outside object through a plain pointer", [](oCSerTestKinds& m, oTMade& made) { m.m_pFirst = outside(made); },
			false, true, {},
			[](oCSerTestKinds& l) {
				// A new object, owned by the field.
				EXPECT_EQ(oSerOwnLeafValue(l.m_pFirst), 11);
			}},
		{"main links to an outside object through a link only", [](oCSerTestKinds& m, oTMade& made) { m.m_pLink = outside(made); },
			false, false, {"object 0 of class oCSerTestLeaf (95002) is held by no field that owns it"},
			[](oCSerTestKinds& l) { EXPECT_EQ(l.m_pLink, nullptr); }},
		{"one object held by two plain pointers",
			[](oCSerTestKinds& m, oTMade& made) {
				m.m_pFirst = outside(made);
				m.m_pSecond = m.m_pFirst;
			},
			false, true, {},
			[](oCSerTestKinds& l) {
				EXPECT_EQ(oSerOwnLeafValue(l.m_pFirst), 11);
				EXPECT_EQ(l.m_pSecond, l.m_pFirst);
			}},
		{"one object held by an owning and a plain pointer",
			[](oCSerTestKinds& m, oTMade&) {
				m.m_pOwned = oSerOwnLeaf(22);
				m.m_pFirst = m.m_pOwned;
			},
			false, true, {},
			[](oCSerTestKinds& l) {
				EXPECT_EQ(oSerOwnLeafValue(l.m_pOwned), 22);
				EXPECT_EQ(l.m_pFirst, l.m_pOwned);
			}},
		// Once an owning field was read, a plain pointer's object used to be
		// destroyed and its pointer cleared, with the load reporting success.
		{"an owned object next to one held by a plain pointer and a link",
			[](oCSerTestKinds& m, oTMade& made) {
				m.m_pOwned = oSerOwnLeaf(22);
				m.m_pFirst = outside(made);
				m.m_pLink = m.m_pOwned;
			},
			false, true, {},
			[](oCSerTestKinds& l) {
				EXPECT_EQ(oSerOwnLeafValue(l.m_pOwned), 22);
				EXPECT_EQ(oSerOwnLeafValue(l.m_pFirst), 11);
				EXPECT_EQ(l.m_pLink, l.m_pOwned);
			}},
		{"a plain pointer of an owned object",
			[](oCSerTestKinds& m, oTMade& made) {
				oCSerTestKinds* inner = oNew<oCSerTestKinds>();
				inner->m_pFirst = outside(made);
				m.m_pOwned = inner;
			},
			false, true, {},
			[](oCSerTestKinds& l) {
				ASSERT_NE(l.m_pOwned, nullptr);
				oCSerTestKinds* inner = static_cast<oCSerTestKinds*>(l.m_pOwned);
				EXPECT_EQ(oSerOwnLeafValue(inner->m_pFirst), 11);
				inner->ReleasePlain();
			}},
		// The blocks come in the chain's order and the main object's last:
		// the end of the chain is known held only by walking the chain.
		{"a chain of owned objects three deep",
			[](oCSerTestKinds& m, oTMade&) {
				oCSerTestKinds* a = oNew<oCSerTestKinds>();
				oCSerTestKinds* b = oNew<oCSerTestKinds>();
				b->m_pOwned = oSerOwnLeaf(33);
				a->m_pOwned = b;
				m.m_pOwned = a;
			},
			false, true, {},
			[](oCSerTestKinds& l) {
				oCSerTestKinds const* a = static_cast<oCSerTestKinds const*>(l.m_pOwned);
				ASSERT_NE(a, nullptr);
				oCSerTestKinds const* b = static_cast<oCSerTestKinds const*>(a->m_pOwned);
				ASSERT_NE(b, nullptr);
				EXPECT_EQ(oSerOwnLeafValue(b->m_pOwned), 33);
			}},
		{"an object no field receives", [](oCSerTestKinds& m, oTMade& made) { m.m_pFirst = outside(made); }, true, false,
			{"object 0 of class oCSerTestLeaf (95002) is received by no field"},
			[](oCSerTestKinds& l) { EXPECT_EQ(l.m_pFirst, nullptr); }},
		{"objects holding only each other",
			[](oCSerTestKinds& m, oTMade& made) {
				oCSerTestKinds* a = oNew<oCSerTestKinds>();
				oCSerTestKinds* b = oNew<oCSerTestKinds>();
				made.push_back(a);
				made.push_back(b);
				a->m_pFirst = b;
				b->m_pFirst = a;
				m.m_pFirst = a;
			},
			true, false,
			{"object 0 of class oCSerTestKinds (95050) is held by no field that owns it",
				"object 1 of class oCSerTestKinds (95050) is held by no field that owns it"},
			[](oCSerTestKinds& l) { EXPECT_EQ(l.m_pFirst, nullptr); }},
	};
	for (oSCase const& c : cases)
		for (bool binary : {false, true})
		{
			SCOPED_TRACE(std::string(c.m_szWhat) + (binary ? " (binary)" : " (text)"));
			std::string data;
			{
				oTMade made;
				oCSerTestKinds main;
				main.m_iValue = 5;
				c.m_pBuild(main, made);
				data = oSerOwnSave(main, binary);
				for (oISerializable* obj : made)
					oISerializable::DestroyObject(obj);
			}
			if (c.m_bDropMainFirst)
				oSerOwnDropMainFirst(data, binary);

			oCSerTestKinds loaded;
			oSSerOwnResult const result = oSerOwnLoad(loaded, data, binary);
			EXPECT_EQ(result.m_bLoaded, c.m_bLoads);
			ASSERT_EQ(result.m_vsReport.size(), c.m_vsReport.size());
			for (size_t i = 0; i < c.m_vsReport.size(); ++i)
				EXPECT_EQ(result.m_vsReport[i].rfind(c.m_vsReport[i], 0), 0u) << result.m_vsReport[i];
			// A failed read leaves the main object as constructed.
			EXPECT_EQ(loaded.m_iValue, c.m_bLoads ? 5 : 0);
			// Nothing was dropped: the loaded graph writes what was read.
			if (c.m_bLoads)
			{
				EXPECT_EQ(oSerOwnSave(loaded, binary), data);
			}
			c.m_pCheck(loaded);
			loaded.ReleasePlain();
		}
}

// Links to objects that owning fields hold, and to the main object, stay.
TEST(SerializationOwnership, LinksToOwnedObjectsStay)
{
	oCSerTestNode main;
	oCSerTestNode* child = oNew<oCSerTestNode>();
	child->m_iValue = 4;
	main.m_vpChildren.AddCopy(child);
	main.m_pLink = child;
	child->m_pSelf = &main;
	for (bool binary : {false, true})
	{
		oCSerTestNode loaded;
		oSSerOwnResult const result = oSerOwnLoad(loaded, oSerOwnSave(main, binary), binary);
		ASSERT_TRUE(result.m_bLoaded);
		EXPECT_TRUE(result.m_vsReport.empty());
		ASSERT_EQ(loaded.m_vpChildren.GetLength(), 1u);
		EXPECT_EQ(loaded.m_pLink, loaded.m_vpChildren[0]);
		EXPECT_EQ(loaded.m_vpChildren[0]->m_pSelf, &loaded);
	}
}
