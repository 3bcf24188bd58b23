// Component selectors: one table of the boolean and switch selectors'
// behaviours, the switch comparisons, an entry whose component stops inside
// its own activation, and the stored forms.
#include <gtest/gtest.h>

#include <functional>

#include "GameEntity/Logic/oEntityCpntSelectors.h"
#include "LogicTestTypes.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{

	// "C1" and "C2" publish the conditions (or "N" the switch value), "K1"
	// to "K3" are the selected components; "Sel" selects.
	struct oSSelectorRun
	{
		oSEntityWorld& m_oWorld;
		oCEntity& m_oEntity;
		// Set and SetInt change the published value at once, but an active selector acts on the
		// change only in Dispatch. The rows use that gap to look in between or to change a value
		// twice.
		void Set(char const* cpnt, bool value) const { oTestCpnt(m_oEntity, cpnt)->Publish(oCEntityValueUnion(value)); }
		void SetInt(char const* cpnt, int value) const { oTestCpnt(m_oEntity, cpnt)->Publish(oCEntityValueUnion(value)); }
		void Switch(char const* cpnt, bool on) const { oIEntityCpnt::SafeSetActivate(oLogicCpnt(m_oEntity, cpnt), on); }
		void Dispatch() const { m_oWorld.m_oContext.DispatchMessages(); }
	};

	struct oSSelectorTemplate
	{
		oSTestTemplate m_oTemplate;
		// Null until Bool() or Switch() has added its selector. Both are named "Sel", so a
		// template that is spawned calls just one of them.
		oCEntityCpntSelectorSettings* m_pBool = nullptr;
		oCEntityCpntSwitchSelectorSettings* m_pSwitch = nullptr;
		oSSelectorTemplate()
		{
			// This order fixes the indices in the template: K1 is entry 3, and
			// SelfStoppingEntryRestartsOncePerDispatch reaches it by that number. A name inserted
			// before K1 would make that test pulse another component.
			for (char const* name : {"C1", "C2", "N", "K1", "K2", "K3"})
				m_oTemplate.Add(name);
		}
		oCEntityCpntSelectorSettings& Bool()
		{
			m_pBool = &oAddLogicEntry<oCEntityCpntSelectorSettings>(m_oTemplate, "Sel");
			// The order of the entries is their priority: with both conditions true, K1 wins. The
			// entries are not interruptible unless a row sets the flag.
			m_pBool->AddEntry("K1", "C1", c_iLogicBool);
			m_pBool->AddEntry("K2", "C2", c_iLogicBool);
			return *m_pBool;
		}
		oCEntityCpntSwitchSelectorSettings& Switch()
		{
			m_pSwitch = &oAddLogicEntry<oCEntityCpntSwitchSelectorSettings>(m_oTemplate, "Sel");
			m_pSwitch->m_oSwitchValue.SetCpntAndSignal("N", c_iLogicInt);
			// The first matching case wins: N = 7 runs K1, and N = 3 runs K2, since 3 > 1 is met
			// before the equality is looked at. K3 is therefore out of reach in this list, and N =
			// 1 matches nothing.
			m_pSwitch->AddEntry("K1", oSValueTesterCondition::GreaterOrEqual, 5);
			m_pSwitch->AddEntry("K2", oSValueTesterCondition::Greater, 1);
			m_pSwitch->AddEntry("K3", oSValueTesterCondition::Equal, 3);
			return *m_pSwitch;
		}
	};
} // namespace

