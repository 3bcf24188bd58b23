// The game-object member reader: members found by id (methods before
// fields), reads that call a method each time or copy a field, members of
// the wrong shape or type refused, retargeting, labels, the checks with
// their exact texts and the stored form.
#include <gtest/gtest.h>

#include <string>

#include "Basis/oGameReport.h"
#include "Engine/GameObjectTestTypes.h"
#include "Engine/Pointers/oGoReader.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oRegisterMember.h"
#include "Reflection/oVariant.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	constexpr unsigned c_uGoNameId = 1273886;   // oCGameObject::Sc_GetGoName: every object has it
	constexpr unsigned c_uStockId = 95581;      // int Sc_GetStock()
	constexpr unsigned c_uStockFieldId = 95582; // int m_iStock
	constexpr unsigned c_uStockForId = 95583;   // int Sc_GetStockFor(int): takes an argument
	constexpr unsigned c_uRateId = 95584;       // float Sc_GetRate()

	// A target that counts the calls to its methods, so a test can tell a method call from a
	// copied field.
	class oCReaderTestShopGo : public oCEngineTestGo
	{
		oREFLECTED_VIRTUAL_CLASS(oCReaderTestShopGo, oCEngineTestGo, 95580)
	public:
		int Sc_GetStock()
		{
			++m_iAsked;
			return m_iStock;
		}
		// Counts as well, so a call made in spite of the argument would show in m_iAsked.
		int Sc_GetStockFor(int)
		{
			++m_iAsked;
			return m_iStock;
		}
		float Sc_GetRate()
		{
			++m_iAsked;
			return 0.5f;
		}
		int m_iStock = 0;
		int m_iAsked = 0;
	};

	// A holder of one reader, root of a stored file.
	class oCReaderTestHolder : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCReaderTestHolder, oISerializable, 95585)
	public:
		// The base part comes first, and the reader is skipped if that fails.
		bool Serialize(oISerializer& s) override { return oISerializable::Serialize(s) && m_oReader.Serialize(s, "m_oReader"); }
		oCGoReader m_oReader;
	};

	// Town holds "Shop", "Plain" (another class) and "Caller", the reader's owner.
	struct oSReaderFixture
	{
		// The scene is declared first and so destroyed last, after the reader. The raw pointers
		// below are to objects placed in its level.
		oCGameScene m_oScene;
		oCGameLevel* m_pTown;
		oCReaderTestShopGo* m_pShop;
		oCEngineTestGo* m_pCaller;
		oCGoReader m_oReader;

		// The objects are named and put into the level before the level joins the scene; the
		// reader stays unset until Set.
		oSReaderFixture()
		{
			m_pTown = &m_oScene.GrabStreamer().AddStreamedLevel("Town", oCResourceRef("Game", "Levels/Town.level.ot")).GrabLevel();
			m_pShop = oNew<oCReaderTestShopGo>();
			m_pShop->SetGoName("Shop");
			m_pTown->AddGameObject(*m_pShop);
			oCEngineTestOtherGo* plain = oNew<oCEngineTestOtherGo>();
			plain->SetGoName("Plain");
			m_pTown->AddGameObject(*plain);
			m_pCaller = oNew<oCEngineTestGo>();
			m_pCaller->SetGoName("Caller");
			m_pTown->AddGameObject(*m_pCaller);
			m_oScene.AddLevel(*m_pTown, true);
		}
		// The reader is ended while its target and its owner are still in the level; only then
		// does the level leave the scene.
		~oSReaderFixture()
		{
			m_oReader.Terminate();
			m_oScene.RemoveLevel(*m_pTown);
		}
		// Resolve comes last, when the owner, the name and the member id are all in place. The
		// owner stands in Town, so "level:Shop" finds the shop there.
		void Set(char const* target, unsigned member, oIMetaType const* expected)
		{
			m_oReader.Initialize(*m_pCaller, expected);
			m_oReader.GrabTarget().SetTargetName(oCTStr<char>(target));
			m_oReader.SetMemberId(member);
			m_oReader.Resolve();
		}
	};

	std::string oReaderLabel(oCGoReader const& reader)
	{
		oCTString<char> text;
		reader.BuildLabel(text);
		return oTestStr(text);
	}
} // namespace

// Method and field get ids of their own although both give the stock, so a test can choose between
// calling and copying.
void oCReaderTestShopGo::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_METHOD(meta, oCReaderTestShopGo, Sc_GetStock, c_uStockId);
	oREGISTER_METHOD(meta, oCReaderTestShopGo, Sc_GetStockFor, c_uStockForId, "Who");
	oREGISTER_METHOD(meta, oCReaderTestShopGo, Sc_GetRate, c_uRateId);
	oREGISTER_ATTRIBUTE(meta, oCReaderTestShopGo, m_iStock, c_uStockFieldId);
}
oREGISTER_CLASS(oCReaderTestShopGo)

