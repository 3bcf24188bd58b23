// The combiner test over stub tests of fixed answers: AND and OR with the
// first deciding sub-test, failures unseen after it, negation, one probe
// for a whole tree, adoption, short names, copies and the stored form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Calls/oCombinerGameTest.h"
#include "Engine/Calls/oGameProbe.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oRegisterMember.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// Answers m_bAnswer, or cannot answer when m_bFails; remembers being asked
	// and registered.
	class oCCombinerStubTest : public oIGameTest
	{
		// A leaf whose behaviour is set by plain fields, so that a table can lay down every
		// answer. It is a full reflected class, since the stored form and the clone need sub-tests
		// that can be written, read and made anew.
		oREFLECTED_VIRTUAL_CLASS(oCCombinerStubTest, oIGameTest, 95570)
	public:
		bool Serialize(oISerializer& s) override
		{
			// The chain stops at the first part that fails, so a cut record makes the whole call
			// return false. Base fields come first, and reading uses the same order as writing.
			return oIGameTest::Serialize(s) && s.Serialize(m_bAnswer, "m_bAnswer") && s.Serialize(m_bFails, "m_bFails") &&
				   s.Serialize(m_sName, "m_sName");
		}
		// Appends and does not assign: the combiner puts several names and its own words into one
		// text.
		void BuildShortName(oCTString<char>& text) const override { text += m_sName; }
		void OnGameRegister() override { m_bRegistered = true; }
		void OnGameUnregister() override { m_bRegistered = false; }

		bool m_bAnswer = false;
		bool m_bFails = false;
		oCTString<char> m_sName;
		// Mutable because _Call is const yet has to leave this trace.
		mutable bool m_bAsked = false;
		bool m_bRegistered = false;

	protected:
		bool _Call(bool& answer) const override
		{
			m_bAsked = true;
			// The answer is written even when the stub then reports failure, so a combiner that
			// ignored the return value would pick up a false answer.
			answer = m_bAnswer;
			return !m_bFails;
		}
	};

	enum EStub
	{
		T, // answers true
		F, // answers false
		X, // cannot answer
	};

	// Stubs live on the heap because the combiner that adopts them frees them. For X the answer
	// stays false and only the failure flag is set.
	oCCombinerStubTest* oNewStub(EStub kind, char const* name = "s")
	{
		oCCombinerStubTest* stub = oNew<oCCombinerStubTest>();
		stub->m_bAnswer = kind == T;
		stub->m_bFails = kind == X;
		stub->m_sName = oCTStr<char>(name);
		return stub;
	}

	oCCombinerStubTest& oStubAt(oCCombinerGameTest const& combiner, unsigned i)
	{
		// The cast is unchecked: the index must name a stub, not a nested combiner.
		return static_cast<oCCombinerStubTest&>(*combiner.GetSubTests()[i]);
	}

	// Takes the common base so that a probe can be named as well as a bare combiner.
	std::string oCombinerShortName(oISerializable const& object)
	{
		oCTString<char> text;
		object.BuildShortName(text);
		return oTestStr(text);
	}
} // namespace

void oCCombinerStubTest::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCCombinerStubTest)

TEST(CombinerGameTest, Registration)
{
	oExpectClassRegistration({"oCCombinerGameTest", 8217, "oIGameTest", 1, 0, false});
	EXPECT_TRUE(oCCombinerGameTest().m_bAnd) << "a new combiner is an AND";
}

