// Game tests and probes: answers with and without negation, tests that cannot
// answer (no target, a method of the wrong shape), short names, the save-game
// check with its exact text, life-cycle hooks, copies and the stored forms.
#include <gtest/gtest.h>

#include <string>

#include "Basis/oGameReport.h"
#include "Engine/GameObjectTestTypes.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Calls/oGameProbe.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Calls/oGameTest.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oRegisterMember.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// OlderAndDamagedStoredForms spells this id out as u|=95501 in its stored text, so a new
	// number here has to be carried over there by hand.
	constexpr unsigned c_uIsOpenId = 95501;    // bool Sc_IsOpen()
	constexpr unsigned c_uCountId = 95502;     // int Sc_Count(): not a bool
	constexpr unsigned c_uIsOpenForId = 95503; // bool Sc_IsOpenFor(int): takes an argument

	// A door that answers whether it is open and counts every question.
	class oCGameTestDoorGo : public oCEngineTestGo
	{
		oREFLECTED_VIRTUAL_CLASS(oCGameTestDoorGo, oCEngineTestGo, 95510)
	public:
		bool Sc_IsOpen()
		{
			// Counted before answering, so a question is seen even when the answer is false.
			++m_iAsked;
			return m_bOpen;
		}
		int Sc_Count()
		{
			// Counting here too makes a wrong call visible: the case that names this method
			// expects a count of 0.
			++m_iAsked;
			return 7;
		}
		bool Sc_IsOpenFor(int)
		{
			++m_iAsked;
			return m_bOpen;
		}
		// Lets SaveGameCheck switch the door between saved and not saved without a real save.
		bool UiIsRegisteredForSave() const override { return m_bSaved; }

		bool m_bOpen = false;
		bool m_bSaved = false;
		int m_iAsked = 0;
	};

	// A root object of a file holding one probe; its pointers resolve through
	// the relay.
	class oCGameTestProbeHolder : public oISerializable
	{
		oREFLECTED_VIRTUAL_CLASS(oCGameTestProbeHolder, oISerializable, 95511)
	public:
		bool Serialize(oISerializer& s) override
		{
			// The base part goes first, and the && keeps the probe from being read after the base
			// has failed. The hand-written files below use the same member name, m_oProbe.
			return oISerializable::Serialize(s) && s.Serialize(m_oProbe, "m_oProbe");
		}
		// Has to stay above m_oProbe: members are built in the order of their declaration, and the
		// probe is constructed with this relay.
		oCGoPtrOwnerRelay m_oOwner;
		oCGameProbe m_oProbe{m_oOwner};
	};

	// Knows "Sky" as an object outside every level.
	class oCGameTestGlobals : public oIGoPtrUiExtender
	{
	public:
		void GetGlobalGoList(oCTStr<char> const&, oCTVector<oSGoPtrGlobalGo>& out) const override
		{
			// Add returns the new entry by reference, so it is filled in place.
			oSGoPtrGlobalGo& sky = out.Add();
			sky.m_sName = oCTStr<char>("Sky");
		}
	};

	// A scene with the level "Town" holding "Door" and "Caller"; the probe
	// belongs to Caller.
	struct oSProbeFixture
	{
		oCGameScene m_oScene;
		oCGameLevel* m_pTown;
		oCGameTestDoorGo* m_pDoor;
		oCEngineTestGo* m_pCaller;
		oCGameProbe* m_pProbe;

		oSProbeFixture()
		{
			// The level comes out of the scene's streamer, but it is only put into the scene by
			// AddLevel further down, once both objects are in it.
			m_pTown = &m_oScene.GrabStreamer().AddStreamedLevel("Town", oCResourceRef("Game", "Levels/Town.level.ot")).GrabLevel();
			m_pDoor = oNew<oCGameTestDoorGo>();
			m_pDoor->SetGoName("Door");
			m_pTown->AddGameObject(*m_pDoor);
			m_pCaller = oNew<oCEngineTestGo>();
			m_pCaller->SetGoName("Caller");
			m_pTown->AddGameObject(*m_pCaller);
			m_oScene.AddLevel(*m_pTown, true);
			// Made last because it needs Caller as its owner. It starts without a test and
			// unregistered, which the tests of those two states rely on.
			m_pProbe = oNew<oCGameProbe>(*m_pCaller);
		}
		~oSProbeFixture()
		{
			// Some tests never register this probe and LifeCycleFollowsTheProbe unregisters it
			// itself, so the hook runs only if the probe is still registered.
			if (m_pProbe->IsRegistered())
				m_pProbe->OnGameUnregister();
			// Goes before the level is removed, since the probe was built on Caller, an object of
			// that level.
			oDelete(m_pProbe);
			m_oScene.RemoveLevel(*m_pTown);
		}
		// A boolean test of target.method, negated or not, in the probe.
		oCBoolGoDelegateGameTest& SetBoolTest(char const* target, unsigned method, bool negate)
		{
			oCBoolGoDelegateGameTest* test = oNew<oCBoolGoDelegateGameTest>();
			test->m_bNegate = negate;
			test->m_oDelegate.GrabTarget().SetTargetName(oCTStr<char>(target));
			test->m_oDelegate.SetMethodId(method);
			// The probe takes the test over, so nothing in the fixture deletes it. The reference
			// returned below is good only as long as the probe keeps this test.
			m_pProbe->SetTest(test);
			return *test;
		}
		// Runs both registration hooks in their order. Tests that need something to happen between
		// the two call them by hand instead.
		void Register()
		{
			m_pProbe->OnGameRegister();
			m_pProbe->OnPostGameRegister();
		}
	};

	std::string oProbeShortName(oISerializable const& object)
	{
		// A fresh string for each name, so two names never run together.
		oCTString<char> text;
		object.BuildShortName(text);
		return oTestStr(text);
	}

	std::string oProbeEntries(oCGameReport const& report)
	{
		// Entries are joined by " | ", each led by its level, and a user value other than 0 adds "
		// (value)". One warning with the text "x" and the value 0 gives "Warn x"; an empty report
		// gives "", which is how the cases below say that nothing was reported.
		std::string text;
		for (oCGameReportEntry const* entry : report.GetEntries())
			text += (text.empty() ? "" : " | ") + std::string(entry->GetLevel() == oSGameReportLevel::Warn ? "Warn " : "Other ") +
					oTestStr(entry->GetText()) + (entry->GetUserValue() == 0 ? "" : " (value)");
		return text;
	}
} // namespace

