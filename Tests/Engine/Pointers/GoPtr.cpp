#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "Engine/GameObjectTestTypes.h"
#include "Files/oStream.h"
#include "Support/TestFiles.h"

namespace
{
	// An owner that answers from a table of (context, name) and records what
	// it is asked and told.
	class oCGoPtrTestOwner : public oIGoPtrOwner
	{
	public:
		// The list is empty for any context, so nothing here is found by way of it.
		oCGameObjectBuffer const& GetSelectableGoList(oCTStr<char> const&) const override { return c_vpEmptyGameObjectBuffer; }
		// The question is recorded before the table is searched, so a failed look-up leaves a line
		// as well. The arguments come as name, context, but the key and the trace put the context
		// first: "level:Door" gives "ask level|Door".
		oCGameObject* ResolveGo(oCTStr<char> const& name, oCTStr<char> const& context) const override
		{
			m_oTrace.push_back("ask " + oTestStr(context) + "|" + oTestStr(name));
			auto it = m_oObjects.find({oTestStr(context), oTestStr(name)});
			return it == m_oObjects.end() ? nullptr : it->second;
		}
		void GetAvaliableContexts(oIGoPtrOwnerContextLister& lister) const override
		{
			for (std::string const& context : m_asContexts)
				lister.AddContext(oCTStr<char>(context.c_str()));
		}
		// The reason is traced as its number: 0 for an assignment, 1 for a scene change, 2 for
		// OwnerRegistration. Renaming, unresolving by hand and destruction report 2 as well.
		void GoPtrResolved(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const&) override { m_oTrace.push_back("resolved " + std::to_string(reason)); }
		void GoPtrUnresolving(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const&) override
		{
			m_oTrace.push_back("unresolving " + std::to_string(reason));
		}

		// Hands out the trace and leaves it empty, so a comparison covers just what happened since
		// the previous call.
		oTGoTestTrace Take() { return std::exchange(m_oTrace, {}); }

		// The objects are not owned: the tests keep them as locals that outlive the owner.
		std::map<std::pair<std::string, std::string>, oCGameObject*> m_oObjects;
		std::vector<std::string> m_asContexts;
		// Mutable because ResolveGo is const but still has to record the question.
		mutable oTGoTestTrace m_oTrace;
	};

	// A serializable holder of one pointer, for its stored form.
	class oCEngineTestPtrHolder : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCEngineTestPtrHolder, oISerializable, 95306)
	public:
		// Writes nothing but the pointer's own data, so a record's body in StoredForm is just a
		// version number and a name.
		bool Serialize(oISerializer& s) override { return m_pPtr.Serialize(s); }
		oCTGoPtr<oCGameObject> m_pPtr;
	};

	// GetContextName fills a string passed in; this turns it into a std::string that the test
	// macros can compare and print.
	std::string oContextName(oIGoPtr const& ptr)
	{
		oCTString<char> out;
		ptr.GetContextName(out);
		return oTestStr(out);
	}
} // namespace

// No member is registered, since Serialize handles the pointer directly.
void oCEngineTestPtrHolder::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCEngineTestPtrHolder)

