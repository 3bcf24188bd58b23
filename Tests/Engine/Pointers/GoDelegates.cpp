// Delegates: stored forms of every version, labels, checks with their exact
// texts, invocation through registered methods only, sub-objects, argument
// records and the method cache.
#include <gtest/gtest.h>

#include <string>

#include "Basis/oGameReport.h"
#include "Engine/GameObjectTestTypes.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Pointers/oGoDelegate.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	constexpr unsigned c_uAddId = 95401;  // Sc_Add(int, float) of the target
	constexpr unsigned c_uHitId = 95402;  // Sc_Hit() of the target
	constexpr unsigned c_uPingId = 95403; // Sc_Ping() of the part only

	// The sub-object that the target hands out under id 2.
	class oCDelegateTestPart : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCDelegateTestPart, oISerializable, 95320)
	public:
		void Sc_Ping() { ++m_iPings; }
		int m_iPings = 0;
	};

	// Target of the delegates. Both of its methods raise the same counter, so an unchanged
	// m_iCalls proves that a refused invocation reached neither of them.
	class oCDelegateTestGo : public oCEngineTestGo
	{
		oREFLECTED_VIRTUAL_CLASS(oCDelegateTestGo, oCEngineTestGo, 95321)
	public:
		float Sc_Add(int a, float b)
		{
			++m_iCalls;
			return float(a) + b;
		}
		void Sc_Hit() { ++m_iCalls; }
		void GetSubOjectsIds(oCTVector<int>& out) const override { out.AddCopy(2); }
		// Id 2 gives the part and any other id gives null, which the tests use as the unknown
		// sub-object.
		oISerializable* GetSubOjectFromId(int id) override { return id == 2 ? &m_oPart : nullptr; }
		void GetSubObjectName(int id, oCTStr<char>& out) override
		{
			// For an unknown id the output is left as the caller passed it.
			if (id == 2)
				out = oCTStr<char>("Lamp");
		}

		oCDelegateTestPart m_oPart;
		int m_iCalls = 0;
	};

	// A serializable holder of one delegate, for its stored form.
	class oCDelegateTestHolder : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCDelegateTestHolder, oISerializable, 95322)
	public:
		bool Serialize(oISerializer& s) override
		{
			// The delegate's fields follow directly in the holder's body with no braces of their
			// own, which is why the hand-written bodies below can list them plainly.
			return oISerializable::Serialize(s) && m_oDelegate.Serialize(s);
		}
		oCGoDelegate m_oDelegate;
	};

	// A scene with the level "Town" holding "Door" (the target) and "Caller"
	// (the delegate's owner), registered.
	struct oSDelegateFixture
	{
		oCGameScene m_oScene;
		oCGameLevel* m_pTown;
		oCDelegateTestGo* m_pDoor;
		oCEngineTestGo* m_pCaller;
		oCGoDelegate m_oDelegate;

		oSDelegateFixture()
		{
			// The objects get their names and join Town before the level joins the scene. The
			// delegate is bound last, to Caller, whose level is the one that "level:" names are
			// looked up in.
			m_pTown = &m_oScene.GrabStreamer().AddStreamedLevel("Town", oCResourceRef("Game", "Levels/Town.level.ot")).GrabLevel();
			m_pDoor = oNew<oCDelegateTestGo>();
			m_pDoor->SetGoName("Door");
			m_pTown->AddGameObject(*m_pDoor);
			m_pCaller = oNew<oCEngineTestGo>();
			m_pCaller->SetGoName("Caller");
			m_pTown->AddGameObject(*m_pCaller);
			m_oScene.AddLevel(*m_pTown, true);
			m_oDelegate.Initialize(*m_pCaller);
		}
		~oSDelegateFixture()
		{
			// Terminate comes before the level is removed, because a test may end with the
			// delegate still resolved to an object in it.
			m_oDelegate.Terminate();
			m_oScene.RemoveLevel(*m_pTown);
		}
	};

	// The meta type comes from T, so the variable's declared type decides whether an argument
	// passes the type check. A temporary does not bind to T&, so arguments need named variables.
	template <class T>
	oCVariant oRef(T& value)
	{
		return oCVariant(&value, *oSTMetaTypeOf<T>::Get(), false);
	}

	std::string oLabel(oCGoDelegate const& d)
	{
		oCTString<char> text;
		d.BuildLabel(text);
		return oTestStr(text);
	}

	// Joins the entries as "Level text" with " | " between them. A report without entries gives an
	// empty string, which the cases use for a check that finds nothing.
	std::string oEntries(oCGameReport const& report)
	{
		std::string text;
		for (oCGameReportEntry const* entry : report.GetEntries())
		{
			char const* level = entry->GetLevel() == oSGameReportLevel::Error  ? "Error "
								: entry->GetLevel() == oSGameReportLevel::Warn ? "Warn "
																			   : "Info ";
			text += (text.empty() ? "" : " | ") + std::string(level) + oTestStr(entry->GetText());
		}
		return text;
	}
} // namespace

