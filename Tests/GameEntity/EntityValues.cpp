// Pickers, value listeners and the value union: resolution by name, the
// manual name, first-found, listeners reading their own kind's slot, one
// callback per real change, the picker checks, formatting.
#include <gtest/gtest.h>

#include <cmath>

#include "Basis/oGameReport.h"
#include "EntityTestTypes.h"

namespace
{
	// The string is built from pointer and length, so embedded text is compared in full and no
	// terminating zero is relied on.
	std::string oText(oCTString<char> const& s) { return std::string(s.GetPtr(), s.GetLength()); }
} // namespace

TEST(EntityValues, ComponentPicker)
{
	oSTestTemplate t;
	oSEntityWorld world;
	// The order of these three matters below: Lamp is what first found must return, and Door is
	// entry 1 of the template's own list.
	t.Add("Lamp");
	t.Add("Door");
	t.Add("Gate");
	oCEntity& entity = world.Spawn(t.Register());

	// The picker sits in settings that never join the template. The entity to search is handed to
	// each GetCpnt call, so a picker can be tried here without being spawned with anything.
	oCTestCpntSettings owner;
	oCEntityCpntPicker& picker = owner.m_oFollower;
	EXPECT_EQ(picker.GetCpnt(entity), nullptr) << "an empty picker names nothing";
	picker.SetEmptyIsFirstFound(true);
	EXPECT_EQ(picker.GetCpnt(entity), oTestCpnt(entity, "Lamp")) << "empty is first found: the first component of all";
	EXPECT_EQ(picker.GetCpnt(entity, *oCTRegisterClass<oCTestCpnt>::MetaClass()), oTestCpnt(entity, "Lamp"));
	EXPECT_EQ(picker.GetCpnt(entity, *oCTRegisterClass<oCEntity>::MetaClass()), nullptr) << "restricted to a class none has";
	// First found is switched off again so that the null results further down really come from the
	// names. Left on, an empty selection would give Lamp.
	picker.SetEmptyIsFirstFound(false);

	// Picking a plain name also stores it as the manual name. "(Manual Name)" is a reserved entry
	// that is not searched for itself but brings the stored name back: Door, manual entry, Door;
	// then Gate, manual entry, Gate.
	picker.SetCpntName(oCTStrLiteral<char>("Door"));
	picker.SetCpntName(oCTStrLiteral<char>("(Manual Name)"));
	EXPECT_EQ(picker.GetCpnt(entity), oTestCpnt(entity, "Door")) << "choosing the manual entry brings back the last name";
	picker.SetCpntName(oCTStrLiteral<char>("Gate"));
	EXPECT_EQ(picker.GetCpnt(entity), oTestCpnt(entity, "Gate"));
	picker.SetCpntName(oCTStrLiteral<char>("(Manual Name)"));
	EXPECT_EQ(picker.GetCpnt(entity), oTestCpnt(entity, "Gate")) << "the manual name is kept across selection changes";
	// "(None)" is the other reserved entry: it empties the selection, which with first found off
	// resolves to null.
	picker.SetCpntName(oCTStrLiteral<char>("(None)"));
	EXPECT_TRUE(picker.GetSelectedName().IsEmpty());
	EXPECT_EQ(picker.GetCpnt(entity), nullptr);
	picker.SetCpntName(oCTStrLiteral<char>("Missing"));
	EXPECT_EQ(picker.GetCpnt(entity), nullptr) << "an unknown name resolves to null";

	// On the template: own entries first.
	picker.SetCpntName(oCTStrLiteral<char>("Door"));
	// This lookup works on the settings alone and needs no entity. The result is compared by
	// address with entry 1, so a copy of Door's settings would not pass.
	EXPECT_EQ(picker.GetCpntSettings(t.m_oSettings), t.m_oSettings.GetOwnEntityCpntSettings()[1]);
}