TEST(GoPtr, TargetNameGrammar)
{
	struct oSCase
	{
		char const* m_szName;
		// Tells whether the object part is missing, not whether the whole text is: "level:" counts
		// as empty.
		bool m_bEmpty;
		char const* m_szContext;  // GetContextName
		char const* m_szNameOnly; // GetGoNameOnly
		char const* m_szAsked;    // what the owner is asked, or "" for nothing
		char const* m_szReason;
	};
	// The text is cut at its first colon. "Town:Door:2" gives context "Town" and name "Door:2",
	// while ":Door" has an empty context, which is reported as "level" but passed to the owner as
	// it is.
	oSCase const cases[] = {
		{"", true, "level", "", "", "the empty string names nothing"},
		{"level:", true, "level", "", "", "a context alone names nothing"},
		{"scene:", true, "scene", "", "", "a context alone names nothing"},
		{"Door", false, "level", "Door", "ask scene|Door", "a bare name is looked up in the scene but reports the default context"},
		{"level:Door", false, "level", "Door", "ask level|Door", "the owner's level"},
		{"scene:Door", false, "scene", "Door", "ask scene|Door", "the whole scene"},
		{"sib:Door", false, "sib", "Door", "ask sib|Door", "a sibling level"},
		{"Town:Door", false, "Town", "Door", "ask Town|Door", "another word is a streamed level's short name"},
		{"Town:Door:2", false, "Town", "Door:2", "ask Town|Door:2", "the first colon ends the context"},
		{":Door", false, "level", "Door", "ask |Door", "a leading colon asks for the empty context"},
		{"scenery:Door", false, "scenery", "Door", "ask scenery|Door", "a context is a whole word before the colon"},
		{"Level:Door", false, "Level", "Door", "ask Level|Door", "contexts are case-sensitive"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oCGoPtrTestOwner owner;
		// The Default context adds no prefix, so the name in the row is the whole input.
		oCTGoPtr<oCGameObject> ptr(owner, oSGoPtrContext::Default);
		ptr.SetTargetName(c.m_szName);
		EXPECT_EQ(ptr.IsEmpty(), c.m_bEmpty);
		EXPECT_EQ(oContextName(ptr), c.m_szContext);
		EXPECT_EQ(oTestStr(ptr.GetGoNameOnly()), c.m_szNameOnly);
		// The owner's table is empty, so the result is null in every row; what counts is the
		// question that reached the owner.
		EXPECT_EQ(ptr._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration), nullptr);
		oTGoTestTrace const asked = owner.Take();
		// An empty m_szAsked stands for an empty trace, not for a trace holding one empty line.
		EXPECT_EQ(asked, *c.m_szAsked ? oTGoTestTrace{c.m_szAsked} : oTGoTestTrace{});
	}
}

TEST(GoPtr, ContextQueries)
{
	oCGoPtrTestOwner owner;
	owner.m_asContexts = {"Town"};
	oCTGoPtr<oCGameObject> ptr(owner, oSGoPtrContext::Level);
	// A pointer built for the level context starts with the bare prefix as its name, before any
	// SetTargetName.
	EXPECT_EQ(oTestStr(ptr.GetTargetName()), "level:");
	EXPECT_TRUE(ptr.IsContextLevel());

	ptr.SetTargetName("Town:Door");
	// The whole context must match: "Tow" is a prefix of "Town" and is refused.
	EXPECT_TRUE(ptr.IsContextEqualTo("Town"));
	EXPECT_FALSE(ptr.IsContextEqualTo("Tow"));
	// Loaded means that the owner lists the context; here it offers "Town" and nothing else.
	EXPECT_TRUE(ptr.IsContextLoaded());
	ptr.SetTargetName("sib:Door");
	EXPECT_TRUE(ptr.IsContextSibling());
	// The sibling context is never offered as loaded.
	EXPECT_FALSE(ptr.IsContextLoaded());

	// Without an owner there is no list of contexts to search, so none counts as loaded. The name
	// is still kept unchanged.
	oCTGoPtr<oCGameObject> orphan;
	orphan.SetTargetName("Town:Door");
	EXPECT_FALSE(orphan.IsContextLoaded());
	EXPECT_EQ(oTestStr(orphan.GetTargetName()), "Town:Door");

	struct oSDefault
	{
		oSGoPtrContext::EType m_eContext;
		char const* m_szName;
	};
	// Default is the one context whose starting name is empty; the others start with their word
	// and a colon.
	for (oSDefault const& d : {oSDefault{oSGoPtrContext::Scene, "scene:"}, oSDefault{oSGoPtrContext::Level, "level:"},
			 oSDefault{oSGoPtrContext::Sibling, "sib:"}, oSDefault{oSGoPtrContext::Default, ""}})
		EXPECT_EQ(oTestStr(oIGoPtr::GetDefaultTargetName(d.m_eContext)), d.m_szName);
}