TEST(LogicSelectors, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntSelectorSettings", 272384464, "oIEntityCpntSettings", 1, 1, false},
		{"oCEntityCpntSelectorEntrySettings", 272384459, "oISerializable", 1, 0, false},
		{"oCEntityCpntSelector", 272384467, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntSwitchSelectorSettings", 282748885, "oIEntityCpntSettings", 1, 0, false},
		{"oCEntityCpntSwitchSelectorEntrySettings", 282748882, "oISerializable", 1, 0, false},
		{"oCEntityCpntSwitchSelector", 282748890, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	// The two kinds of entry differ in their default: a boolean entry holds on to its component, a
	// switch entry gives it up at the dispatch. The switch rows of Behaviours rely on this and set
	// no flag.
	EXPECT_TRUE(oCEntityCpntSelectorSettings().m_bDeactivateSelection);
	EXPECT_FALSE(oCEntityCpntSelectorEntrySettings().m_bInterruptible);
	EXPECT_TRUE(oCEntityCpntSwitchSelectorEntrySettings().m_bInterruptible);
	EXPECT_EQ(oCEntityCpntSwitchSelectorSettings().GetDisplayPriority(), 990);
}

// Each row builds the selector, spawns, acts and compares the activation
// work of K1 to K3 and which of them ends up active.
TEST(LogicSelectors, Behaviours)
{
	struct oSRow
	{
		char const* m_szWhy;
		std::function<void(oSSelectorTemplate&)> m_fnBuild;
		std::function<void(oSSelectorRun const&)> m_fnAct;
		// '*' marks an activation and '~' a deactivation, in the order they happen: "K2* K2~ K1*"
		// is K2 starting, K2 stopping and then K1 starting.
		char const* m_szSwitches;
		char const* m_szActive; // of K1, K2, K3: "100"
	};
	auto const both = [](oSSelectorTemplate& t) {
		t.Bool();
		for (oCEntityCpntSelectorEntrySettings& entry : t.m_pBool->m_avEntries)
			entry.m_bInterruptible = true;
	};
	oSRow const rows[] = {
		{"two true conditions: the first entry becomes current", both,
			[](oSSelectorRun const& r) {
				r.Set("C1", true);
				r.Set("C2", true);
				r.Switch("Sel", true);
			},
			"K1*", "100"},
		{"a value change switches at the dispatch, the old component first", both,
			[](oSSelectorRun const& r) {
				r.Set("C2", true);
				r.Switch("Sel", true);
				r.Set("C1", true);
				EXPECT_FALSE(oLogicCpnt(r.m_oEntity, "K1")->IsActivated()) << "not inside the change";
				r.Dispatch();
			},
			"K2* K2~ K1*", "100"},
		{"not interruptible: kept current until its component stops by itself", [](oSSelectorTemplate& t) { t.Bool(); },
			[](oSSelectorRun const& r) {
				// The first dispatch finds C1 false and C2 true and still leaves K1 alone. Only
				// K1's own stop frees the selector, and the second dispatch then moves on to K2.
				r.Set("C1", true);
				r.Switch("Sel", true);
				r.Set("C1", false);
				r.Set("C2", true);
				r.Dispatch();
				r.Switch("K1", false);
				r.Dispatch();
			},
			"K1* K1~ K2*", "010"},
		{"interruptible: a false condition with no other stops it at the dispatch", both,
			[](oSSelectorRun const& r) {
				r.Set("C1", true);
				r.Switch("Sel", true);
				r.Set("C1", false);
				r.Dispatch();
			},
			"K1* K1~", "000"},
		{"two changes in one phase back to the first value change nothing", both,
			[](oSSelectorRun const& r) {
				// The dispatch goes by the value it finds, not by the changes on the way: C1 is
				// true again, so K1 is neither stopped nor restarted.
				r.Set("C1", true);
				r.Switch("Sel", true);
				r.Set("C1", false);
				r.Set("C1", true);
				r.Dispatch();
			},
			"K1*", "100"},
		{"an entry whose component does not resolve can still be current",
			[](oSSelectorTemplate& t) {
				// "Nobody" names no component, yet its true condition makes entry 0 current. K2
				// stays off although C2 is true too: a name that does not resolve blocks the
				// entries after it instead of being skipped.
				t.Bool().m_avEntries[0].m_oCpnt.SetCpntName("Nobody");
				t.m_pBool->m_avEntries[1].m_bInterruptible = true;
			},
			[](oSSelectorRun const& r) {
				r.Set("C1", true);
				r.Set("C2", true);
				r.Switch("Sel", true);
				r.Dispatch();
			},
			"", "000"},
		{"a value change while inactive evaluates nothing", both,
			[](oSSelectorRun const& r) {
				r.Set("C1", true);
				r.Dispatch();
			},
			"", "000"},
		{"deactivate selection set: the current component stops with the selector", both,
			[](oSSelectorRun const& r) {
				r.Set("C1", true);
				r.Switch("Sel", true);
				r.Switch("Sel", false);
				r.Set("C2", true);
				r.Dispatch();
			},
			"K1* K1~", "000"},
		{"deactivate selection clear: it keeps running, forgotten",
			[](oSSelectorTemplate& t) { t.Bool().m_bDeactivateSelection = false; },
			[](oSSelectorRun const& r) {
				// Once the selector has let go of K1, stopping and starting it by hand brings no
				// reaction from the selector, although C1 is still true.
				r.Set("C1", true);
				r.Switch("Sel", true);
				r.Switch("Sel", false);
				r.Switch("K1", false);
				r.Switch("K1", true);
				r.Dispatch();
			},
			"K1* K1~ K1*", "100"},
		{"auto-deactivate with deactivate selection: started and stopped again",
			[](oSSelectorTemplate& t) { t.Bool().SetAutoDeactivate(true); },
			[](oSSelectorRun const& r) {
				r.Set("C1", true);
				r.Switch("Sel", true);
			},
			"K1* K1~", "000"},
		{"auto-deactivate without deactivate selection: the component keeps running",
			[](oSSelectorTemplate& t) {
				t.Bool().SetAutoDeactivate(true);
				t.m_pBool->m_bDeactivateSelection = false;
			},
			[](oSSelectorRun const& r) {
				r.Set("C1", true);
				r.Switch("Sel", true);
			},
			"K1*", "100"},
		{"switch 3: (3 >= 5) fails, (3 > 1) matches before (3 = 3)", [](oSSelectorTemplate& t) { t.Switch(); },
			[](oSSelectorRun const& r) {
				r.SetInt("N", 3);
				r.Switch("Sel", true);
			},
			"K2*", "010"},
		{"switch: a changed value moves to its case at the dispatch", [](oSSelectorTemplate& t) { t.Switch(); },
			[](oSSelectorRun const& r) {
				r.SetInt("N", 3);
				r.Switch("Sel", true);
				r.SetInt("N", 7);
				r.Dispatch();
				r.Switch("Sel", false);
			},
			"K2* K2~ K1* K1~", "000"},
		{"switch with auto-deactivate: each activation starts the matching component, which keeps running",
			[](oSSelectorTemplate& t) { t.Switch().SetAutoDeactivate(true); },
			[](oSSelectorRun const& r) {
				// The selector is off again after its activation, so N = 9 moves nothing at the
				// dispatch. The second activation starts K1 and leaves K2 running, hence "110".
				r.SetInt("N", 3);
				r.Switch("Sel", true);
				r.SetInt("N", 9);
				r.Dispatch();
				r.Switch("Sel", true);
			},
			"K2* K1*", "110"},
		{"switch: no case matches, nothing runs", [](oSSelectorTemplate& t) { t.Switch(); },
			[](oSSelectorRun const& r) {
				r.SetInt("N", 1);
				r.Switch("Sel", true);
			},
			"", "000"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSSelectorTemplate t;
		row.m_fnBuild(t);
		oSEntityWorld world;
		oCEntity& e = world.Spawn(t.m_oTemplate.Register());
		// Cleared after the spawn and before the action, so that only the row's own steps are
		// compared.
		oSEntityTrace::Clear();
		oSSelectorRun const run{world, e};
		row.m_fnAct(run);
		std::string switches;
		for (std::string const& line : oSEntityTrace::Lines())
			if (line[0] == 'K' && (line.back() == '*' || line.back() == '~'))
				switches += (switches.empty() ? "" : " ") + line;
		EXPECT_EQ(switches, row.m_szSwitches);
		std::string active;
		for (char const* name : {"K1", "K2", "K3"})
			active += oLogicCpnt(e, name)->IsActivated() ? "1" : "0";
		EXPECT_EQ(active, row.m_szActive);
		// No row may leave a message waiting, or the expected text would cover only part of what
		// its steps set off.
		EXPECT_TRUE(world.m_oContext.GetMessenger()->IsEmpty());
	}
}

// The comparison codes of a case, the switch value on the left; a code
// above 5 (possible only from code) never matches.
TEST(LogicSelectors, SwitchComparisons)
{
	struct oSCase
	{
		unsigned m_uCode;
		int m_iSwitch, m_iCase;
		bool m_bMatch;
	};
	// By the rows the codes are 0 equal, 1 not equal, 2 greater, 3 less, 4 greater or equal, 5
	// less or equal. Stored files hold these numbers, as StoredForms shows, so their meaning has
	// to stay fixed.
	oSCase const cases[] = {
		{0, 3, 3, true},
		{0, 3, 4, false},
		{1, 3, 4, true},
		{1, 4, 4, false},
		{2, 5, 4, true},
		{2, 4, 4, false},
		{3, 3, 4, true},
		{3, 4, 4, false},
		{4, 4, 4, true},
		{4, 3, 4, false},
		{5, 4, 4, true},
		{5, 5, 4, false},
		{6, 4, 4, false},
		{99, 4, 4, false},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.m_iSwitch << " code " << c.m_uCode << " " << c.m_iCase);
		oSSelectorTemplate t;
		auto& sel = oAddLogicEntry<oCEntityCpntSwitchSelectorSettings>(t.m_oTemplate, "Sel");
		// The switch value is linked to no component here, so its default value is compared and
		// the activation alone decides.
		sel.m_oSwitchValue.GrabDefaultValue().SetValue(c.m_iSwitch);
		sel.AddEntry("K1", c.m_uCode, c.m_iCase);
		oSEntityWorld world;
		oCEntity& e = world.Spawn(t.m_oTemplate.Register());
		oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Sel"));
		EXPECT_EQ(oLogicCpnt(e, "K1")->IsActivated(), c.m_bMatch);
	}
}

// K1 stops inside its own activation while its condition stays true:
// without a guard every restart would queue the next one within the same
// dispatch. It runs once at the selector's activation and once per
// dispatch of the frame (pre, three sub-steps, post, last), and no
// dispatch stops at the messenger's bound.
TEST(LogicSelectors, SelfStoppingEntryRestartsOncePerDispatch)
{
	oSSelectorTemplate t;
	t.Bool().m_avEntries[0].m_bInterruptible = true;
	static_cast<oCTestCpntSettings*>(t.m_oTemplate.m_oSettings.GetOwnEntityCpntSettings()[3])->m_bPulse = true; // K1
	oSEntityWorld world;
	oCMessenger& messenger = *world.m_oContext.GetMessenger();
	oCEntity& e = world.Spawn(t.m_oTemplate.Register());
	oTestCpnt(e, "C1")->Publish(oCEntityValueUnion(true));
	// Taken as a baseline, since the spawn and the first publish come before the part being
	// measured.
	unsigned const overflows = messenger.GetOverflowCount();
	oSEntityTrace::Clear();
	oIEntityCpnt::SafeActivate(oLogicCpnt(e, "Sel"));
	world.Frame(0.1f);
	unsigned runs = 0;
	for (std::string const& line : oSEntityTrace::Lines())
		runs += line == "K1*";
	// One run at the activation and one in each of the six dispatches: 1 + 6 = 7. A restart queued
	// inside a dispatch waits for the next one, so the last dispatch leaves a message behind.
	EXPECT_EQ(runs, 7u);
	EXPECT_EQ(messenger.GetOverflowCount(), overflows);
	EXPECT_EQ(messenger.GetCount(), 1u) << "the restart that waits for the next dispatch";
	oTestCpnt(e, "C1")->Publish(oCEntityValueUnion(false));
	// The waiting message is taken in this frame and finds the condition false. The trace is then
	// cleared, and one more frame shows that nothing starts again.
	world.Frame(0.1f);
	EXPECT_TRUE(messenger.IsEmpty()) << "a false condition ends the restarts";
	oSEntityTrace::Clear();
	world.Frame(0.1f);
	EXPECT_EQ(oLogicSwitches(), "");
}

TEST(LogicSelectors, StoredForms)
{
	{
		SCOPED_TRACE("a boolean selector of minor 0 deactivates its selection");
		oCEntityCpntSelectorSettings s;
		// Set against the expected result, so the check shows the load turning the flag on, not a
		// default left in place.
		s.m_bDeactivateSelection = false;
		ASSERT_TRUE(oTestLoadObject(s, oTestReadFile(TARN_TEST_DATA "/Logic/Selector.minor0.ot"), false));
		EXPECT_TRUE(s.m_bDeactivateSelection);
		ASSERT_EQ(s.m_avEntries.GetLength(), 1u);
		EXPECT_EQ(oTestStr(s.m_avEntries[0].m_oCpnt.GetHashId().GetName()), "Run");
		EXPECT_TRUE(s.m_avEntries[0].m_bInterruptible);
	}
	oSSelectorTemplate t;
	t.Switch();
	// The opposite of the default: if the saved form lost the flag, boolBack would come back with
	// true.
	t.Bool().m_bDeactivateSelection = false;
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(*t.m_pSwitch, binary);
		oCEntityCpntSwitchSelectorSettings back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
		ASSERT_EQ(back.m_avEntries.GetLength(), 3u);
		EXPECT_EQ(back.m_avEntries[1].m_uComparison, 2u);
		// Five bytes short, the read has to fail in both forms. Nothing after this relies on the
		// contents of `back`.
		EXPECT_FALSE(oTestLoadObject(back, saved.substr(0, saved.size() - 5), binary));
		oCEntityCpntSelectorSettings boolBack;
		ASSERT_TRUE(oTestLoadObject(boolBack, oTestSaveObject(*t.m_pBool, binary), binary));
		EXPECT_FALSE(boolBack.m_bDeactivateSelection);
	}
	std::string text = oTestSaveObject(*t.m_pSwitch, false);
	// The stored key is m_eComparison although the member is m_uComparison, so the search uses the
	// stored name. The 4 is K1's greater or equal. Set from code, a 6 is accepted and never
	// matches; read from a file, it has to fail.
	size_t const at = text.find("u|m_eComparison=4");
	ASSERT_NE(at, std::string::npos);
	text.replace(at, std::strlen("u|m_eComparison=4"), "u|m_eComparison=6");
	oCEntityCpntSwitchSelectorSettings bad;
	EXPECT_FALSE(oTestLoadObject(bad, text, false)) << "a comparison code above 5 fails the read";
}