// An empty first-found picker with a class filter takes the first
// component whose settings are of the filter's kind, wherever it stands;
// without a filter, the first of all.
TEST(EntityValues, FirstFoundFollowsTheClassFilter)
{
	oSTestTemplate t;
	oSEntityWorld world;
	t.Add("Lamp");
	// t.Add makes plain test settings, so the pulse kind is created through its metaclass and
	// appended between the two calls. That puts Door second, and a search that ignored the filter
	// would return Lamp instead.
	oCTestPulseCpntSettings* pulse = oCTRegisterClass<oCTestPulseCpntSettings>::MetaClass()->CreateObjectPtrT<oCTestPulseCpntSettings>();
	pulse->SetName(oCTStrLiteral<char>("Door"));
	t.m_oSettings.AddEntityCpntSettings(*pulse);
	t.Add("Gate");
	oCEntity& entity = world.Spawn(t.Register());
	struct oSCase
	{
		// Null means no filter, and the loop then turns first found on with its own setter.
		oIMetaClass const* m_pFilter;
		char const* m_szName; // empty: first found
		// Null means the picker must find nothing.
		char const* m_szFound;
		char const* m_szWhy;
	} const cases[] = {
		{oCTRegisterClass<oCTestPulseCpntSettings>::MetaClass(), "", "Door", "the filter's kind, not the entity's first component"},
		{oCTRegisterClass<oCTestCpntSettings>::MetaClass(), "", "Lamp", "a base class filter: its derived kinds count"},
		{oCTRegisterClass<oCTestNoCpntSettings>::MetaClass(), "", nullptr, "a kind none has: nothing, not the first of all"},
		{nullptr, "", "Lamp", "no filter: the first of all"},
		{oCTRegisterClass<oCTestPulseCpntSettings>::MetaClass(), "Gate", "Gate", "a name still picks by name"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// A fresh owner for each row keeps the filter and name of one row out of the next.
		oCTestCpntSettings owner;
		oCEntityCpntPicker& picker = owner.m_oFollower;
		// The second argument of SetMetaClassFilter turns first found on along with the filter.
		// One of the two branches has to do it, since an empty picker otherwise resolves to null.
		if (c.m_pFilter)
			picker.SetMetaClassFilter(*c.m_pFilter, true);
		else
			picker.SetEmptyIsFirstFound(true);
		// An empty name leaves the selection untouched. In the last row Gate is not of the pulse
		// kind and is still found, so the filter narrows first found but not a lookup by name.
		if (*c.m_szName)
			picker.SetCpntName(oCTStr<char>(c.m_szName));
		EXPECT_EQ(picker.GetCpnt(entity), c.m_szFound ? oTestCpnt(entity, c.m_szFound) : nullptr);
	}
}

// A listener copies its own kind's slot of what is published: one callback
// per real change; a NaN is always a change.
TEST(EntityValues, Listeners)
{
	struct oSCase
	{
		char const* m_szWhy;
		// Gives the listener both its starting value and the kind of slot it reads.
		oCEntityValueUnion m_oDefault;
		std::vector<oCEntityValueUnion> m_aPublished;
		// One "L.got(value)" for each expected callback, in order and separated by spaces.
		char const* m_szTrace;
	};
	oCEntityValueUnion boolWithFloat(true);
	// Each kind has its own slot, and SetValue writes one slot and makes that kind current. The
	// float must go in before the last bool: the other way round this would be a float publisher.
	boolWithFloat.SetValue(2.5f);
	boolWithFloat.SetValue(true); // a bool publisher whose float slot holds 2.5
	// NaN compares unequal even to itself, so a listener that already holds it still sees a
	// change.
	float const nan = std::nanf("");
	// Every row starts from its default, so a first published value equal to it is silent. The int
	// row begins at 3: publishing 3 calls nothing, publishing 4 calls once.
	oSCase const cases[] = {
		{"a repeated value calls once", oCEntityValueUnion(0.f), {oCEntityValueUnion(1.f), oCEntityValueUnion(1.f)}, "L.got(1)"},
		{"a repeated NaN calls twice", oCEntityValueUnion(0.f), {oCEntityValueUnion(nan), oCEntityValueUnion(nan)}, "L.got(nan) L.got(nan)"},
		{"a float listener on a bool publisher reads the float slot", oCEntityValueUnion(0.f), {boolWithFloat}, "L.got(2.5)"},
		{"the default kind decides: an int listener", oCEntityValueUnion(3), {oCEntityValueUnion(3), oCEntityValueUnion(4)}, "L.got(4)"},
		{"strings compare their text", oCEntityValueUnion(oCTStrLiteral<char>("a")),
			{oCEntityValueUnion(oCTStrLiteral<char>("a")), oCEntityValueUnion(oCTStrLiteral<char>("b"))}, "L.got(b)"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSTestTemplate t;
		oSEntityWorld world;
		t.Add("P");
		oCTestCpntSettings& l = t.Add("L");
		// The default and the signal are set before Spawn, because the listener is already
		// expected to be connected when Spawn returns.
		l.m_oListen.GrabDefaultValue() = c.m_oDefault;
		l.m_oListen.SetCpntAndSignal(oCTStrLiteral<char>("P"), oCTestCpnt::c_iValueId);
		oCEntity& entity = world.Spawn(t.Register());
		EXPECT_TRUE(oTestCpnt(entity, "L")->m_oListener.IsConnected());
		// Cleared after the spawn, so that the trace holds only what the published values cause.
		oSEntityTrace::Clear();
		for (oCEntityValueUnion const& v : c.m_aPublished)
			oTestCpnt(entity, "P")->Publish(v);
		std::string trace = oSEntityTrace::Text();
		EXPECT_EQ(trace, c.m_szTrace);
	}
}

// Listeners that find no publisher keep the default; the activation
// signals of every component can be listened to.
TEST(EntityValues, ListenerConnections)
{
	oSTestTemplate t;
	oSEntityWorld world;
	t.Add("P");
	oCTestCpntSettings& missing = t.Add("Missing");
	missing.m_oListen.GrabDefaultValue() = oCEntityValueUnion(7.f);
	// No component has this name, so the search for the publisher fails.
	missing.m_oListen.SetCpntAndSignal(oCTStrLiteral<char>("Nobody"), oCTestCpnt::c_iValueId);
	oCTestCpntSettings& wrongId = t.Add("WrongId");
	// Here the component exists but has no value signal under this id, a different way to stay
	// unconnected.
	wrongId.m_oListen.SetCpntAndSignal(oCTStrLiteral<char>("P"), 12345);
	oCTestCpntSettings& active = t.Add("Active");
	// The default has to be false: activation publishes true, and with a default of true there
	// would be no change and no callback.
	active.m_oListen.GrabDefaultValue() = oCEntityValueUnion(false);
	active.m_oListen.SetCpntAndSignal(oCTStrLiteral<char>("P"), oIEntityCpnt::c_iActivatedSignalId);
	oCEntity& entity = world.Spawn(t.Register());
	EXPECT_FALSE(oTestCpnt(entity, "Missing")->m_oListener.IsConnected());
	EXPECT_EQ(oTestCpnt(entity, "Missing")->m_oListener.GetValue().GetFloat(), 7.f);
	EXPECT_FALSE(oTestCpnt(entity, "WrongId")->m_oListener.IsConnected());
	oSEntityTrace::Clear();
	oIEntityCpnt::SafeActivate(oTestCpnt(entity, "P"));
	// The callback stands between P's own marks, so the listener runs inside SafeActivate and not
	// after it has finished.
	EXPECT_EQ(oSEntityTrace::Text(), "P> Active.got(true) P* P+");
	EXPECT_TRUE(oTestCpnt(entity, "Active")->m_oListener.GetValue().GetBool());

	// Destruction disconnects: a listener that skipped Destroy leaves no call.
	{
		// The picker is declared last and so is destroyed first; the listener must be able to
		// disconnect without it.
		oCEntityCpntValueListener listener;
		oCEntityCpntValuePicker picker;
		picker.SetCpntAndSignal(oCTStrLiteral<char>("P"), oCTestCpnt::c_iValueId);
		listener.Init(entity, picker);
		EXPECT_TRUE(listener.IsConnected());
		// Exactly one connection: WrongId never connected, and Active listens to the activation
		// signal, not to this one.
		EXPECT_EQ(oTestCpnt(entity, "P")->GrabValueSignal(oCTestCpnt::c_iValueId)->GetLength(), 1u);
	}
	EXPECT_EQ(oTestCpnt(entity, "P")->GrabValueSignal(oCTestCpnt::c_iValueId)->GetLength(), 0u);
}

TEST(EntityValues, UnionCopyAndFormat)
{
	// The vectors are equal and only the unit differs. CopyValue returns whether the value
	// changed, so a caller can't learn of a new unit from its result.
	oCEntityValueUnion a(oCVec3(1.f, 2.f, 3.f));
	oCEntityValueUnion b(oCVec3(1.f, 2.f, 3.f));
	b.SetUnit(oEEntityValueUnionDataUnit::Angle);
	EXPECT_FALSE(a.CopyValue(b)) << "same vector";
	EXPECT_EQ(a.GetUnit(), oEEntityValueUnionDataUnit::Angle) << "the unit is copied in any case";
	// Only Z differs now, 3 against 4, and one differing component is enough for a change.
	b.SetValue(oCVec3(1.f, 2.f, 4.f));
	EXPECT_TRUE(a.CopyValue(b));
	EXPECT_EQ(a.GetVec3().m_fZ, 4.f);

	struct oSCase
	{
		oCEntityValueUnion m_oValue;
		char const* m_szText;
	};
	oCEntityValueUnion unknown;
	// A kind outside the known ones, to show that formatting falls back to a fixed text.
	unknown.SetType(oCEntityValueUnion::EType(9));
	oSCase const cases[] = {
		{oCEntityValueUnion(1.5f), "1.5"},
		{oCEntityValueUnion(-3), "-3"},
		{oCEntityValueUnion(true), "true"},
		{oCEntityValueUnion(oCTStrLiteral<char>("door")), "door"},
		{unknown, "???"},
	};
	for (oSCase const& c : cases)
	{
		oCTString<char> text;
		c.m_oValue.FormatValue(text);
		EXPECT_EQ(oText(text), c.m_szText);
	}
	// The loop runs up to Count, so a kind added without a label fails here with its number.
	for (int kind = 0; kind < oCEntityValueUnion::Count; ++kind)
		EXPECT_TRUE(oCEntityValueUnion::GetLabel(kind).IsNotEmpty()) << kind;
	// These two pin labels to fixed numbers; inserting a kind or unit before them shifts the
	// labels and fails the test.
	EXPECT_TRUE(oCEntityValueUnion::GetLabel(7).Equals(oCTStrLiteral<char>("Ptr")));
	EXPECT_TRUE(oEEntityValueUnionDataUnit::GetLabel(2).Equals(oCTStrLiteral<char>("Ratio")));
}

// The four texts of the picker check, each attached to the template's owner.
TEST(EntityValues, PickerChecks)
{
	struct oSCase
	{
		char const* m_szWhy;
		// The loop below runs from 0 up to and including this value: -1 adds no entry, 0 adds
		// "Only", 1 adds "Only" and "Second".
		int m_iEntriesOfClass;  // test entries besides the owner
		char const* m_szSelect; // null: leave empty
		char const* m_szManual; // typed before choosing the manual entry
		oSGameReportLevel::EType m_eLevel;
		char const* m_szText;
	};
	oSCase const cases[] = {
		{"first found with exactly one candidate", 0, nullptr, nullptr, oSGameReportLevel::Warn,
			"Mandatory component not set in picker : Owner have automatically found a component of type Nothing (Only)."},
		{"first found with none", -1, nullptr, nullptr, oSGameReportLevel::Error,
			"Mandatory component not set in picker : Owner need a component of type Nothing (0 found)"},
		{"first found with several", 1, nullptr, nullptr, oSGameReportLevel::Error,
			"Mandatory component not set in picker : Owner has found many components of type Nothing (2 found)"},
		{"manual name chosen but empty", 0, "(Manual Name)", nullptr, oSGameReportLevel::Warn, "Owner Manual Name is set but is empty."},
		{"manual name that names nothing", 0, "(Manual Name)", "Ghost", oSGameReportLevel::Warn,
			"Owner is unable to find a cpnt with name 'Ghost'"},
		{"selected name that names nothing", 0, "Ghost", nullptr, oSGameReportLevel::Warn, "Owner is unable to find a cpnt with name 'Ghost'"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSTestTemplate t;
		// Owner is not of the filtered class and is not counted as a candidate, which is why the
		// row with -1 reports 0 found.
		oCTestCpntSettings& owner = t.Add("Owner");
		for (int i = 0; i <= c.m_iEntriesOfClass; ++i)
		{
			oCTestNoCpntSettings* s = oCTRegisterClass<oCTestNoCpntSettings>::MetaClass()->CreateObjectPtrT<oCTestNoCpntSettings>();
			s->SetName(oCTStr<char>(i == 0 ? "Only" : "Second"));
			t.m_oSettings.AddEntityCpntSettings(*s);
		}
		oCEntityCpntPicker& picker = owner.m_oActivationTarget;
		// Rows without a selection test first found, so only they get the class filter.
		if (!c.m_szSelect)
			picker.SetMetaClassFilter(*oCTRegisterClass<oCTestNoCpntSettings>::MetaClass(), true);
		// The name is typed first and the manual entry chosen after it. In reverse order Ghost
		// would end up as the selected name, which is the last row's case.
		if (c.m_szManual)
			picker.SetCpntName(oCTStr<char>(c.m_szManual));
		if (c.m_szSelect)
			picker.SetCpntName(oCTStr<char>(c.m_szSelect));
		oCGameReport report;
		picker.GameCheck(oSGameCheck::PreStart, report, t.Register());
		// An assertion that stops the test, since entry 0 is read next.
		ASSERT_EQ(report.GetEntries().GetLength(), 1u);
		EXPECT_EQ(report.GetEntries()[0]->GetLevel(), c.m_eLevel);
		EXPECT_EQ(oText(report.GetEntries()[0]->GetText()), c.m_szText);
		// A second, empty report shows that the same faulty picker adds nothing in the later
		// phase.
		oCGameReport later;
		picker.GameCheck(oSGameCheck::PostStart, later, t.m_oSettings);
		EXPECT_TRUE(later.GetEntries().IsEmpty()) << "pre-start only";
	}
}