// Every change of resolution is told to the owner: resolutions after the
// object is stored, unresolvings before it is forgotten, with the reason.
TEST(GoPtr, OwnerNotices)
{
	// Declared outside the loop, so both objects outlive each row's owner and pointer.
	oCEngineTestGo door, gate;
	struct oSCase
	{
		char const* m_szReason;
		// A plain function pointer can only take lambdas without captures, so the owner, the
		// pointer and the second object are passed in.
		void (*m_pfRun)(oCGoPtrTestOwner& owner, oCTGoPtr<oCGameObject>& ptr, oCGameObject& gate);
		// What the action alone adds to the trace; the first look-up is taken before it runs.
		oTGoTestTrace m_oExpected;
		bool m_bResolvedAfter;
	};
	oSCase const cases[] = {
		{"registration resolves with reason 2", [](auto&, auto& ptr, auto&) {}, {}, true},
		{"renaming a resolved pointer unresolves with reason 2 and does not look again",
			[](auto&, auto& ptr, auto&) { ptr.SetTargetName("level:Gate"); }, {"unresolving 2"}, false},
		{"assigning the same name again does nothing",
			[](auto&, auto& ptr, auto&) {
				// Built without an owner, so the assignment brings in only a name. It equals the
				// current one, and the object is kept without a new look-up.
				oCTGoPtr<oCGameObject> same;
				same.SetTargetName("level:Door");
				ptr = same;
			},
			{}, true},
		{"assigning a new name while wanted resolves again at once with reason 0",
			[](auto&, auto& ptr, auto&) {
				// Unlike SetTargetName, an assignment looks again straight away. The question
				// reaches the owner of the assigned pointer, so that pointer keeps its own owner
				// although the source has none.
				oCTGoPtr<oCGameObject> other;
				other.SetTargetName("level:Gate");
				ptr = other;
			},
			{"unresolving 0", "ask level|Gate", "resolved 0"}, true},
		{"a level pointer ignores scene changes, even when its object would change",
			[](auto& owner, auto& ptr, auto& gate) {
				// The table now gives another object for the same name. A look-up would return it
				// and leave an "ask" line, so the empty trace shows that none was made.
				owner.m_oObjects[{"level", "Door"}] = &gate;
				EXPECT_FALSE(ptr.SceneChanged());
			},
			{}, true},
		{"unresolving tells reason 2 and clears the wish",
			[](auto&, auto& ptr, auto&) {
				// With the wish gone, a later scene change no longer makes the pointer look.
				ptr.Unresolve();
				EXPECT_FALSE(ptr.IsResolutionWanted());
			},
			{"unresolving 2"}, false},
		{"clearing the name keeps the wish",
			[](auto&, auto& ptr, auto&) {
				// Only the name and the held object go; the pointer still counts as wanting an
				// object.
				ptr.ClearTargetName();
				EXPECT_TRUE(ptr.IsResolutionWanted());
				EXPECT_TRUE(ptr.IsEmpty());
			},
			{"unresolving 2"}, false},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oCGoPtrTestOwner owner;
		owner.m_oObjects[{"level", "Door"}] = &door;
		owner.m_oObjects[{"level", "Gate"}] = &gate;
		// Declared after the owner and so destroyed before it: a pointer that is still resolved
		// tells its owner when it dies.
		oCTGoPtr<oCGameObject> ptr(owner, oSGoPtrContext::Level);
		ptr.SetTargetName("level:Door");
		// The actions below start from a resolved pointer, so a failure here ends the test.
		ASSERT_EQ(ptr._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration), &door);
		// The extra parentheses keep the macro from splitting the braced list at its comma.
		EXPECT_EQ(owner.Take(), (oTGoTestTrace{"ask level|Door", "resolved 2"}));
		c.m_pfRun(owner, ptr, gate);
		EXPECT_EQ(owner.Take(), c.m_oExpected);
		EXPECT_EQ(ptr.IsResolved(), c.m_bResolvedAfter);
	}
}

TEST(GoPtr, SceneChangeLooksAgainWithReasonOne)
{
	oCEngineTestGo first, second;
	oCGoPtrTestOwner owner;
	oCTGoPtr<oCGameObject> ptr(owner, oSGoPtrContext::Scene);
	ptr.SetTargetName("scene:Door");
	// Not wanted yet: nothing looks.
	EXPECT_FALSE(ptr.SceneChanged());
	// This finds nothing, but it records the wish that lets the scene changes below look again.
	EXPECT_EQ(ptr._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration), nullptr);
	owner.Take();

	owner.m_oObjects[{"scene", "Door"}] = &first;
	// SceneChanged returns whether the held object changed, here from none to the first one.
	EXPECT_TRUE(ptr.SceneChanged());
	EXPECT_EQ(owner.Take(), (oTGoTestTrace{"ask scene|Door", "resolved 1"}));
	// The same object is found again, so nothing changed; Take then drops whatever this call
	// recorded.
	EXPECT_FALSE(ptr.SceneChanged());
	owner.Take();

	owner.m_oObjects[{"scene", "Door"}] = &second;
	EXPECT_TRUE(ptr.SceneChanged());
	// The question comes first, then the old object is given up, then the new one is announced.
	// With the same object found, neither notice would follow.
	EXPECT_EQ(owner.Take(), (oTGoTestTrace{"ask scene|Door", "unresolving 1", "resolved 1"}));
	EXPECT_EQ(ptr.GetResolved(), &second);

	owner.m_oObjects.clear();
	EXPECT_TRUE(ptr.SceneChanged());
	// The name now finds nothing, so the old object is given up and no "resolved" line follows.
	EXPECT_EQ(owner.Take(), (oTGoTestTrace{"ask scene|Door", "unresolving 1"}));
	EXPECT_FALSE(ptr.IsResolved());
}

