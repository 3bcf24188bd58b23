// The int and float delegate tests: ranges with either bound off, a missing
// target, methods of the wrong shape, negation, NaN, short names, the checks
// with their exact texts and the stored form.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "Basis/oGameReport.h"
#include "Engine/Calls/oGameProbe.h"
#include "Engine/Calls/oGameTest.h"
#include "Engine/GameObjectTestTypes.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oRegisterMember.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// StaticConstructor registers the gauge's methods under these ids, and the tests hand the same
	// ids to SetMethodId. The first two fit one kind of test each; the other two have shapes that
	// both kinds must refuse.
	constexpr unsigned c_uLevelId = 95561;     // int Sc_GetLevel()
	constexpr unsigned c_uFillId = 95562;      // float Sc_GetFill()
	constexpr unsigned c_uLevelForId = 95563;  // int Sc_GetLevelFor(int): takes an argument
	constexpr unsigned c_uFillLevelId = 95564; // bool Sc_IsFull(): neither int nor float

	// A gauge that answers set values and counts every question.
	class oCRangeTestGaugeGo : public oCEngineTestGo
	{
		// The target of the delegates. Its methods return what a test has put in the fields, and
		// the shared counter shows whether a delegate really called one, which matters where a
		// call must not happen.
		oREFLECTED_VIRTUAL_CLASS(oCRangeTestGaugeGo, oCEngineTestGo, 95560)
	public:
		int Sc_GetLevel()
		{
			++m_iAsked;
			return m_iValue;
		}
		float Sc_GetFill()
		{
			++m_iAsked;
			return m_fValue;
		}
		int Sc_GetLevelFor(int)
		{
			++m_iAsked;
			return m_iValue;
		}
		bool Sc_IsFull()
		{
			++m_iAsked;
			return true;
		}
		// The save check asks the target this, so the flag decides whether a warning is due.
		bool UiIsRegisteredForSave() const override { return m_bSaved; }

		int m_iValue = 0;
		float m_fValue = 0.0f;
		bool m_bSaved = false;
		int m_iAsked = 0;
	};

	// Town holds "Gauge" and "Caller"; the probe belongs to Caller.
	struct oSRangeFixture
	{
		// The smallest scene in which a delegate can look up "level:Gauge": both objects lie in
		// the same level, and the probe's owner is the starting point of the search.
		oCGameScene m_oScene;
		oCGameLevel* m_pTown;
		oCRangeTestGaugeGo* m_pGauge;
		oCEngineTestGo* m_pCaller;
		oCGameProbe* m_pProbe;

		oSRangeFixture()
		{
			m_pTown = &m_oScene.GrabStreamer().AddStreamedLevel("Town", oCResourceRef("Game", "Levels/Town.level.ot")).GrabLevel();
			m_pGauge = oNew<oCRangeTestGaugeGo>();
			m_pGauge->SetGoName("Gauge");
			m_pTown->AddGameObject(*m_pGauge);
			m_pCaller = oNew<oCEngineTestGo>();
			m_pCaller->SetGoName("Caller");
			m_pTown->AddGameObject(*m_pCaller);
			// The level joins the scene with both objects already in it, and the probe is made
			// last, for a caller that has its place by then.
			m_oScene.AddLevel(*m_pTown, true);
			m_pProbe = oNew<oCGameProbe>(*m_pCaller);
		}
		~oSRangeFixture()
		{
			// Some uses may end without Register, so the state is asked first. The probe goes
			// before the level because it refers to the caller in that level.
			if (m_pProbe->IsRegistered())
				m_pProbe->OnGameUnregister();
			oDelete(m_pProbe);
			m_oScene.RemoveLevel(*m_pTown);
		}
		void Register()
		{
			// Registration has two stages, and the later one comes second here as its name
			// demands. Tests set up the delegate before calling this, so both stages see the final
			// target and method.
			m_pProbe->OnGameRegister();
			m_pProbe->OnPostGameRegister();
		}
	};

	enum class ERangeKind
	{
		Int,
		Float
	};

	// A test of either kind with the given bounds, put in the probe.
	oIGameTest& oSetRangeTest(oSRangeFixture& f, ERangeKind kind, char const* target, unsigned method, bool useMin, double min, bool useMax,
		double max, bool negate)
	{
		// Bounds arrive as double so that one table serves both kinds; a double holds every 32-bit
		// int exactly, so the int bounds lose nothing. The two classes name their bound fields
		// differently, hence the two branches.
		oIGameTest* test = nullptr;
		if (kind == ERangeKind::Int)
		{
			oCIntGoDelegateGameTest* t = oNew<oCIntGoDelegateGameTest>();
			t->m_oDelegate.GrabTarget().SetTargetName(oCTStr<char>(target));
			t->m_oDelegate.SetMethodId(method);
			t->m_bUseMin = useMin;
			t->m_iMin = int(min);
			t->m_bUseMax = useMax;
			t->m_iMax = int(max);
			test = t;
		}
		else
		{
			oCFloatGoDelegateGameTest* t = oNew<oCFloatGoDelegateGameTest>();
			t->m_oDelegate.GrabTarget().SetTargetName(oCTStr<char>(target));
			t->m_oDelegate.SetMethodId(method);
			t->m_bUseMin = useMin;
			t->m_fMin = float(min);
			t->m_bUseMax = useMax;
			t->m_fMax = float(max);
			test = t;
		}
		// Negation is a field of the common base, so it is set once for both kinds.
		test->m_bNegate = negate;
		// The probe takes the test over; the reference returned below is for looking at it only.
		f.m_pProbe->SetTest(test);
		return *test;
	}

	std::string oRangeShortName(oISerializable const& object)
	{
		oCTString<char> text;
		object.BuildShortName(text);
		return oTestStr(text);
	}

	std::string oRangeEntries(oCGameReport const& report)
	{
		std::string text;
		// Entries are joined with " | " and start with their level, so one string comparison
		// checks the number, order, level and wording of the entries. A silent check gives an
		// empty string.
		for (oCGameReportEntry const* entry : report.GetEntries())
			text += (text.empty() ? "" : " | ") + std::string(entry->GetLevel() == oSGameReportLevel::Warn ? "Warn " : "Other ") +
					oTestStr(entry->GetText());
		return text;
	}

} // namespace

