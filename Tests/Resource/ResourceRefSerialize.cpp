/*
 * Saves and reloads an object whose fields are resource references, in the text and the binary
 * format, and checks the references' printed form. The holder writes its fields in a fixed order,
 * with the array directly before the list, and the length tests depend on that: they edit the
 * saved text between the two and reload it. Objects read into are given stale references first
 * where a slot should come back empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "ResourceSamples.h"
#include "Files/oStream.h"
#include "Kernel/Strings/oFormat.h"
#include "Resource/oResourceRefSerialize.h"
#include "Support/TestSerialization.h"

// References held by objects, stored through their typed forms: alone, in
// vectors and in fixed arrays; and their text form.

namespace
{
	class CRefTestHolder : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(CRefTestHolder, oISerializable, 0x7E573201)
	public:
		// The order of the calls is the order in the stream, for saving and loading alike, and the
		// first failure stops the rest. The array must stay directly before the list, because
		// StoredArrayLengths cuts the text between them.
		bool Serialize(oISerializer& s) override
		{
			return oISerializable::Serialize(s) && oSTSerialize<oCResourceRef>::Serialize(s, m_oPlain, "m_oPlain") &&
				   oSTSerialize<oCTResourceRef<oCTestTexture>>::Serialize(s, m_oTyped, "m_oTyped") &&
				   oSTSerialize<decltype(m_aoSlots)>::Serialize(s, m_aoSlots, "m_aoSlots") &&
				   oSTSerialize<decltype(m_voList)>::Serialize(s, m_voList, "m_voList");
		}

		oCResourceRef m_oPlain;
		oCTResourceRef<oCTestTexture> m_oTyped;
		oCTResourceRef<oCTestTexture> m_aoSlots[3];
		oCTVector<oCTResourceRef<oCTestTexture>> m_voList;
	};

	// Slot 1 is left empty on purpose, so an empty reference between two filled ones is stored
	// too.
	void RefFill(CRefTestHolder& h)
	{
		h.m_oPlain.Set("Textures", "ui/icons/a.png");
		h.m_oTyped.Set("Shared", "common.png");
		h.m_aoSlots[0].Set("Textures", "ba.png");
		h.m_aoSlots[2].Set("Textures", "ui/b.png");
		h.m_voList.Add().Set("Textures", "one.png");
		h.m_voList.Add().Set("Textures", "two/three.png");
	}
} // namespace

void CRefTestHolder::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(CRefTestHolder)

TEST(ResourceRefSerialize, ReferencesRoundTripInBothFormats)
{
	CRefTestHolder written;
	RefFill(written);
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(written, binary);
		if (!binary)
		{
			// Back-slashes in the file (escaped by the text form), the
			// array's length under its own name.
			EXPECT_NE(saved.find("ui\\\\icons\\\\a.png"), std::string::npos) << saved;
			EXPECT_NE(saved.find("Array.Length=3"), std::string::npos) << saved;
			EXPECT_NE(saved.find("Vector.Length=2"), std::string::npos) << saved;
		}
		CRefTestHolder read;
		// Slot 1 is empty in the written object, so loading has to overwrite this value and not
		// skip it.
		read.m_aoSlots[1].Set("Stale", "x.png");
		ASSERT_TRUE(oTestLoadObject(read, saved, binary));
		EXPECT_TRUE(read.m_oPlain == written.m_oPlain);
		EXPECT_EQ(oTestStr(read.m_oPlain.GetPath()), "ui/icons/a.png") << "'/' in memory";
		EXPECT_TRUE(read.m_oTyped == written.m_oTyped);
		EXPECT_EQ(read.m_oTyped.GetResourceClass(), oCTRegisterClass<oCTestTexture>::MetaClass()) << "a typed reference keeps its class";
		for (unsigned i = 0; i < 3; ++i)
			EXPECT_TRUE(read.m_aoSlots[i] == written.m_aoSlots[i]) << i;
		ASSERT_EQ(read.m_voList.GetLength(), 2u);
		EXPECT_TRUE(read.m_voList[1] == written.m_voList[1]);
		// Saving the loaded object again must give identical output, which also covers what is not
		// compared above, such as the list's first entry.
		EXPECT_EQ(oTestSaveObject(read, binary), saved);
	}
}

TEST(ResourceRefSerialize, StoredArrayLengths)
{
	CRefTestHolder written;
	RefFill(written);
	std::string const saved = oTestSaveObject(written, false);
	struct oSCase
	{
		char const* m_szLength;
		bool m_bLoads;
		char const* m_szWhy;
	};
	// The three stored slots are followed by the list's length (2), so a
	// shorter array reads the first slots and a list shaped by what follows.
	oSCase const cases[] = {
		{"Array.Length=4", false, "more slots than the array holds: data would be dropped"},
		{"Array.Length=0", false, "the slots that follow no longer read as the list"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::string text = saved;
		size_t const at = text.find("Array.Length=3");
		ASSERT_NE(at, std::string::npos);
		// 14 is the length of "Array.Length=3"; only the stored count changes, and the slots after
		// it stay as saved.
		text.replace(at, 14, c.m_szLength);
		CRefTestHolder read;
		EXPECT_EQ(oTestLoadObject(read, text, false), c.m_bLoads);
	}

	// An array stored with fewer slots (all of them present) leaves the rest empty.
	CRefTestHolder shortWriter;
	shortWriter.m_aoSlots[0].Set("Textures", "first.png");
	std::string text = oTestSaveObject(shortWriter, false);
	size_t const at = text.find("Array.Length=3");
	ASSERT_NE(at, std::string::npos);
	// Drop the last two (empty) slots: four empty strings.
	size_t const slotsEnd = text.find("Vector.Length", at);
	ASSERT_NE(slotsEnd, std::string::npos);
	// Steps back over five line ends. The first is the one just before the list's length line, the
	// other four pass two slots of two strings each, so cut ends on the line end that precedes the
	// dropped lines.
	size_t cut = slotsEnd;
	for (int line = 0; line < 5; ++line)
		cut = text.rfind('\n', cut - 1);
	// Erases from after that line end up to and including the one before the list's length,
	// leaving whole lines on both sides.
	text.erase(cut + 1, text.rfind('\n', slotsEnd) - cut);
	// The position is still valid, since the erased text lies after it.
	text.replace(at, 14, "Array.Length=1");
	CRefTestHolder read;
	// The shortened array stores slot 0 alone, so this slot must be emptied by the load itself.
	read.m_aoSlots[2].Set("Stale", "x.png");
	ASSERT_TRUE(oTestLoadObject(read, text, false)) << text;
	EXPECT_EQ(oTestStr(read.m_aoSlots[0].GetPath()), "first.png");
	EXPECT_TRUE(read.m_aoSlots[2].IsEmpty());
}

TEST(ResourceRefSerialize, TextForm)
{
	// The printed form is the archive, a '/' and the path in square brackets; with both parts
	// empty the '/' remains, giving "[/]".
	oCResourceRef const ref("Textures", "ui/a.png");
	oCTString<char> text;
	oStringBlindFormat(text, "ref {0}", ref);
	EXPECT_EQ(oTestStr(text), "ref [Textures/ui/a.png]");
	oCTString<char> empty;
	oStringBlindFormat(empty, "{0}", oCResourceRef());
	EXPECT_EQ(oTestStr(empty), "[/]");
}