void oCReaderTestHolder::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCReaderTestHolder)

TEST(GoReader, Registration)
{
	oExpectClassRegistration({"oCGoReader", 8339, nullptr, 1, 0, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCGoReader>::MetaClass()->GetLabel()), "Reader");
}

// What reads, by target, member and expected type; the shop holds 7.
TEST(GoReader, Reads)
{
	// Types are compared by address, so this one pointer serves both as the expected type and as
	// the check on the value read.
	oIMetaType const* const intType = oSTMetaTypeOf<int>::Get();
	struct oSCase
	{
		char const* m_szTarget;
		unsigned m_uMember;
		oIMetaType const* m_pExpected;
		bool m_bCanRead;
		int m_iAsked; // method calls heard over two reads
		char const* m_szReason;
	};
	// In seven of the eight rows the shop itself is found; where those fail, it is because of the
	// member's id, shape or type.
	oSCase const cases[] = {
		{"level:Shop", c_uStockId, intType, true, 2, "a method is called once per read"},
		{"level:Shop", c_uStockFieldId, intType, true, 0, "a field is copied"},
		{"level:Shop", c_uStockId, nullptr, true, 2, "no expected type: any type reads"},
		{"level:Shop", 0, intType, false, 0, "member id 0 resolves the pointer but never reads"},
		{"level:Shop", 95599, intType, false, 0, "an id of no member"},
		{"level:Shop", c_uStockForId, intType, false, 0, "a method taking an argument is never called"},
		{"level:Shop", c_uRateId, intType, false, 0, "a float is never read where an int is expected"},
		{"level:Nobody", c_uStockId, intType, false, 0, "no target"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSReaderFixture f;
		// Not the default 0, so a value that was never filled in cannot pass.
		f.m_pShop->m_iStock = 7;
		f.Set(c.m_szTarget, c.m_uMember, c.m_pExpected);
		// Resolving the target depends on its name alone: a useless member id does not prevent it.
		EXPECT_EQ(f.m_oReader.GetTarget().IsResolved(), std::string(c.m_szTarget) == "level:Shop");
		EXPECT_EQ(f.m_oReader.CanRead(), c.m_bCanRead);
		// Reading twice shows that a method's result is not kept: the count reaches 2, not 1.
		for (int i = 0; i < 2; ++i)
		{
			oCVariant value;
			ASSERT_EQ(f.m_oReader.TryRead(value), c.m_bCanRead);
			if (!c.m_bCanRead)
			{
				// A refused read leaves the variant empty.
				EXPECT_TRUE(value.IsEmpty());
				continue;
			}
			// The type must be certain before GetRef<int> treats the value as an int.
			ASSERT_EQ(value.GetType(), intType);
			EXPECT_EQ(value.GetRef<int>(), 7);
			EXPECT_TRUE(value.IsOwned()) << "a copy, not the object's own field";
		}
		// CanRead was called too, yet the count equals the reads alone, so asking whether a read
		// is possible calls no method.
		EXPECT_EQ(f.m_pShop->m_iAsked, c.m_iAsked);
	}
}

// A new target name keeps a member every game object has and drops one of
// a subclass, since the new target may be of another class.
TEST(GoReader, RetargetingKeepsOnlyGameObjectMembers)
{
	struct oSCase
	{
		unsigned m_uMember;
		bool m_bKept;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{c_uGoNameId, true, "declared by oCGameObject"},
		{c_uStockId, false, "declared by the shop's class"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSReaderFixture f;
		f.Set("level:Shop", c.m_uMember, nullptr);
		// The member must be found first, or its absence below would prove nothing.
		ASSERT_NE(f.m_oReader.GetMember(), nullptr);
		// It has no owner and only lends its name; the reader's target then resolves again at once
		// through its own owner.
		oCTGoPtr<oCGameObject> plain;
		plain.SetTargetName(oCTStrLiteral<char>("level:Plain"));
		f.m_oReader.GrabTarget() = plain;
		// Both rows now point at "Plain", which is no shop. Sc_GetGoName still applies to it, but
		// Sc_GetStock does not.
		EXPECT_EQ(f.m_oReader.GetMember() != nullptr, c.m_bKept);
		EXPECT_TRUE(f.m_oReader.GetTarget().IsResolved());
		EXPECT_EQ(f.m_oReader.CanRead(), c.m_bKept);
	}
	// Unresolving for another reason keeps it; Unresolve forgets it.
	oSReaderFixture f;
	// The scene change leaves target and member in place, so the Unresolve that follows is what
	// clears the member.
	f.Set("level:Shop", c_uStockId, nullptr);
	f.m_oReader.SceneChanged();
	EXPECT_NE(f.m_oReader.GetMember(), nullptr);
	f.m_oReader.Unresolve();
	EXPECT_EQ(f.m_oReader.GetMember(), nullptr);
}

TEST(GoReader, Labels)
{
	struct oSCase
	{
		char const* m_szTarget;
		unsigned m_uMember;
		char const* m_szLabel;
	};
	// The label is target, dot, member. The "level:" prefix and the "Sc_" of a method are left
	// out, while "scene:" stays. Without a found member the text ends at the dot, even when an id
	// is set, as for "Nobody".
	oSCase const cases[] = {
		{"level:Shop", c_uStockId, "Shop.GetStock"},
		{"level:Shop", c_uStockFieldId, "Shop.m_iStock"},
		{"scene:Shop", 0, "scene:Shop."},
		{"level:Nobody", c_uStockId, "<not found>Nobody."},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szLabel);
		oSReaderFixture f;
		f.Set(c.m_szTarget, c.m_uMember, nullptr);
		EXPECT_EQ(oReaderLabel(f.m_oReader), c.m_szLabel);
	}
}

TEST(GoReader, Checks)
{
	struct oSCase
	{
		char const* m_szTarget;
		unsigned m_uMember;
		char const* m_szEntry; // the last entry
		char const* m_szReason;
	};
	// The text is the caller's prefix, the reader's label and the finding: "Tester", "Shop." and
	// "method not set". The check accepts methods only, so the field that Reads can copy is
	// reported here.
	oSCase const cases[] = {
		{"level:Shop", 0, "Tester Shop. method not set", "no member"},
		{"level:Shop", 95599, "Tester Shop. method not found", "no member of that id"},
		{"level:Shop", c_uStockFieldId, "Tester Shop.m_iStock method not found", "a field id is reported as not found"},
		{"level:Shop", c_uStockId, "", "a method: nothing to say"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSReaderFixture f;
		f.Set(c.m_szTarget, c.m_uMember, nullptr);
		oCGameReport report;
		f.m_oReader.GameCheck(oSGameCheck::PreStart, report, f.m_pCaller, oCTStrLiteral<char>("Tester"));
		// Only the last entry is compared; an empty report becomes an empty text, so GetLast is
		// not called on an empty list.
		std::string const last = report.GetEntries().IsEmpty() ? "" : oTestStr(report.GetEntries().GetLast()->GetText());
		EXPECT_EQ(last, c.m_szEntry);
		if (!report.GetEntries().IsEmpty())
		{
			EXPECT_EQ(report.GetEntries().GetLast()->GetLevel(), oSGameReportLevel::Warn);
		}
	}
}

// Both formats round-trip with the expected type; an empty type id clears
// it; a damaged record changes nothing.
TEST(GoReader, StoredForm)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCReaderTestHolder from;
		// The reader is passed as its own owner, as nothing is looked up in this test.
		from.m_oReader.Initialize(from.m_oReader, oSTMetaTypeOf<float>::Get());
		from.m_oReader.GrabTarget().SetTargetName(oCTStrLiteral<char>("level:Shop"));
		from.m_oReader.SetMemberId(c_uRateId);
		std::string const saved = oTestSaveObject(from, binary);
		oCReaderTestHolder to;
		ASSERT_TRUE(oTestLoadObject(to, saved, binary));
		EXPECT_EQ(to.m_oReader.GetExpectedType(), oSTMetaTypeOf<float>::Get());
		EXPECT_EQ(to.m_oReader.GetMemberId(), c_uRateId);
		EXPECT_EQ(oTestStr(to.m_oReader.GetTarget().GetTargetName()), "level:Shop");
		// Saving the loaded reader again must give the same bytes, which also covers what the
		// getters above do not show.
		EXPECT_EQ(oTestSaveObject(to, binary), saved);

		// A reader that was never set is loaded over one holding a type and an id, so both must be
		// cleared rather than left as they were.
		oCReaderTestHolder untyped;
		ASSERT_TRUE(oTestLoadObject(to, oTestSaveObject(untyped, binary), binary));
		EXPECT_EQ(to.m_oReader.GetExpectedType(), nullptr);
		EXPECT_EQ(to.m_oReader.GetMemberId(), 0u);

		oCReaderTestHolder cut;
		// Cutting the last 16 bytes makes the record incomplete. The load must fail, and the new
		// reader must still have its starting id of 0.
		EXPECT_FALSE(oTestLoadObject(cut, saved.substr(0, saved.size() - 16), binary));
		EXPECT_EQ(cut.m_oReader.GetMemberId(), 0u);
	}
}