void oCRangeTestGaugeGo::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_METHOD(meta, oCRangeTestGaugeGo, Sc_GetLevel, c_uLevelId);
	oREGISTER_METHOD(meta, oCRangeTestGaugeGo, Sc_GetFill, c_uFillId);
	// The extra name belongs to the method's one argument. A delegate test has no value to pass
	// for it and must therefore refuse this method.
	oREGISTER_METHOD(meta, oCRangeTestGaugeGo, Sc_GetLevelFor, c_uLevelForId, "Who");
	oREGISTER_METHOD(meta, oCRangeTestGaugeGo, Sc_IsFull, c_uFillLevelId);
}
oREGISTER_CLASS(oCRangeTestGaugeGo)

TEST(DelegateGameTests, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCIntGoDelegateGameTest", 7014, "oIGameTest", 1, 0, false},
		{"oCFloatGoDelegateGameTest", 8218, "oIGameTest", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCIntGoDelegateGameTest i;
	oCFloatGoDelegateGameTest f;
	// A new test accepts 0 to 1 with both bounds on. The rows marked as defaults in the range
	// table below repeat these values.
	EXPECT_TRUE(i.m_bUseMin && i.m_bUseMax && i.m_iMin == 0 && i.m_iMax == 1);
	EXPECT_TRUE(f.m_bUseMin && f.m_bUseMax && f.m_fMin == 0.0f && f.m_fMax == 1.0f);
}

// What Call and Ask answer, by kind, bounds, answer and negation.
TEST(DelegateGameTests, AnswersByRange)
{
	using K = ERangeKind;
	struct oSCase
	{
		K m_eKind;
		char const* m_szTarget;
		unsigned m_uMethod;
		bool m_bUseMin;
		double m_dMin;
		bool m_bUseMax;
		double m_dMax;
		bool m_bNegate;
		// Held as double for both kinds: it carries the int limits exactly and can also be NaN.
		double m_dValue; // the gauge's answer (NaN for the float kind only)
		bool m_bCall, m_bAnswer;
		char const* m_szReason;
	};
	// Each comparison with NaN is false, so the rows expect a bound to hold only when value >= min
	// or value <= max is true. A test written as "reject if value < min" would let NaN through.
	double const nan = std::nan("");
	oSCase const cases[] = {
		{K::Int, "level:Gauge", c_uLevelId, true, 0, true, 1, false, 0, true, true, "defaults: 0 passes"},
		{K::Int, "level:Gauge", c_uLevelId, true, 0, true, 1, false, 1, true, true, "defaults: 1 passes, bounds inclusive"},
		{K::Int, "level:Gauge", c_uLevelId, true, 0, true, 1, false, 2, true, false, "defaults: 2 fails"},
		{K::Int, "level:Gauge", c_uLevelId, true, 0, true, 1, false, -1, true, false, "defaults: -1 fails"},
		{K::Int, "level:Gauge", c_uLevelId, true, 5, false, 1, false, 5, true, true, "lower bound alone: 5 passes"},
		{K::Int, "level:Gauge", c_uLevelId, true, 5, false, 1, false, 4, true, false, "lower bound alone: 4 fails"},
		{K::Int, "level:Gauge", c_uLevelId, true, 5, false, 1, false, INT_MAX, true, true, "lower bound alone: INT_MAX passes"},
		{K::Int, "level:Gauge", c_uLevelId, false, 0, false, 1, false, INT_MIN, true, true, "both off: anything passes"},
		{K::Int, "level:Gauge", c_uLevelId, true, 0, true, 1, true, 0, true, false, "negated: in range answers false"},
		{K::Int, "level:Gauge", c_uLevelId, true, 0, true, 1, true, 7, true, true, "negated: out of range answers true"},
		{K::Float, "level:Gauge", c_uFillId, true, 0, true, 1, false, 0.5, true, true, "float in range"},
		{K::Float, "level:Gauge", c_uFillId, true, 0, true, 1, false, 1.0001, true, false, "float above max"},
		{K::Float, "level:Gauge", c_uFillId, true, 0, true, 1, false, nan, true, false, "NaN fails both bounds"},
		{K::Float, "level:Gauge", c_uFillId, true, 0, false, 1, false, nan, true, false, "NaN fails the lower bound alone"},
		{K::Float, "level:Gauge", c_uFillId, false, 0, true, 1, false, nan, true, false, "NaN fails the upper bound alone"},
		{K::Float, "level:Gauge", c_uFillId, false, 0, false, 1, false, nan, true, true, "NaN passes when nothing is tested"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		// A new scene for each row, so no registration or counter carries over.
		oSRangeFixture f;
		oSetRangeTest(f, c.m_eKind, c.m_szTarget, c.m_uMethod, c.m_bUseMin, c.m_dMin, c.m_bUseMax, c.m_dMax, c.m_bNegate);
		// Turning NaN into an int is undefined in C++, so the value is converted only in rows of
		// the int kind.
		f.m_pGauge->m_iValue = c.m_eKind == K::Int ? int(c.m_dValue) : 0;
		f.m_pGauge->m_fValue = float(c.m_dValue);
		f.Register();
		// The opposite of the expected answer, so the check below fails if Call leaves the
		// variable alone.
		bool answer = !c.m_bAnswer;
		EXPECT_EQ(f.m_pProbe->Call(answer), c.m_bCall);
		EXPECT_EQ(answer, c.m_bAnswer);
		// Ask compares the answer with the one wanted. With the value 2 and bounds 0 to 1 the
		// answer is false, so Ask(false) holds and Ask(true) does not.
		EXPECT_EQ(f.m_pProbe->Ask(c.m_bAnswer), true);
		EXPECT_EQ(f.m_pProbe->Ask(!c.m_bAnswer), false);
	}
}

// Tests that cannot answer: the method is never called and no Ask holds.
TEST(DelegateGameTests, TestsThatCannotAnswer)
{
	using K = ERangeKind;
	struct oSCase
	{
		K m_eKind;
		char const* m_szTarget;
		unsigned m_uMethod;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{K::Int, "level:Nobody", c_uLevelId, "a missing object"},
		{K::Float, "level:Nobody", c_uFillId, "a missing object, float"},
		{K::Int, "level:Gauge", 0, "no method"},
		{K::Int, "level:Gauge", c_uFillId, "an int test never reads a float answer"},
		{K::Float, "level:Gauge", c_uLevelId, "a float test never reads an int answer"},
		{K::Int, "level:Gauge", c_uFillLevelId, "a bool answer is not an int"},
		{K::Int, "level:Gauge", c_uLevelForId, "a method taking an argument is never called"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSRangeFixture f;
		// The gauge answers 0 by default, which lies within 0 to 1. A delegate that did call the
		// int or float method would thus pass, and the row would fail.
		oSetRangeTest(f, c.m_eKind, c.m_szTarget, c.m_uMethod, true, 0, true, 1, false);
		f.Register();
		bool answer = false;
		EXPECT_FALSE(f.m_pProbe->Call(answer));
		// Both questions fail, which sets "cannot answer" apart from the answer false: with a real
		// false, Ask(false) would hold.
		EXPECT_FALSE(f.m_pProbe->Ask(true));
		EXPECT_FALSE(f.m_pProbe->Ask(false));
		// All the gauge's methods raise this counter, so 0 proves that a method of the wrong shape
		// was rejected before the call, not after it.
		EXPECT_EQ(f.m_pGauge->m_iAsked, 0);
	}
}

TEST(DelegateGameTests, ShortNames)
{
	using K = ERangeKind;
	struct oSCase
	{
		K m_eKind;
		bool m_bUseMin, m_bUseMax, m_bNegate;
		// The name drops "level:" from the target and "Sc_" from the method. Without negation the
		// bounds are left out; with it, a lower bound of 5 alone reads "lower than 5", the reverse
		// of "at least 5".
		char const* m_szName;
	};
	oSCase const cases[] = {
		{K::Int, true, true, false, "Gauge.GetLevel"},
		{K::Int, true, false, true, "Gauge.GetLevel lower than 5"},
		{K::Int, false, true, true, "Gauge.GetLevel greater than 9"},
		{K::Int, true, true, true, "Gauge.GetLevel between 5 and 9"},
		{K::Int, false, false, true, "Gauge.GetLevel not tested"},
		{K::Float, true, true, true, "Gauge.GetFill between 0 and 1"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szName);
		oSRangeFixture f;
		bool const isInt = c.m_eKind == K::Int;
		// Int rows use 5 and 9, the float row 0 and 1. A bound that is switched off still gets its
		// number, so a name that printed it anyway would be caught.
		oSetRangeTest(f, c.m_eKind, "level:Gauge", isInt ? c_uLevelId : c_uFillId, c.m_bUseMin, isInt ? 5 : 0, c.m_bUseMax, isInt ? 9 : 1,
			c.m_bNegate);
		f.Register();
		EXPECT_EQ(oRangeShortName(*f.m_pProbe), c.m_szName);
	}
}

TEST(DelegateGameTests, Checks)
{
	using K = ERangeKind;
	struct oSCase
	{
		K m_eKind;
		bool m_bUseMin;
		int m_iMin;
		bool m_bUseMax;
		int m_iMax;
		// Selects which check runs: bounds are looked at before the start, saving in the save
		// check. The post-start row has both bounds off, which would warn before the start, and
		// must still stay silent.
		oSGameCheck::EType m_eCheck;
		bool m_bSaved;
		// The exact text expected, or empty for no entry. With min 3 and max 1 there is a warning
		// only while min is in use, since an unused bound cannot contradict the other.
		char const* m_szEntries;
		char const* m_szReason;
	};
	oSCase const cases[] = {
		{K::Int, true, 0, true, 1, oSGameCheck::PreStart, false, "", "sound bounds: nothing to say"},
		{K::Int, true, 3, true, 1, oSGameCheck::PreStart, false, "Warn Min (3) is greater than max (1)", "max below min"},
		{K::Int, false, 3, true, 1, oSGameCheck::PreStart, false, "", "max below an unused min"},
		{K::Int, false, 0, false, 1, oSGameCheck::PreStart, false, "Warn Min and max are both disabled", "nothing tested"},
		{K::Float, false, 0, false, 1, oSGameCheck::PreStart, false, "Warn Min and max are both disabled", "nothing tested, float"},
		{K::Int, true, 0, true, 1, oSGameCheck::SaveGame, false, "Warn Int Game Test : level:Gauge is tested but not saved", "not saved"},
		{K::Float, true, 0, true, 1, oSGameCheck::SaveGame, false, "Warn Float Game Test : level:Gauge is tested but not saved",
			"not saved, float"},
		{K::Int, true, 0, true, 1, oSGameCheck::SaveGame, true, "", "saved"},
		{K::Int, false, 0, false, 1, oSGameCheck::PostStart, false, "", "post-start checks nothing"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szReason);
		oSRangeFixture f;
		bool const isInt = c.m_eKind == K::Int;
		oSetRangeTest(f, c.m_eKind, "level:Gauge", isInt ? c_uLevelId : c_uFillId, c.m_bUseMin, c.m_iMin, c.m_bUseMax, c.m_iMax, false);
		// Only the save rows depend on this; the others keep it false and must not mention it.
		f.m_pGauge->m_bSaved = c.m_bSaved;
		f.Register();
		oCGameReport report;
		// The check goes through the probe, as Call does, so the test also covers the passing on
		// to the test inside.
		f.m_pProbe->GameCheck(c.m_eCheck, report, f.m_pCaller);
		EXPECT_EQ(oRangeEntries(report), c.m_szEntries);
	}
	// The delegate's own check carries the kind's prefix.
	oSRangeFixture f;
	// Method id 0 stands for no method. The bounds are in order, so the complaint has to come from
	// the delegate.
	oSetRangeTest(f, K::Float, "level:Gauge", 0, true, 0, true, 1, false);
	f.Register();
	oCGameReport report;
	f.m_pProbe->GameCheck(oSGameCheck::PreStart, report, f.m_pCaller);
	// Searched for and not compared whole, so further entries in the report would not break the
	// test.
	EXPECT_NE(oRangeEntries(report).find("Float Game Test Gauge method not set"), std::string::npos) << oRangeEntries(report);
}

// Written in both formats, read back whole, the same bytes again; a record
// cut inside its bounds does not read.
TEST(DelegateGameTests, StoredForm)
{
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCIntGoDelegateGameTest from;
		from.m_oDelegate.GrabTarget().SetTargetName(oCTStr<char>("level:Gauge"));
		from.m_oDelegate.SetMethodId(c_uLevelId);
		from.m_iMin = -4;
		from.m_iMax = 12;
		// The upper bound is switched off but keeps its 12, which must survive the trip: switching
		// it on again later should bring back the old number.
		from.m_bUseMax = false;
		from.m_bNegate = true;
		std::string const saved = oTestSaveObject(from, binary);
		oCIntGoDelegateGameTest to;
		ASSERT_TRUE(oTestLoadObject(to, saved, binary));
		EXPECT_EQ(to.m_iMin, -4);
		EXPECT_EQ(to.m_iMax, 12);
		// Never set above, so this is the default coming through the record unchanged.
		EXPECT_TRUE(to.m_bUseMin);
		EXPECT_FALSE(to.m_bUseMax);
		EXPECT_TRUE(to.m_bNegate);
		EXPECT_EQ(to.m_oDelegate.GetMethodId(), c_uLevelId);
		EXPECT_EQ(oTestSaveObject(to, binary), saved);

		oCFloatGoDelegateGameTest fromF;
		// Quarters have an exact binary form, so the comparisons after loading can ask for
		// equality without a tolerance.
		fromF.m_fMin = 0.25f;
		fromF.m_fMax = 0.75f;
		std::string const savedF = oTestSaveObject(fromF, binary);
		oCFloatGoDelegateGameTest toF;
		ASSERT_TRUE(oTestLoadObject(toF, savedF, binary));
		EXPECT_EQ(toF.m_fMin, 0.25f);
		EXPECT_EQ(toF.m_fMax, 0.75f);
		EXPECT_EQ(oTestSaveObject(toF, binary), savedF);
	}
	oCIntGoDelegateGameTest whole;
	std::string const text = oTestSaveObject(whole, false);
	// Everything from this field on is dropped, and the closing brace is put back when loading.
	// The record then ends properly but lacks fields, so the load must fail over the missing field
	// and not over an open brace.
	std::string const cut = text.substr(0, text.find("m_bUseMin"));
	oCIntGoDelegateGameTest to;
	EXPECT_FALSE(oTestLoadObject(to, cut + "}\n", false));
}