void oCGameTestDoorGo::StaticConstructor(oCMetaClass& meta)
{
	// Ties the number a delegate stores to the method. Without this line SetMethodId(c_uIsOpenId)
	// would name nothing on the door.
	oREGISTER_METHOD(meta, oCGameTestDoorGo, Sc_IsOpen, c_uIsOpenId);
	oREGISTER_METHOD(meta, oCGameTestDoorGo, Sc_Count, c_uCountId);
	oREGISTER_METHOD(meta, oCGameTestDoorGo, Sc_IsOpenFor, c_uIsOpenForId, "Who");
}
oREGISTER_CLASS(oCGameTestDoorGo)

void oCGameTestProbeHolder::StaticConstructor(oCMetaClass& meta)
{
}
oREGISTER_CLASS(oCGameTestProbeHolder)

TEST(GameTests, Registrations)
{
	// The two numbers after the base class are the version: 1, 1 for oCGameProbe and 1, 0 for
	// oCBoolGoDelegateGameTest are the (1.1) and (1.0) found in the hand-written files at the end.
	oSTestClassRegistration const rows[] = {
		{"oIGameTest", 8238, "oISerializable", 1, 1, true},
		{"oCBoolGoDelegateGameTest", 8216, "oIGameTest", 1, 0, false},
		{"oCGameProbe", 8219, "oISerializable", 1, 1, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
}

// What Call and Ask answer, by test, target and negation.
TEST(GameTests, AnswersOfProbeAndBooleanTest)
{
	enum ETest
	{
		None,
		Bool
	};
	// m_bCall is what Call returns, m_bAnswer what it leaves in its argument. The two are apart
	// because Call can fail and still have written an answer.
	struct oSCase
	{
		ETest m_eTest;
		char const* m_szTarget;
		unsigned m_uMethod;
		bool m_bNegate, m_bOpen;
		bool m_bCall, m_bAnswer, m_bAskTrue, m_bAskFalse;
		int m_iAsked; // questions the door heard through Call and both Asks
		char const* m_szReason;
	};
	// In the negated row with the open door, the method says true and the negation makes it false:
	// Call returns true with the answer false, Ask(true) fails and Ask(false) holds. The door has
	// then heard three questions, one from Call and one from each Ask.
	oSCase const cases[] = {
		{None, "", 0, false, false, false, false, true, true, 0, "no test: Call cannot answer, any Ask is satisfied"},
		{Bool, "level:Door", c_uIsOpenId, false, true, true, true, true, false, 3, "the method's answer"},
		{Bool, "level:Door", c_uIsOpenId, false, false, true, false, false, true, 3, "a false answer"},
		{Bool, "level:Door", c_uIsOpenId, true, true, true, false, false, true, 3, "negation inverts Call and Ask"},
		{Bool, "level:Nobody", c_uIsOpenId, false, true, false, false, false, false, 0, "unresolved: no Ask is satisfied"},
		{Bool, "level:Nobody", c_uIsOpenId, true, true, false, true, false, false, 0,
			"unresolved and negated: the local false inverted is written, Call still fails"},
		{Bool, "level:Door", 0, false, true, false, false, false, false, 0, "no method"},
		{Bool, "level:Door", c_uCountId, false, true, false, false, false, false, 0,
			"a method answering an int is never called nor read as a bool"},
		{Bool, "level:Door", c_uIsOpenForId, false, true, false, false, false, false, 0, "a method taking an argument is never called"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		// A new fixture for each case, so the door's count starts at 0 and no registration carries
		// over.
		oSProbeFixture f;
		if (c.m_eTest == Bool)
			f.SetBoolTest(c.m_szTarget, c.m_uMethod, c.m_bNegate);
		f.m_pDoor->m_bOpen = c.m_bOpen;
		f.Register();
		// The starting value is chosen so that a write shows. Without a test it is true, and a
		// Call that wrote false would be caught. With a boolean test it is false, so the true
		// expected for the negated level:Nobody can only come from Call.
		bool answer = c.m_eTest == None; // a probe without test leaves it untouched
		EXPECT_EQ(f.m_pProbe->Call(answer), c.m_bCall);
		EXPECT_EQ(answer, c.m_eTest == None ? true : c.m_bAnswer);
		EXPECT_EQ(f.m_pProbe->Ask(true), c.m_bAskTrue);
		EXPECT_EQ(f.m_pProbe->Ask(false), c.m_bAskFalse);
		// Read last, as the count covers Call and both Asks together.
		EXPECT_EQ(f.m_pDoor->m_iAsked, c.m_iAsked);
	}
}

// The probe passes the hooks on: the test finds its target only once
// registered, finds a target added after it at post-registration, and lets
// it go at unregistration.
TEST(GameTests, LifeCycleFollowsTheProbe)
{
	oSProbeFixture f;
	oCBoolGoDelegateGameTest& test = f.SetBoolTest("level:Late", c_uIsOpenId, false);
	EXPECT_EQ(test.GetProbe(), f.m_pProbe);
	EXPECT_FALSE(test.IsGameRegistered());
	bool answer = false;
	EXPECT_FALSE(f.m_pProbe->Call(answer));

	// The hooks are called one by one instead of through Register, to leave room for adding Late
	// between them.
	f.m_pProbe->OnGameRegister();
	EXPECT_TRUE(test.IsGameRegistered());
	EXPECT_FALSE(f.m_pProbe->Call(answer)) << "Late is not there yet";
	oCGameTestDoorGo* late = oNew<oCGameTestDoorGo>();
	late->SetGoName("Late");
	late->m_bOpen = true;
	f.m_pTown->AddGameObject(*late);
	// Late came after the first look-up, so it is this second hook that finds it.
	f.m_pProbe->OnPostGameRegister();
	EXPECT_TRUE(f.m_pProbe->Call(answer));
	EXPECT_TRUE(answer);

	f.m_pProbe->OnGameUnregister();
	EXPECT_FALSE(test.IsGameRegistered());
	// Late is still in the level, so the failure comes from unregistering and not from a missing
	// object.
	EXPECT_FALSE(f.m_pProbe->Call(answer));
}

// The test's look-ups are those of the probe's owner.
TEST(GameTests, PointersResolveThroughTheProbeOwner)
{
	oSProbeFixture f;
	oCBoolGoDelegateGameTest& test = f.SetBoolTest("level:Door", c_uIsOpenId, false);
	EXPECT_EQ(test.GetActualOwner(), f.m_pCaller);
	// The stored form "level:Door" is passed here as its two halves, name first and scope second.
	// No hook has run yet: looking a name up needs the owner, not a registration.
	EXPECT_EQ(test.ResolveGo(oCTStr<char>("Door"), oCTStr<char>("level")), f.m_pDoor);
	// A test held by no probe has no owner to ask, so the same look-up finds nothing.
	oCBoolGoDelegateGameTest alone;
	EXPECT_EQ(alone.ResolveGo(oCTStr<char>("Door"), oCTStr<char>("level")), nullptr);
}

TEST(GameTests, ShortNames)
{
	oSProbeFixture f;
	EXPECT_EQ(oProbeShortName(*f.m_pProbe), "None");
	f.SetBoolTest("level:Door", c_uIsOpenId, false);
	f.Register();
	// Copied into a string before the flag changes, so the negated name can be checked against it.
	std::string const label = oProbeShortName(*f.m_pProbe->GetTest());
	// The target level:Door and the method Sc_IsOpen lose their prefixes in the name.
	EXPECT_EQ(label, "Door.IsOpen");
	EXPECT_EQ(oProbeShortName(*f.m_pProbe), label);
	// Set on the registered test without registering again: the name is built anew at each
	// request.
	f.m_pProbe->GetTest()->m_bNegate = true;
	EXPECT_EQ(oProbeShortName(*f.m_pProbe), "NOT(" + label + ")");
}

// The save-game check warns only about a found, not saved, object in a level.
TEST(GameTests, SaveGameCheck)
{
	// Not named again, but it has to live while the cases run, because scene:Sky stands for the
	// object it lists.
	oCGameTestGlobals globals;
	struct oSCase
	{
		char const* m_szTarget;
		bool m_bSaved;
		oSGameCheck::EType m_eCheck;
		char const* m_szEntries;
		char const* m_szReason;
	};
	// The first row is the only one that reports. Each other row changes one condition of it: the
	// saved flag, the target or the kind of check. The leading "Warn " is added by oProbeEntries
	// and is not part of the entry's text.
	oSCase const cases[] = {
		{"level:Door", false, oSGameCheck::SaveGame, "Warn Bool Game Test : level:Door is tested but not saved",
			"tested but keeps no saved state"},
		{"level:Door", true, oSGameCheck::SaveGame, "", "saved: nothing to say"},
		{"", false, oSGameCheck::SaveGame, "", "an empty pointer"},
		{"scene:Sky", false, oSGameCheck::SaveGame, "", "a global object is not a level's to save"},
		{"level:Nobody", false, oSGameCheck::SaveGame, "", "not found: the pre-start check tells that"},
		{"level:Door", false, oSGameCheck::PostStart, "", "post-start checks nothing"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSProbeFixture f;
		f.SetBoolTest(c.m_szTarget, c_uIsOpenId, false);
		f.m_pDoor->m_bSaved = c.m_bSaved;
		f.Register();
		oCGameReport report;
		// The object passed last is the one the entries must name, which the loop below confirms;
		// with an empty report that loop has nothing to check.
		f.m_pProbe->GameCheck(c.m_eCheck, report, f.m_pCaller);
		EXPECT_EQ(oProbeEntries(report), c.m_szEntries);
		for (oCGameReportEntry const* entry : report.GetEntries())
			EXPECT_EQ(entry->GetObject(), f.m_pCaller);
	}
}

TEST(GameTests, PreStartCheckIsTheDelegatesWithItsPrefix)
{
	oSProbeFixture f;
	// The target is found and the method id is 0, so the method is the part left for the delegate
	// to complain about.
	f.SetBoolTest("level:Door", 0, false);
	f.Register();
	oCGameReport report;
	f.m_pProbe->GameCheck(oSGameCheck::PreStart, report, f.m_pCaller);
	std::string const entries = oProbeEntries(report);
	// Only two pieces of the text are looked for, so the rest of the delegate's wording may change
	// without breaking this test.
	EXPECT_NE(entries.find("Bool Game Test"), std::string::npos) << entries;
	EXPECT_NE(entries.find("method not set"), std::string::npos) << entries;
}

// A probe's copy owns a copy of the test, answering to the copy.
TEST(GameTests, CloneCopiesTheTest)
{
	oSProbeFixture f;
	f.SetBoolTest("level:Door", c_uIsOpenId, true);
	// Declared after the fixture and so destroyed before it, while Caller still exists.
	oCGameProbe copy(*f.m_pCaller);
	ASSERT_TRUE(copy.Clone(*f.m_pProbe));
	ASSERT_NE(copy.GetTest(), nullptr);
	// A shared pointer would leave two probes owning one test.
	EXPECT_NE(copy.GetTest(), f.m_pProbe->GetTest());
	EXPECT_EQ(copy.GetTest()->GetProbe(), &copy);
	EXPECT_TRUE(copy.GetTest()->m_bNegate);
	// The original is never registered, so the answer below comes from the copy's own look-up.
	// Door is already in the level, so the post-registration hook is not needed.
	copy.OnGameRegister();
	bool answer = false;
	EXPECT_TRUE(copy.Call(answer));
	// The door starts closed: the method answers false and the copied flag turns it into true.
	EXPECT_TRUE(answer) << "negated closed door";
	copy.OnGameUnregister();

	oCGameProbe empty(*f.m_pCaller);
	// Cloning a probe without a test takes the present one away instead of keeping it.
	ASSERT_TRUE(copy.Clone(empty));
	EXPECT_EQ(copy.GetTest(), nullptr);
}

// Written in both formats and read back whole.
TEST(GameTests, ProbeRoundTrips)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCGameTestProbeHolder holder;
		oCBoolGoDelegateGameTest* test = oNew<oCBoolGoDelegateGameTest>();
		// True, because false is also what a file without the flag gives: a lost flag would then
		// go unnoticed.
		test->m_bNegate = true;
		test->m_oDelegate.GrabTarget().SetTargetName(oCTStr<char>("level:Door"));
		test->m_oDelegate.SetMethodId(c_uIsOpenId);
		holder.m_oProbe.SetTest(test);
		std::string const saved = oTestSaveObject(holder, binary);
		oCGameTestProbeHolder back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		// Borrowed from the probe, and not to be used after the second load into the same holder
		// further down.
		oIGameTest* read = back.m_oProbe.GetTest();
		ASSERT_NE(read, nullptr);
		// Has to hold before the static_cast below, which does not check the class itself.
		ASSERT_EQ(read->GetClassId(), oCBoolGoDelegateGameTest::c_uClassId);
		EXPECT_EQ(read->GetProbe(), &back.m_oProbe);
		EXPECT_TRUE(read->m_bNegate);
		oCBoolGoDelegateGameTest const& bool_ = static_cast<oCBoolGoDelegateGameTest const&>(*read);
		EXPECT_EQ(bool_.m_oDelegate.GetMethodId(), c_uIsOpenId);
		EXPECT_EQ(oTestStr(bool_.m_oDelegate.GetTarget().GetTargetName()), "level:Door");
		// Saving what was read must give the same bytes, which also covers stored values not
		// compared one by one above.
		EXPECT_EQ(oTestSaveObject(back, binary), saved);

		oCGameTestProbeHolder emptyHolder;
		std::string const none = oTestSaveObject(emptyHolder, binary);
		// Loaded into the holder that still has a test, so the null expected next shows that the
		// old one was removed.
		ASSERT_TRUE(oTestLoadObject(back, none, binary));
		EXPECT_EQ(back.m_oProbe.GetTest(), nullptr) << "a read replaces the test";
	}
}

// Hand-written files of older versions and damaged ones.
TEST(GameTests, OlderAndDamagedStoredForms)
{
	// Serves twice: as the end of a stored test, and as the whole body of a version 1.0 probe,
	// which kept its delegate directly.
	char const* const delegate = "u|=3\nu|=95501\ni|=-1\ni|=2\ns|=level:Door\nb|=0\n";
	struct oSCase
	{
		char const* m_szProbeVersion;
		char const* m_szTestVersion;
		std::string m_sProbeBody;
		bool m_bLoads, m_bHasTest;
		char const* m_szReason;
	};
	// In the second row the test's version is 1.0, so the b|m_bNegate line is left out of the text
	// and the loaded test must have the flag false, while the first row writes 1 and expects true.
	oSCase const cases[] = {
		{"1.1", "1.1", "m_pTest=&0\n", true, true, "current: the test follows"},
		{"1.1", "1.0", "m_pTest=&0\n", true, true, "a test of version 1.0 has no negate flag: false"},
		{"1.0", "1.1", delegate, true, false, "a probe of version 1.0 held a delegate: dropped, no test"},
		{"1.1", "1.1", "", false, false, "cut before the test"},
		{"1.0", "1.1", "u|=3\nu|=95501\n", false, false, "an old probe cut inside its delegate"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		bool const negated = std::string(c.m_szTestVersion) == "1.1";
		std::string text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=5\n"
						   "*Class0=oCBoolGoDelegateGameTest[8216](1.0)<[8238]\n";
		// The position in this list is what later lines refer to: C0 is the boolean test, C1 the
		// probe and C3 the holder. A class added in between shifts them all, and *Classes=5 has to
		// follow.
		text += std::string("*Class1=oCGameProbe[8219](") + c.m_szProbeVersion + ")<[1941868]\n";
		text += std::string("*Class2=oIGameTest[8238](") + c.m_szTestVersion + ")<[1941868]\n";
		text += "*Class3=oCGameTestProbeHolder[95511](1.0)<[1941868]\n*Class4=oISerializable[1941868](1.0)\n";
		if (c.m_bHasTest)
			text += std::string("*Objects=1\n*SingleObject0=C0\nSingleObject0=C0\n{\n") + (negated ? "b|m_bNegate=1\n" : "") +
					delegate + "}\n";
		else
			text += "*Objects=0\n";
		// The closing braces are written for the cut rows as well, so what is missing is inside
		// the probe's body and not at the end of the text.
		text += "Object=C3\n{\nm_oProbe=C1\n{\n" + c.m_sProbeBody + "}\n}\n";
		oCGameTestProbeHolder holder;
		// An assertion, since the checks below make sense only for a load that ended as expected;
		// a refused one goes on to the next case.
		ASSERT_EQ(oTestLoadObject(holder, text, false), c.m_bLoads);
		if (!c.m_bLoads)
			continue;
		oIGameTest const* test = holder.m_oProbe.GetTest();
		ASSERT_EQ(test != nullptr, c.m_bHasTest);
		if (test)
		{
			EXPECT_EQ(test->m_bNegate, negated);
		}
	}
}