// A wanted pointer whose name names no object asks nobody when the scene
// changes; one that holds an object all the same (set by hand) lets it go.
TEST(GoPtr, SceneChangeWithoutTargetAsksNobody)
{
	oCEngineTestGo door;
	struct oSCase
	{
		char const* m_szName;
		// Whether an object is put into the pointer by hand, although its name leads to none.
		bool m_bHeld;
		bool m_bChanged;
		oTGoTestTrace m_oExpected;
	};
	oSCase const cases[] = {
		{"", false, false, {}},
		{"scene:", false, false, {}},
		{"", true, true, {"unresolving 1"}},
		{"scene:", true, true, {"unresolving 1"}},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(std::string("'") + c.m_szName + (c.m_bHeld ? "' holding an object" : "'"));
		oCGoPtrTestOwner owner;
		// An entry under the empty name would answer if the pointer did ask, so a null result
		// shows that it stops before the owner.
		owner.m_oObjects[{"scene", ""}] = &door;
		oCTGoPtr<oCGameObject> ptr(owner, oSGoPtrContext::Scene);
		ptr.SetTargetName(c.m_szName);
		EXPECT_EQ(ptr._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration), nullptr);
		if (c.m_bHeld)
			ptr._SetResolved(oSGoPtrResolvingChangeReason::OwnerRegistration, door);
		// Drops the notice of the object set by hand, leaving only what SceneChanged adds.
		owner.Take();
		EXPECT_EQ(ptr.SceneChanged(), c.m_bChanged);
		EXPECT_EQ(owner.Take(), c.m_oExpected);
		EXPECT_FALSE(ptr.IsResolved());
		// Letting the object go does not end the wish.
		EXPECT_TRUE(ptr.IsResolutionWanted());
	}
}

// A pointer never holds an object of another class, and one without an owner
// has nobody to ask: both find nothing and tell nobody.
TEST(GoPtr, NotFoundWithoutOwnerOrWithWrongClass)
{
	oCEngineTestOtherGo other;
	oCEngineTestGo right;
	oCGoPtrTestOwner owner;
	// The name exists, but its object is not of the class that the typed pointer asks for.
	owner.m_oObjects[{"level", "Door"}] = &other;
	owner.m_oObjects[{"level", "Crate"}] = &right;

	oCTGoPtr<oCEngineTestGo> typed(owner, oSGoPtrContext::Level);
	typed.SetTargetName("level:Door");
	EXPECT_EQ(typed._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration), nullptr);
	EXPECT_EQ(typed.Get(), nullptr);
	EXPECT_EQ(typed.TestResolve(), nullptr);
	// Two questions for three calls: _TryToResolve and TestResolve each ask, while Get only reads
	// what is held. The refused object brings no "resolved" line.
	EXPECT_EQ(owner.Take(), (oTGoTestTrace{"ask level|Door", "ask level|Door"}));
	typed.SetTargetName("level:Crate");
	EXPECT_EQ(typed._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration), &right);
	EXPECT_EQ(typed.Get(), &right);
	// The arrow operator gives the pointer's own class, so a member of the test class can be
	// reached without a cast.
	EXPECT_EQ(typed->m_iTail, 0);

	oCTGoPtr<oCGameObject> orphan;
	orphan.SetTargetName("level:Crate");
	EXPECT_EQ(orphan._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration), nullptr);
	EXPECT_EQ(orphan.TestResolve(), nullptr);
	// A look-up that fails for want of an owner still leaves the wish set.
	EXPECT_TRUE(orphan.IsResolutionWanted());

	// A narrowed type accepts a derived class only.
	oCTGoPtr<oCGameObject> narrowed(owner, oSGoPtrContext::Level);
	// Narrows at run time what the template argument leaves open: the pointer is declared for any
	// game object but now refuses those outside this class.
	narrowed.SpecializeTargetType(*oCTRegisterClass<oCEngineTestGo>::MetaClass());
	// Narrowing leaves no object named, so the target name is set afterwards.
	EXPECT_TRUE(narrowed.IsEmpty());
	narrowed.SetTargetName("level:Door");
	EXPECT_EQ(narrowed.TestResolve(), nullptr);
	narrowed.SetTargetName("level:Crate");
	EXPECT_EQ(narrowed.TestResolve(), &right);
}