TEST(CombinerGameTest, Answers)
{
	struct oSCase
	{
		bool m_bAnd, m_bNegate;
		std::vector<EStub> m_aStubs;
		bool m_bCall, m_bAnswer;
		// One entry for each stub, telling whether it may have been asked. This is what proves
		// that the combiner stops early, because the final answer would often be the same without
		// it.
		std::vector<bool> m_aAsked;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{true, false, {T, X}, false, false, {true, true}, "AND: a sub-test that cannot answer fails the whole"},
		{true, false, {F, X}, true, false, {true, false}, "AND: false decides before the failure is seen"},
		{false, false, {F, F}, true, false, {true, true}, "OR of falses"},
		{false, false, {F, T, X}, true, true, {true, true, false}, "OR: true decides"},
		{false, false, {}, true, false, {}, "OR of nothing is false"},
		{true, false, {}, true, true, {}, "AND of nothing is true"},
		{true, true, {T, T}, true, false, {true, true}, "NOT AND of trues"},
		{false, true, {F, F}, true, true, {true, true}, "NOR of falses"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		// The probe refers to this owner, so the owner is declared first and is destroyed last.
		oCGoPtrOwnerRelay owner;
		oCGameProbe probe(owner);
		oCCombinerGameTest* combiner = oNew<oCCombinerGameTest>();
		combiner->m_bAnd = c.m_bAnd;
		combiner->m_bNegate = c.m_bNegate;
		for (EStub stub : c.m_aStubs)
			combiner->TryUse(*oNewStub(stub));
		probe.SetTest(combiner);
		// Starts as the opposite of what is expected, so an answer that was never written cannot
		// pass by luck.
		bool answer = !c.m_bAnswer;
		EXPECT_EQ(probe.Call(answer), c.m_bCall);
		// When the call fails, the answer has no meaning and is not looked at.
		if (c.m_bCall)
		{
			EXPECT_EQ(answer, c.m_bAnswer);
		}
		// For an OR of F, T, X the flags must read true, true, false: the second stub settles it,
		// and the third, which would fail the whole, is never reached.
		for (unsigned i = 0; i < c.m_aAsked.size(); ++i)
			EXPECT_EQ(oStubAt(*combiner, i).m_bAsked, c.m_aAsked[i]) << i;
	}
}

// A tree shares the outermost probe; adoption into a registered tree
// registers at once; the hooks reach every leaf.
TEST(CombinerGameTest, TreesShareTheProbe)
{
	oCGoPtrOwnerRelay owner;
	oCGameProbe probe(owner);
	oCCombinerGameTest* outer = oNew<oCCombinerGameTest>();
	oCCombinerGameTest* inner = oNew<oCCombinerGameTest>();
	inner->TryUse(*oNewStub(T));
	outer->TryUse(*inner);
	// The tree is complete before the probe sees it, so setting the test has to pass the probe
	// down through both levels.
	probe.SetTest(outer);
	EXPECT_EQ(inner->GetProbe(), &probe);
	EXPECT_EQ(oStubAt(*inner, 0).GetProbe(), &probe);
	// Having a probe does not register a test; that waits for the probe's own registration.
	EXPECT_FALSE(oStubAt(*inner, 0).m_bRegistered);

	probe.OnGameRegister();
	EXPECT_TRUE(oStubAt(*inner, 0).m_bRegistered);
	// This one joins after registration, so no later hook would reach it: the adoption itself must
	// give it the probe and register it.
	oCCombinerStubTest* late = oNewStub(T);
	EXPECT_TRUE(inner->TryUse(*late));
	EXPECT_EQ(late->GetProbe(), &probe);
	EXPECT_TRUE(late->m_bRegistered) << "adopted by a registered tree";
	probe.OnGameUnregister();
	EXPECT_FALSE(late->m_bRegistered);
	EXPECT_FALSE(oStubAt(*inner, 0).m_bRegistered);

	oCCombinerStubTest plain;
	// The refusal leaves the stub with the inner combiner, which remains its sole owner.
	EXPECT_FALSE(plain.TryUse(*late)) << "only a combiner adopts";
}

TEST(CombinerGameTest, ShortNames)
{
	struct oSCase
	{
		bool m_bAnd, m_bNegate;
		std::vector<char const*> m_aNames;
		// The operator stands only between two names, so a single name comes out bare. With no
		// names the result is empty, even when negated.
		char const* m_szName;
	};
	oSCase const cases[] = {
		{true, true, {"a", "b"}, "NOT(a AND b)"},
		{false, false, {"a", "b", "c"}, "a OR b OR c"},
		{true, false, {"a"}, "a"},
		{true, true, {}, ""},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szName);
		oCCombinerGameTest combiner;
		combiner.m_bAnd = c.m_bAnd;
		combiner.m_bNegate = c.m_bNegate;
		for (char const* name : c.m_aNames)
			combiner.TryUse(*oNewStub(T, name));
		EXPECT_EQ(oCombinerShortName(combiner), c.m_szName);
	}
}