// Registered on the part's class alone, so the same id finds nothing when it is looked up on Door
// itself.
void oCDelegateTestPart::StaticConstructor(oCMetaClass& meta) { oREGISTER_METHOD(meta, oCDelegateTestPart, Sc_Ping, c_uPingId); }
oREGISTER_CLASS(oCDelegateTestPart)

void oCDelegateTestGo::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_METHOD(meta, oCDelegateTestGo, Sc_Add, c_uAddId, "A", "B");
	oREGISTER_METHOD(meta, oCDelegateTestGo, Sc_Hit, c_uHitId);
}
oREGISTER_CLASS(oCDelegateTestGo)

void oCDelegateTestHolder::StaticConstructor(oCMetaClass& meta)
{
}
oREGISTER_CLASS(oCDelegateTestHolder)

TEST(GoDelegates, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCGoDelegate", 8331, nullptr, 1, 0, false},
		{"oCGoDelegateArgument", 8129, nullptr, 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCGoDelegate>::MetaClass()->GetLabel()), "Method");

	// A target name set before Initialize survives the re-binding;
	// Terminate releases everything.
	oCEngineTestGo owner;
	// Not yet bound to an owner, so the name set next has to be kept through Initialize.
	oCGoDelegate d;
	d.GrabTarget().SetTargetName("level:Door");
	d.Initialize(owner);
	EXPECT_EQ(d.GetOwner(), &owner);
	// Ownership is a chain: the object owns the delegate, and the target pointer names the
	// delegate as its owner.
	EXPECT_EQ(d.GetTarget().GetOwner(), &d);
	EXPECT_EQ(oTestStr(d.GetTarget().GetTargetName()), "level:Door");
	// Unlike Initialize, Terminate also clears the target's name, so a delegate used again must be
	// given a new one.
	d.Terminate();
	EXPECT_EQ(d.GetOwner(), nullptr);
	EXPECT_EQ(d.GetTarget().GetOwner(), nullptr);
	EXPECT_EQ(d.GetTarget().GetTargetType(), nullptr);
	EXPECT_TRUE(d.GetTarget().GetTargetName().IsEmpty());
}