TEST(GoPtr, DestroyedWhileResolvedTellsTheOwner)
{
	oCEngineTestGo door;
	oCGoPtrTestOwner owner;
	owner.m_oObjects[{"level", "Door"}] = &door;
	{
		// The inner block ends the pointer's life while the owner can still record it.
		oCTGoPtr<oCGameObject> ptr(owner, oSGoPtrContext::Level);
		ptr.SetTargetName("level:Door");
		ptr._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
		owner.Take();
	}
	// The destructor gives the same notice and reason as Unresolve.
	EXPECT_EQ(owner.Take(), (oTGoTestTrace{"unresolving 2"}));
}

TEST(GoPtr, RelayForwardsLookUpsOnly)
{
	oCEngineTestGo door;
	oCGoPtrTestOwner owner;
	owner.m_oObjects[{"level", "Door"}] = &door;
	owner.m_asContexts = {"Town"};
	// The pointer knows only the relay, so the real owner can be set later without touching the
	// pointer.
	oCGoPtrOwnerRelay relay;
	oCTGoPtr<oCGameObject> ptr(relay, oSGoPtrContext::Level);
	ptr.SetTargetName("level:Door");
	// No actual owner: nothing found, no context offered.
	EXPECT_EQ(ptr.TestResolve(), nullptr);
	EXPECT_TRUE(relay.GetSelectableGoList("level").IsEmpty());

	// Pointer, relay and owner are destroyed in that order, so the address kept in the relay stays
	// valid for as long as the pointer may use it.
	relay.SetActualOwner(&owner);
	EXPECT_EQ(ptr._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration), &door);
	// Renaming gives up the object, yet the trace below has neither "resolved 2" nor "unresolving
	// 2": notices stop at the relay.
	ptr.SetTargetName("Town:Door");
	EXPECT_TRUE(ptr.IsContextLoaded());
	// The actual owner was asked but not told.
	EXPECT_EQ(owner.Take(), (oTGoTestTrace{"ask level|Door"}));
}

TEST(GoPtr, StoredForm)
{
	struct oSCase
	{
		// The lines between the braces: the version as an integer, then the name as a string.
		char const* m_szBody;
		bool m_bLoads;
		char const* m_szName;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{"i|=2\ns|=level:Door\n", true, "level:Door", "version 2 keeps the name"},
		{"i|=1\ns|=-- None --\n", true, "", "version 1 wrote a placeholder for no target"},
		{"i|=1\ns|=\n", true, "", "version 1 with nothing is empty"},
		{"i|=2\ns|=-- None --\n", true, "-- None --", "only version 1 knows the placeholder"},
		{"i|=2\n", false, "", "a missing name fails the read"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		// The class name and number must match the holder's registration; the body is added after
		// the opening brace.
		std::string text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n"
						   "*Class0=oCEngineTestPtrHolder[95306](1.0)<[1941868]\n*Class1=oISerializable[1941868](1.0)\n"
						   "*Objects=0\nObject=C0\n{\n";
		text += c.m_szBody;
		text += "}\n";
		oCMemoryTextStream memory;
		memory.SetText(oCTStr<char>(text.data(), uint32_t(text.size())));
		oCEngineTestPtrHolder holder;
		// A name set beforehand shows that loading replaces it: the rows that expect an empty name
		// would otherwise still read "level:Before".
		holder.m_pPtr.SetTargetName("level:Before");
		EXPECT_EQ(oISerializable::LoadContentFromTextStream(holder, memory), c.m_bLoads);
		// The name is compared only after a successful load; nothing is claimed about it after a
		// failed one.
		if (c.m_bLoads)
		{
			EXPECT_EQ(oTestStr(holder.m_pPtr.GetTargetName()), c.m_szName);
		}
	}
}