// The probe's copy clones the tree: no sub-test is shared (each copy frees
// its own), and the metaclass offers no sharing copy.
TEST(CombinerGameTest, CopiesCloneTheSubTests)
{
	oCGoPtrOwnerRelay owner;
	oCGameProbe probe(owner);
	oCCombinerGameTest* combiner = oNew<oCCombinerGameTest>();
	combiner->m_bAnd = false;
	combiner->TryUse(*oNewStub(F, "a"));
	combiner->TryUse(*oNewStub(T, "b"));
	probe.SetTest(combiner);
	oCGameProbe copy(owner);
	ASSERT_TRUE(copy.Clone(probe));
	oCCombinerGameTest const& cloned = static_cast<oCCombinerGameTest const&>(*copy.GetTest());
	ASSERT_EQ(cloned.GetSubTests().GetLength(), 2u);
	// Different addresses are the point: with a shared sub-test, both combiners would free the
	// same object.
	EXPECT_NE(cloned.GetSubTests()[0], combiner->GetSubTests()[0]);
	// The clone's parts must point at the new probe, not at the one they were copied from.
	EXPECT_EQ(cloned.GetSubTests()[1]->GetProbe(), &copy);
	EXPECT_EQ(oCombinerShortName(copy), "a OR b");
	// Raw storage of the right size and alignment for the metaclass to construct in. Since the
	// copy is refused, no object comes into being there and none is destroyed.
	alignas(oCCombinerGameTest) char memory[sizeof(oCCombinerGameTest)];
	EXPECT_FALSE(oCTRegisterClass<oCCombinerGameTest>::MetaClass()->CopyConstructObject(memory, combiner));
}

// Both formats round-trip; damaged records keep no sub-test.
TEST(CombinerGameTest, StoredForm)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCCombinerGameTest from;
		from.m_bAnd = false;
		from.m_bNegate = true;
		from.TryUse(*oNewStub(F, "a"));
		oCCombinerGameTest* inner = oNew<oCCombinerGameTest>();
		// A nested combiner with one stub is named just "b", which is why the expected name shows
		// no inner operator.
		inner->TryUse(*oNewStub(X, "b"));
		from.TryUse(*inner);
		std::string const saved = oTestSaveObject(from, binary);
		oCCombinerGameTest to;
		// A sub-test already present must go when the record is read. If loading added to the
		// list, its name would show up in the short name.
		to.TryUse(*oNewStub(T, "replaced"));
		ASSERT_TRUE(oTestLoadObject(to, saved, binary));
		EXPECT_FALSE(to.m_bAnd);
		EXPECT_EQ(oCombinerShortName(to), "NOT(a OR b)");
		// Saving again must give the same bytes, which also covers what the short name cannot
		// show, such as the failure flag of the nested stub.
		EXPECT_EQ(oTestSaveObject(to, binary), saved);

		oCCombinerGameTest cut;
		// Without its last 12 characters the record ends too early. The first sub-test may have
		// been read by then, and it must not be left behind.
		EXPECT_FALSE(oTestLoadObject(cut, saved.substr(0, saved.size() - 12), binary));
		EXPECT_TRUE(cut.GetSubTests().IsEmpty());
	}
}
