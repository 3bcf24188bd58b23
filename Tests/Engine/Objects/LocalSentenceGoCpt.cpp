// The localized-sentence component: its class, its stored form (the
// component's part, then the sentence), the life cycle it forwards to its
// sentence and its pre-start check.

#include "Basis/oGameReport.h"
#include "Basis/oGameReportVocabulary.h"
#include "Engine/Objects/oLocalSentenceGoCpt.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaMember.h"
#include "Serialization/oSerializer.h"

#include <gtest/gtest.h>

#include <string>
#include "Support/TestStrings.h"

TEST(LocalSentenceGoCpt, ClassStoredFormAndLifeCycle)
{
	oIMetaClass const& meta = *oCTRegisterClass<oCLocalSentenceGoCpt>::MetaClass();
	EXPECT_EQ(meta.GetId(), 196622893u);
	EXPECT_EQ(meta.GetSuperClass(), oCTRegisterClass<oCGoComponent>::MetaClass());
	EXPECT_EQ(oStr(meta.GetLabel()), "Local sentence");
	// Looked up by the id the class publishes. The attribute's name matters beyond reflection: the
	// report text checked in the next test begins with it.
	oIMetaAttribute const* attribute = meta.FindAttribute(oCLocalSentenceGoCpt::c_uSentenceAttributeId, false);
	ASSERT_NE(attribute, nullptr);
	EXPECT_EQ(oStr(attribute->GetName()), "m_oSentence");

	oCLocalSentenceGoCpt from;
	// Path and identifier are set together, and both are compared after the round trip; the
	// sentence need not be loaded for that.
	from.m_oSentence.Set(oCResourceRef("Texts", "Menus.csv"), oCTStrLiteral<char>("TITLE"));
	for (bool binary : {false, true})
	{
		// A new component for each format, so nothing read in the text pass can satisfy the binary
		// one.
		oCLocalSentenceGoCpt to;
		if (binary)
		{
			oCTVector<uint8_t> bytes;
			ASSERT_TRUE(oISerializable::CopyInstanceToMemory(from, bytes));
			ASSERT_TRUE(oISerializable::PasteInstanceFromMemory(bytes, to));
		}
		else
		{
			oCTString<char> text;
			ASSERT_TRUE(oISerializable::CopyInstanceToString(from, text));
			ASSERT_TRUE(oISerializable::PasteInstanceFromString(text, to)) << text.GetPtr();
		}
		EXPECT_EQ(oStr(to.m_oSentence.GetPath()), "Menus.csv") << binary;
		EXPECT_EQ(oStr(to.m_oSentence.GetId()), "TITLE") << binary;
	}

	// An empty sentence loads nothing; the component still registers.
	oCLocalSentenceGoCpt empty;
	empty.OnGameRegister();
	EXPECT_TRUE(empty.IsGameRegistered());
	// Registration leaves an empty sentence without a text, so a caller of Get() has to expect
	// null.
	EXPECT_EQ(empty.m_oSentence.Get(), nullptr);
	empty.OnGameUnregister();
	EXPECT_FALSE(empty.IsGameRegistered());
}

TEST(LocalSentenceGoCpt, OnlyThePreStartCheckReportsAWrongSentence)
{
	oCLocalSentenceGoCpt component;
	// Names a text file that is expected to be missing; setting it raises no complaint by itself.
	component.m_oSentence.Set(oCResourceRef("Texts", "Missing.csv"), oCTStrLiteral<char>("TITLE"));
	struct oSCase
	{
		char const* m_pWhy;
		oSGameCheck::EType m_eType;
		unsigned m_uEntries;
	};
	oSCase const cases[] = {
		{"pre-start checks the sentence", oSGameCheck::PreStart, 1},
		{"post-start does not", oSGameCheck::PostStart, 0},
		{"nor the save check", oSGameCheck::SaveGame, 0},
	};
	for (oSCase const& c : cases)
	{
		// A new report per case, since entries of an earlier check would add to the count.
		oCGameReport report;
		component.GameCheck(c.m_eType, report);
		// An ASSERT, because entry 0 is read below and must exist.
		ASSERT_EQ(report.GetEntries().GetLength(), c.m_uEntries) << c.m_pWhy;
		if (c.m_uEntries == 0)
			continue;
		oCGameReportEntry const& entry = *report.GetEntries()[0];
		EXPECT_EQ(entry.GetLevel(), oSGameReportLevel::Warn);
		EXPECT_EQ(oStr(entry.GetText()), "m_oSentence : Local text resource file 'Missing.csv' loaded as default");
		// Object and category are compared by address: the entry must refer to this very component
		// and to the shared Localization category.
		EXPECT_EQ(entry.GetObject(), &component);
		EXPECT_EQ(&entry.GetCategory(), &oGameReportCategories::Localization);
	}
	// Uses the one check type that does report, so the empty report is due to the empty sentence.
	oCLocalSentenceGoCpt empty;
	oCGameReport report;
	empty.GameCheck(oSGameCheck::PreStart, report);
	EXPECT_TRUE(report.GetEntries().IsEmpty()) << "an empty sentence passes";
}
