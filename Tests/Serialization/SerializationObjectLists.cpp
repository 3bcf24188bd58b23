/*
 * Turns objects into text and pastes them back as new objects, which the tests then pass to
 * DestroyObject themselves. A table of texts runs through both the single and the list form of
 * PasteFromString: the two agree on malformed text, but differ on a well-formed list that does not
 * hold exactly one object. The last test formats object pointers in both character widths. The
 * tests share no state.
 */
#include <gtest/gtest.h>

#include <string>

#include "SerializationSamples.h"
#include "Serialization/oSerializer.h"
#include "Support/TestStrings.h"

// Lists of objects as text, the clipboard's form: copied as the main
// object "Object Vector", pasted into objects the caller owns; and the
// editor's text of an object pointer.

namespace
{
}

TEST(SerializationObjectLists, CopiedObjectsComeBackAsTheCallersOwn)
{
	oCSerTestNode a, b;
	a.m_iValue = 11;
	a.m_sName = "first";
	b.m_iValue = 22;
	a.m_pLink = &b; // a link inside the list
	oCTVector<oISerializable*> copied;
	copied.AddCopy(&a);
	copied.AddCopy(&b);
	oCTString<char> text;
	ASSERT_TRUE(oISerializable::CopyToString(copied, text));
	EXPECT_NE(oStr(text).find("Object Vector"), std::string::npos) << oStr(text);

	oCTVector<oISerializable*> pasted;
	pasted.AddCopy(nullptr); // what the caller holds already stays
	ASSERT_TRUE(oISerializable::PasteFromString(text, pasted)) << oStr(text);
	ASSERT_EQ(pasted.GetLength(), 3u);
	// The null added first keeps index 0, so the pasted pair sits at 1 and 2, in the order it was
	// copied.
	auto* pa = static_cast<oCSerTestNode*>(pasted[1]);
	auto* pb = static_cast<oCSerTestNode*>(pasted[2]);
	ASSERT_EQ(pa->GetClassId(), oCSerTestNode::c_uClassId);
	EXPECT_NE(pa, &a) << "new objects";
	EXPECT_EQ(pa->m_iValue, 11);
	EXPECT_EQ(oStr(pa->m_sName), "first");
	EXPECT_EQ(pb->m_iValue, 22);
	EXPECT_EQ(pa->m_pLink, pb) << "the link follows the pasted copy";
	// The vector holds bare pointers, so both objects are freed by hand. Freeing pa does not free
	// pb, which it reaches only through a link.
	oISerializable::DestroyObject(pa);
	oISerializable::DestroyObject(pb);

	// One object back through the single form.
	oCTString<char> one;
	ASSERT_TRUE(oISerializable::CopyToString(b, one));
	oISerializable* single = nullptr;
	ASSERT_TRUE(oISerializable::PasteFromString(one, single));
	ASSERT_NE(single, nullptr);
	EXPECT_EQ(static_cast<oCSerTestNode*>(single)->m_iValue, 22);
	oISerializable::DestroyObject(single);
}

TEST(SerializationObjectLists, WhatIsNotOneObjectListIsRefusedAndFreed)
{
	oCSerTestNode a, b;
	oCTVector<oISerializable*> two;
	two.AddCopy(&a);
	two.AddCopy(&b);
	oCTString<char> twoText, instanceText;
	ASSERT_TRUE(oISerializable::CopyToString(two, twoText));
	ASSERT_TRUE(oISerializable::CopyInstanceToString(a, instanceText));
	// Built in a lambda called on the spot so that the text can be const. EXPECT_TRUE is used
	// because ASSERT_TRUE returns no value and would not compile in a lambda that returns one.
	oCTString<char> const emptyList = [] {
		oCTString<char> text;
		EXPECT_TRUE(oISerializable::CopyToString(oCTVector<oISerializable*>(), text));
		return text;
	}();
	std::string const cut = oStr(twoText).substr(0, twoText.GetLength() / 2);

	struct oSCase
	{
		char const* m_pWhy;
		std::string m_sText;
		bool m_bList; // the list form succeeds
		unsigned m_uCount;
	};
	oSCase const cases[] = {
		{"two objects: the single form destroys both (AddressSanitizer sees no leak)", oStr(twoText), true, 2},
		{"an empty list: nothing to hand over", oStr(emptyList), true, 0},
		{"an object's own text is not an object list", oStr(instanceText), false, 0},
		{"a text cut in the middle", cut, false, 0},
		{"not a text of objects at all", "hello", false, 0},
		{"nothing", "", false, 0},
	};
	for (oSCase const& c : cases)
	{
		oCTString<char> const text(c.m_sText.c_str(), uint32_t(c.m_sText.size()));
		// A marker that is never dereferenced. Being non-null, it also shows up a failed paste
		// that resets the pointer to null.
		oISerializable* single = reinterpret_cast<oISerializable*>(uintptr_t(0x10));
		// The single form must fail on every row, even the two where the list form succeeds: one
		// holds two objects, the other none.
		EXPECT_FALSE(oISerializable::PasteFromString(text, single)) << c.m_pWhy;
		EXPECT_EQ(single, reinterpret_cast<oISerializable*>(uintptr_t(0x10))) << c.m_pWhy << ": left as it was";
		oCTVector<oISerializable*> list;
		EXPECT_EQ(oISerializable::PasteFromString(text, list), c.m_bList) << c.m_pWhy;
		EXPECT_EQ(list.GetLength(), c.m_uCount) << c.m_pWhy;
		for (oISerializable* obj : list)
			oISerializable::DestroyObject(obj);
	}
}

TEST(SerializationObjectLists, ThePointerTextIsNullOrTheShortName)
{
	oCSerTestLeaf leaf;
	oCTString<char> narrow;
	oCTString<wchar_t> wide;
	oCTTextTypeFormatParam<char> param;
	oCTTextTypeFormatParam<wchar_t> wideParam;
	// Three writes go into one string: "Null", a space, then the class name. A Format that
	// replaced the text would leave only the last.
	oSTStringFormat<oISerializable*, char>::Format(nullptr, narrow, param);
	narrow += oCTStrLiteral<char>(" ");
	oSTStringFormat<oISerializable*, char>::Format(&leaf, narrow, param);
	oSTStringFormat<oISerializable*, wchar_t>::Format(nullptr, wide, wideParam);
	EXPECT_EQ(oStr(narrow), "Null oCSerTestLeaf") << "appended; an unlabelled class shows its name";
	EXPECT_EQ(std::wstring(wide.GetPtr(), wide.GetLength()), L"Null");
}