// Hand-written holders of each delegate version, then written and read back
// unchanged in both formats.
TEST(GoDelegates, StoredForms)
{
	struct oSCase
	{
		char const* m_szFileMinor;
		char const* m_szBody;
		bool m_bLoads;
		unsigned m_uMethod;
		int m_iSub;
		char const* m_szTarget;
		char const* m_szReason;
	};
	// In version 3 the order is version, method id, sub-object id, another int, target name, bool.
	// Versions 0 and 1 have a single int before the name, and it is not the sub-object id: those
	// rows store 2 there and still expect -1. The row with 77 shows which of version 3's two ints
	// is the id.
	oSCase const cases[] = {
		{"8", "u|=95401\ni|=2\ns|=level:Door\n", true, c_uAddId, -1, "level:Door",
			"format minor 8: no version word, no sub-object id, no trailing bool"},
		{"15", "u|=0\nu|=95401\ni|=2\ns|=level:Door\n", true, c_uAddId, -1, "level:Door", "version 0 written later: still no bool"},
		{"15", "u|=1\nu|=95401\ni|=2\ns|=level:Door\nb|=1\n", true, c_uAddId, -1, "level:Door",
			"version 1 adds the bool, ignored; older data keeps no sub-object"},
		{"15", "u|=3\nu|=95401\ni|=2\ni|=2\ns|=level:Door\nb|=0\n", true, c_uAddId, 2, "level:Door", "version 3 stores the sub-object id"},
		{"15", "u|=3\nu|=95401\ni|=77\ni|=2\ns|=level:Door\nb|=0\n", true, c_uAddId, 77, "level:Door",
			"an unknown sub-object id is kept and finds nothing later"},
		{"15", "u|=4\nu|=95401\ni|=2\ni|=2\ns|=level:Door\nb|=0\n", false, 0, -1, "", "a newer version is refused"},
		{"15", "u|=3\nu|=95401\ni|=2\n", false, 0, -1, "", "cut before the target"},
		{"15", "u|=3\nu|=95401\ni|=2\ni|=2\ns|=level:Door\n", false, 0, -1, "", "cut before the bool"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		std::string text = std::string("//KORVANIS oCTextSaver\n//V1.") + c.m_szFileMinor + "\n//FLAGS=0\n";
		// The two file minors also differ in the header: minor 8 spells out the classes on the
		// object's line, while 15 refers to a class table.
		if (std::string(c.m_szFileMinor) == "8")
			text += "*Objects=0\nObject=oCDelegateTestHolder[95322](1.0) oISerializable[1941868](1.0)\n{\n";
		else
			text += "*Classes=2\n*Class0=oCDelegateTestHolder[95322](1.0)<[1941868]\n*Class1=oISerializable[1941868](1.0)\n"
					"*Objects=0\nObject=C0\n{\n";
		text += c.m_szBody;
		text += "}\n";
		oCDelegateTestHolder holder;
		ASSERT_EQ(oTestLoadObject(holder, text, false), c.m_bLoads);
		// Refused rows have no loaded values to compare; their remaining columns are placeholders.
		if (!c.m_bLoads)
			continue;
		EXPECT_EQ(holder.m_oDelegate.GetMethodId(), c.m_uMethod);
		EXPECT_EQ(holder.m_oDelegate.GetSubObjectId(), c.m_iSub);
		EXPECT_EQ(oTestStr(holder.m_oDelegate.GetTarget().GetTargetName()), c.m_szTarget);
		for (bool binary : {false, true})
		{
			// The second save is compared with the first and not with the hand-written text, which
			// may be of an older version than the one being written.
			std::string const saved = oTestSaveObject(holder, binary);
			oCDelegateTestHolder back;
			ASSERT_TRUE(oTestLoadObject(back, saved, binary));
			EXPECT_EQ(back.m_oDelegate.GetMethodId(), c.m_uMethod);
			EXPECT_EQ(back.m_oDelegate.GetSubObjectId(), c.m_iSub);
			EXPECT_EQ(oTestSaveObject(back, binary), saved);
		}
	}
}

TEST(GoDelegates, InvokeThroughRegisteredMethodsOnly)
{
	oSDelegateFixture f;
	oCGoDelegate& d = f.m_oDelegate;
	d.GrabTarget().SetTargetName("level:Door");
	d.SetMethodId(c_uAddId);
	int a = 2;
	float b = 0.5f;
	// These call Sc_Add(2, 0.5f), so the result expected further down is 2.5.
	oCVariant good[] = {oRef(a), oRef(b)};
	oCVariant result;

	// Unresolved: nothing is called.
	EXPECT_FALSE(d.CanInvoke());
	EXPECT_FALSE(d.TryInvoke(oCTBuffer<oCVariant const>(good), &result));
	EXPECT_EQ(f.m_pDoor->m_iCalls, 0);
	// A refused call must leave the caller's result untouched.
	EXPECT_TRUE(result.IsEmpty());

	ASSERT_EQ(d.Resolve(), f.m_pDoor);
	EXPECT_TRUE(d.IsResolving());
	EXPECT_TRUE(d.CanInvoke());
	ASSERT_TRUE(d.TryInvoke(oCTBuffer<oCVariant const>(good), &result));
	// The type of the result is checked first, because GetRef below reads it as a float.
	ASSERT_NE(result.GetPtrAs<float>(oSTMetaTypeOf<float>::Get()), nullptr);
	EXPECT_EQ(result.GetRef<float>(), 2.5f);

	// The same checks as reflection's Invoke, before anything is called.
	float wrongA = 1.f;
	// The float 1.0 would fit an int exactly, but the types must match as declared and nothing is
	// converted.
	oCVariant swapped[] = {oRef(wrongA), oRef(b)};
	oCVariant one[] = {oRef(a)};
	struct oSCase
	{
		oCTBuffer<oCVariant const> m_oArgs;
		char const* m_szReason;
	};
	oSCase const refused[] = {
		{oCTBuffer<oCVariant const>(), "no argument for a method of two"},
		{oCTBuffer<oCVariant const>(one), "one argument too few"},
		{oCTBuffer<oCVariant const>(swapped), "a float where an int is taken"},
	};
	for (oSCase const& c : refused)
	{
		SCOPED_TRACE(c.m_szReason);
		EXPECT_FALSE(d.CanInvoke(c.m_oArgs));
		EXPECT_FALSE(d.TryInvoke(c.m_oArgs, nullptr));
	}
	// Still 1 from the one good call: a refusal has to come before the method runs, not after.
	EXPECT_EQ(f.m_pDoor->m_iCalls, 1);

	// Ids that name no method registered on the target's class.
	struct oSIdCase
	{
		unsigned m_uId;
		char const* m_szReason;
	};
	oSIdCase const unknown[] = {
		{0, "no method set"},
		{c_uPingId, "a method of another class (the part's)"},
		{oCGameObject::c_uClassId, "a class id, not a method id"},
	};
	for (oSIdCase const& c : unknown)
	{
		SCOPED_TRACE(c.m_szReason);
		// The delegate is still resolved and has just called Sc_Add, so a method remembered from
		// the previous id would show up here as a call that succeeds.
		d.SetMethodId(c.m_uId);
		EXPECT_EQ(d.GetMethod(), nullptr);
		EXPECT_FALSE(d.CanInvoke());
		EXPECT_FALSE(d.TryInvoke(oCTBuffer<oCVariant const>(), nullptr));
	}
	EXPECT_EQ(f.m_pDoor->m_iCalls, 1);

	d.Unresolve();
	EXPECT_FALSE(d.IsResolving());
	// Sc_Hit exists on Door and takes no arguments, so the refusal can only come from the lost
	// resolution.
	d.SetMethodId(c_uHitId);
	EXPECT_FALSE(d.TryInvoke(oCTBuffer<oCVariant const>(), nullptr)) << "unresolved again";
	EXPECT_EQ(f.m_pDoor->m_iCalls, 1);
}

TEST(GoDelegates, SubObjects)
{
	oSDelegateFixture f;
	oCGoDelegate& d = f.m_oDelegate;
	d.GrabTarget().SetTargetName("level:Door");
	d.SetMethodId(c_uPingId);
	d.SetSubObjectId(2);
	EXPECT_EQ(d.GetMethod(), nullptr) << "a sub-object is asked of the resolved target only";
	// Without a resolved target neither the sub-object's name nor the method can be asked for, so
	// the label falls back to the id and leaves the method out.
	EXPECT_EQ(oLabel(d), "Door.Sub Object (2)");
	d.GrabTarget().SetTargetName("scene:Gone");
	// A target that is not found keeps its full name with the context prefix, whereas one that is
	// found shows as plain "Door".
	EXPECT_EQ(oLabel(d), "<not found>scene:Gone.Sub Object (2)");
	d.GrabTarget().SetTargetName("level:Door");

	d.Resolve();
	// Once resolved, the target supplies the name Lamp, and the method appears without its Sc_
	// prefix.
	EXPECT_EQ(oLabel(d), "Door.Lamp.Ping");
	ASSERT_TRUE(d.TryInvoke(oCTBuffer<oCVariant const>(), nullptr));
	// The two counters show which object was called: the part's moved, Door's did not.
	EXPECT_EQ(f.m_pDoor->m_oPart.m_iPings, 1);
	EXPECT_EQ(f.m_pDoor->m_iCalls, 0);

	d.SetMethodId(c_uHitId);
	EXPECT_FALSE(d.TryInvoke(oCTBuffer<oCVariant const>(), nullptr)) << "the target's method is not the part's";
	// GetSubOjectFromId returns null for 9. The lookup must end there and not fall back to Door.
	d.SetSubObjectId(9);
	d.SetMethodId(c_uPingId);
	EXPECT_EQ(d.GetMethod(), nullptr) << "an unknown sub-object id finds nothing";
	EXPECT_FALSE(d.TryInvoke(oCTBuffer<oCVariant const>(), nullptr));
	// -1 stands for no sub-object. The method id still names Sc_Ping, which Door's class lacks, so
	// the label ends after the object's name.
	d.SetSubObjectId(-1);
	EXPECT_EQ(oLabel(d), "Door");
	EXPECT_EQ(f.m_pDoor->m_oPart.m_iPings, 1);
}

TEST(GoDelegates, ChecksAndTheirTexts)
{
	// Each row is compared with the whole report, so an extra entry fails the test just as a
	// missing one does.
	struct oSCase
	{
		char const* m_szTarget;
		unsigned m_uMethod;
		int m_iSub;
		char const* m_szEntries;
		char const* m_szReason;
	};
	// The texts are exact, spaces included: the empty pointer's message has two spaces before "is
	// empty" because the empty target name stands between them.
	oSCase const cases[] = {
		{"level:Door", c_uAddId, -1, "", "a found method on a found target"},
		{"level:Door", 0, -1, "Error Call Door method not set", "a valid pointer and no method"},
		{"level:Door", c_uPingId, -1, "Error Call Door method not found", "the id is not a method of the target's class"},
		{"level:Door", c_uPingId, 2, "", "the part's method through the sub-object"},
		{"level:Door", c_uPingId, 7, "Error Call Door. Sub Object Invalid", "an unknown sub-object is reported once"},
		{"level:Door", c_uHitId, 2, "Error Call Door.Lamp method not found", "the method is looked for on the sub-object's class"},
		{"", c_uAddId, -1, "Warn Call <not found> target error: Pointer (Game object):  is empty", "an empty pointer"},
		{"level:Gone", c_uAddId, -1, "Warn Call <not found>Gone target error: Pointer (Game object): level:Gone not found",
			"a missing target"},
		{"scene:Door", 0, -1,
			"Warn : Pointer (Game object): scene:Door is defined in the Scene context | Info Call scene:Door target error: Pointer (Game "
			"object): scene:Door is using scene instead of level | Error Call scene:Door method not set",
			"a scene name of an object of the own level, and no method"},
		{"Attic:Door", 0, -1, "Error Call <not found>Attic:Door method not set", "a level that is not loaded is valid for the checks"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		// A new scene for each row, so no resolution or cached method carries over from the row
		// before.
		oSDelegateFixture f;
		f.m_oDelegate.GrabTarget().SetTargetName(c.m_szTarget);
		f.m_oDelegate.SetMethodId(c.m_uMethod);
		f.m_oDelegate.SetSubObjectId(c.m_iSub);
		// The result is ignored, since some rows name a target that cannot be found and the check
		// has to report on exactly that state.
		f.m_oDelegate.Resolve();
		oCGameReport report;
		f.m_oDelegate.GameCheck(oSGameCheck::PreStart, report, f.m_pCaller, "Call");
		EXPECT_EQ(oEntries(report), c.m_szEntries);
		for (oCGameReportEntry const* entry : report.GetEntries())
			EXPECT_EQ(entry->GetObject(), f.m_pCaller);
	}
}

TEST(GoDelegates, ArgumentsFollowTheMethod)
{
	oSDelegateFixture f;
	oCGoDelegate& d = f.m_oDelegate;
	d.GrabTarget().SetTargetName("level:Door");
	d.SetMethodId(c_uAddId);
	d.Resolve();
	// Comes after Resolve, because the types of the records are taken from the method found on the
	// target.
	d.SetupArguments();
	ASSERT_EQ(d.GetArguments().GetLength(), 2u);
	EXPECT_EQ(d.GetArguments()[0].GetValue().GetType(), oSTMetaTypeOf<int>::Get());
	EXPECT_EQ(d.GetArguments()[1].GetValue().GetType(), oSTMetaTypeOf<float>::Get());
	// Records refer back to the delegate that holds them, not to the target.
	EXPECT_EQ(d.GetArguments()[0].GetDelegate(), &d);
	// Changes the value from its initial state, so that a second setup that rebuilt the records
	// would be noticed.
	d.GrabArguments()[0].GrabValue().GetRef<int>() = 7;
	d.SetupArguments();
	EXPECT_EQ(d.GetArguments()[0].GetValue().GetRef<int>(), 7) << "the same description twice keeps the value";

	// A record holding an int set up for a float argument holds 0.0.
	oCMetaArgument const& floatArgument = d.GetMethod()->GetArguments()[1];
	oCGoDelegateArgument record;
	int held = 5;
	// The record starts with the int 5. Setting it up for a float must replace the value and not
	// convert it, so 0.0 is expected and not 5.0.
	record.GrabValue().ConstructCopy(oRef(held));
	record.Setup(d, floatArgument);
	ASSERT_EQ(record.GetValue().GetType(), oSTMetaTypeOf<float>::Get());
	EXPECT_EQ(record.GetValue().GetRef<float>(), 0.f);

	// With no method there is nothing to describe, and the records of the previous method must go.
	d.SetMethodId(0);
	d.SetupArguments();
	EXPECT_EQ(d.GetArguments().GetLength(), 0u);
}

// The method found is cached; a new target after a scene change or a new
// resolution is of another class, and the cache follows.
TEST(GoDelegates, CacheFollowsResolution)
{
	oSDelegateFixture f;
	oCGoDelegate& d = f.m_oDelegate;
	d.GrabTarget().SetTargetName("scene:Gate");
	d.SetMethodId(c_uHitId);
	// No level holds a Gate yet. The delegate has to remember the name, so that it can find the
	// object when the scene changes.
	EXPECT_EQ(d.Resolve(), nullptr);
	EXPECT_FALSE(d.TryInvoke(oCTBuffer<oCVariant const>(), nullptr));

	oCGameLevel& keep = f.m_oScene.GrabStreamer().AddStreamedLevel("Keep", oCResourceRef("Game", "Levels/Keep.level.ot")).GrabLevel();
	oCDelegateTestGo* gate = oNew<oCDelegateTestGo>();
	gate->SetGoName("Gate");
	keep.AddGameObject(*gate);
	f.m_oScene.AddLevel(keep, true);
	// The test does not call Resolve again; this notice alone has to bring the target in.
	d.SceneChanged();
	ASSERT_EQ(d.GetTarget().GetResolved(), gate);
	EXPECT_TRUE(d.TryInvoke(oCTBuffer<oCVariant const>(), nullptr));
	// The second call goes through the method kept from the first and must reach the same object,
	// hence the count of 2.
	EXPECT_TRUE(d.TryInvoke(oCTBuffer<oCVariant const>(), nullptr));
	EXPECT_EQ(gate->m_iCalls, 2);

	// Retargeted to an object of a class without the method.
	d.Unresolve();
	// Caller's class is the base of Gate's class and has no Sc_Hit, while the method id stays the
	// same. A cached method left over from Gate would be run on an object that is not of its
	// class.
	d.GrabTarget().SetTargetName("level:Caller");
	d.Resolve();
	EXPECT_FALSE(d.CanInvoke());
	EXPECT_FALSE(d.TryInvoke(oCTBuffer<oCVariant const>(), nullptr));
	d.Unresolve();
	// Keep was added by this test alone; the fixture's destructor takes out Town and nothing else.
	f.m_oScene.RemoveLevel(keep);
}
