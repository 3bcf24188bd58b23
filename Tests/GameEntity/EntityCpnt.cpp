// Component activation and life: the counted transitions, chaining through
// the three pickers, one-shot pulses, save records across spawns, the loop
// guard, unique names and the update phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "EntityTestTypes.h"
#include "Support/TestReflection.h"

namespace
{
	// "A=1 B=0": the records in order.
	std::string oRecordsText(oCTestRecords const& records)
	{
		std::string text;
		// The separator goes in front of every entry but the first, so no records give an empty
		// text and one record gives "A=1" without a trailing blank.
		for (oCEntityCpntPersistentData const* r : records.Get())
			text += (text.empty() ? "" : " ") + std::string(r->GetName().GetName().GetPtr(), r->GetName().GetName().GetLength()) +
					(r->IsActivated() ? "=1" : "=0");
		return text;
	}

	oIEntityCpnt* oCpnt(oCEntity* entity, char const* name) { return oTestCpnt(*entity, name); }

	// Takes the caller's pointer by reference and nulls it, so a row cannot go on using the
	// despawned entity. Whatever a row still needs from it, such as its settings, has to be
	// fetched before this call.
	void oDespawn(oSEntityWorld& world, oCEntity*& entity)
	{
		// The teardown is complete when this returns: the despawn row sees its unlink and destroy
		// lines without running a frame.
		world.m_oContext.GrabOwnSpawner().DespawnObject(*entity);
		entity = nullptr;
	}

	// One scenario. The build step runs before the spawn, since links and records are looked up
	// while spawning; the act step runs after the trace is cleared, so start-up lines stay out of
	// the expected text.
	struct oSActivationRow
	{
		char const* m_szWhy;
		std::function<void(oSTestTemplate&, oCTestRecords&)> m_fnBuild;
		// The entity pointer is passed by reference because an act may despawn the entity and put
		// a newly spawned one in its place.
		std::function<void(oSEntityWorld&, oCEntity*&, oCTestRecords&)> m_fnAct;
		char const* m_szTrace;
		char const* m_szRecords; // null: not looked at
	};
} // namespace

TEST(EntityCpnt, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oIEntityCpntSettings", 207651625, "oISerializable", 1, 6, true},
		{"oIEntityCpnt", 207651628, nullptr, 1, 0, true},
		{"oCEntityCpntPersistentData", 223463865, "oISerializable", 1, 1, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_TRUE(oCTRegisterClass<oIEntityCpntSettings>::MetaClass()->GetLabel() == "Entity Component Settings");
	EXPECT_TRUE(oCTRegisterClass<oCEntityCpntPersistentData>::MetaClass()->GetLabel() == "Entity Cpnt Persistent Data");
	// Settings are never copied: the registry has no copy entry.
	oCTestCpntSettings settings;
	EXPECT_EQ(oCTRegisterClass<oCTestCpntSettings>::MetaClass()->CopyCreateObject(&settings), nullptr);
	for (unsigned id : {8106u, 8107u, 8108u, 8109u})
		EXPECT_NE(oCTRegisterClass<oCEntityCpntPersistentData>::MetaClass()->FindMethod(id, false), nullptr) << id;
}

// Each row builds a template (and records), spawns one entity, clears the
// trace and acts; the trace of the act and the records after it are checked.
// Marks: > activating, * InternActivate, + activated, < deactivating,
// ~ InternDeactivate, - deactivated, .on/.off the two value signals.
TEST(EntityCpnt, ActivationTrace)
{
	// The returned lambda keeps the bare pointer, not a copy of the text. That holds for the
	// string literals used below; a name from a temporary string would dangle by the time the row
	// runs.
	auto const activate = [](char const* name) {
		return [name](oSEntityWorld&, oCEntity*& e, oCTestRecords&) { oIEntityCpnt::SafeActivate(oCpnt(e, name)); };
	};
	auto const deactivate = [](char const* name) {
		return [name](oSEntityWorld&, oCEntity*& e, oCTestRecords&) { oIEntityCpnt::SafeDeactivate(oCpnt(e, name)); };
	};
	oSActivationRow const rows[] = {
		{"activating an active component does nothing", [](oSTestTemplate& t, oCTestRecords&) { t.Add("A", true); }, activate("A"), "",
			nullptr},
		{"deactivating an inactive one with nothing pending does nothing", [](oSTestTemplate& t, oCTestRecords&) { t.Add("A"); },
			deactivate("A"), "", nullptr},
		{"the activation target follows an activation, the deactivation target a deactivation",
			[](oSTestTemplate& t, oCTestRecords&) {
				oCTestCpntSettings& a = t.Add("A");
				t.Add("B");
				t.Add("C");
				// A target is switched completely inside the transition that names it: B runs from
				// B> to B+ between A* and A+, and C likewise between A~ and A-. B stays active
				// when A stops, because a target is a single push, unlike a follower.
				a.m_oActivationTarget.SetCpntName(oCTStrLiteral<char>("B"));
				a.m_oDeactivationTarget.SetCpntName(oCTStrLiteral<char>("C"));
			},
			[](oSEntityWorld&, oCEntity*& e, oCTestRecords&) {
				oIEntityCpnt::SafeActivate(oCpnt(e, "A"));
				oIEntityCpnt::SafeDeactivate(oCpnt(e, "A"));
			},
			"A> A* B> B* B+ A+ A< A~ C> C* C+ A-", nullptr},
		{"deactivating itself inside InternActivate finishes the activation and its chain first",
			[](oSTestTemplate& t, oCTestRecords&) {
				oCTestCpntSettings& a = t.Add("A");
				// The request arrives while A is still activating, so it has to wait: B is brought
				// up and A+ is traced before A< appears. The follower then goes down inside A's
				// deactivation, between A~ and A-.
				a.m_bSelfDeactivate = true;
				a.m_oFollower.SetCpntName(oCTStrLiteral<char>("B"));
				t.Add("B");
			},
			activate("A"), "A> A* B> B* B+ A+ A< A~ B< B~ B- A-", nullptr},
		{"mutual followers: each switches the other once, the way back is ignored",
			[](oSTestTemplate& t, oCTestRecords&) {
				// Activating A activates B, whose follower is A again. A is already on its way up,
				// so that request adds no second A>, and the same holds on the way down.
				t.Add("A").m_oFollower.SetCpntName(oCTStrLiteral<char>("B"));
				t.Add("B").m_oFollower.SetCpntName(oCTStrLiteral<char>("A"));
			},
			[](oSEntityWorld&, oCEntity*& e, oCTestRecords&) {
				oIEntityCpnt::SafeActivate(oCpnt(e, "A"));
				oIEntityCpnt::SafeDeactivate(oCpnt(e, "A"));
			},
			"A> A* B> B* B+ A+ A< A~ B< B~ B- A-", nullptr},
		{"auto-deactivate: one request pulses the values (on: 1 then 0, off: 0 then 1)",
			[](oSTestTemplate& t, oCTestRecords&) {
				oCTestCpntSettings& a = t.Add("A");
				// The values change ahead of the matching Intern call: on1 and off0 come before
				// A*, on0 and off1 before A~. Code in either call therefore sees the values
				// already switched.
				a.SetAutoDeactivate(true);
				a.m_bTraceValues = true;
			},
			activate("A"), "A> A.on1 A.off0 A* A+ A< A.on0 A.off1 A~ A-", nullptr},
		{"AutoDeactivate() inside InternActivate is the same pulse",
			[](oSTestTemplate& t, oCTestRecords&) { t.Add("A").m_bPulse = true; }, activate("A"), "A> A* A+ A< A~ A-", nullptr},
		{"a request queued during a deactivation is replayed after it",
			[](oSTestTemplate& t, oCTestRecords&) {
				oCTestCpntSettings& a = t.Add("A", true);
				// A is still going down when B's activation asks for it again, so the request
				// waits until A- and then runs as A> A* A+. The chain ends there because the
				// deactivation target is not used by an activation; both components end up active.
				a.m_oDeactivationTarget.SetCpntName(oCTStrLiteral<char>("B"));
				t.Add("B").m_oActivationTarget.SetCpntName(oCTStrLiteral<char>("A"));
			},
			deactivate("A"), "A< A~ B> B* B+ A- A> A* A+", nullptr},
		{"a record switched by Sc_Deactivate while despawned starts the component inactive, though it activates on start",
			[](oSTestTemplate& t, oCTestRecords& r) {
				t.Add("A", true);
				// Record and setting both say active at first, so only the record's later switch
				// to 0 can explain an inactive start.
				r.Add("A", true);
			},
			[](oSEntityWorld& w, oCEntity*& e, oCTestRecords& r) {
				// Read before the despawn nulls the pointer. The reference stays good because the
				// settings belong to the template, which outlives the entity.
				oCEntitySettings const& settings = e->GetEntitySettings();
				oDespawn(w, e);
				// The despawn itself left the record at 1; this call, made with no live component,
				// is what turns it to 0. The respawn then shows A.link followed directly by A.end,
				// with no A> between them.
				r.m_ap[0]->Sc_Deactivate();
				e = &w.Spawn(settings, &r);
				oSEntityTrace::Add(oCpnt(e, "A")->IsActivated() ? "active" : "inactive");
			},
			"A< A~ A- A.unlink A.destroy A.init A.link A.end inactive", "A=0"},
		{"a component chained during the start-up pass leaves its record alone",
			[](oSTestTemplate& t, oCTestRecords& r) {
				// B comes up through A during the spawn while its record says 0. Had the chain
				// written to the record, the expected text would be "A=1 B=1".
				t.Add("A", true).m_oFollower.SetCpntName(oCTStrLiteral<char>("B"));
				t.Add("B");
				r.Add("A", true);
				r.Add("B", false);
			},
			[](oSEntityWorld&, oCEntity*& e, oCTestRecords&) { oSEntityTrace::Add(oCpnt(e, "B")->IsActivated() ? "B on" : "B off"); },
			"B on", "A=1 B=0"},
		{"after the start-up pass the records follow every change",
			[](oSTestTemplate& t, oCTestRecords& r) {
				t.Add("A", true);
				t.Add("B");
				// The records start out equal to the start-up state, so "A=0 B=1" can come only
				// from the two requests made in the act.
				r.Add("A", true);
				r.Add("B", false);
			},
			[](oSEntityWorld&, oCEntity*& e, oCTestRecords&) {
				oIEntityCpnt::SafeDeactivate(oCpnt(e, "A"));
				oIEntityCpnt::SafeActivate(oCpnt(e, "B"));
			},
			"A< A~ A- B> B* B+", "A=0 B=1"},
		{"a despawn stops the active components quietly and keeps every record",
			[](oSTestTemplate& t, oCTestRecords& r) {
				oCTestCpntSettings& a = t.Add("A", true);
				// Value tracing is on to prove silence: no A.on0 or A.off1 appears in the expected
				// trace. The follower link is not used either, since B stops after A- and not
				// inside A's deactivation as it would on a normal request.
				a.m_bTraceValues = true;
				a.m_oFollower.SetCpntName(oCTStrLiteral<char>("B"));
				t.Add("B");
				r.Add("A", true);
				r.Add("B", true);
			},
			[](oSEntityWorld& w, oCEntity*& e, oCTestRecords&) { oDespawn(w, e); },
			"A< A~ A- B< B~ B- A.unlink B.unlink A.destroy B.destroy", "A=1 B=1"},
		{"a script switches a live component through its record",
			[](oSTestTemplate& t, oCTestRecords& r) {
				t.Add("A");
				r.Add("A", false);
			},
			[](oSEntityWorld&, oCEntity*& e, oCTestRecords& r) {
				// The record was tied to the component at spawn, so switching it runs the full
				// transition at once, and the state read on the next line is already the new one.
				r.m_ap[0]->Sc_ToggleActivation();
				oSEntityTrace::Add(r.m_ap[0]->Sc_IsActivated() ? "set" : "unset");
				r.m_ap[0]->Sc_Deactivate();
			},
			"A> A* A+ set A< A~ A-", "A=0"},
	};
	for (oSActivationRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// The order of these locals matters: they are destroyed in reverse, so the world and any
		// entity still in it go first, while the template and records they refer to still exist.
		oSTestTemplate t;
		oCTestRecords records;
		oSEntityWorld world;
		row.m_fnBuild(t, records);
		oCEntity* entity = &world.Spawn(t.Register(), &records);
		oSEntityTrace::Clear();
		row.m_fnAct(world, entity, records);
		// The whole text is compared, so an extra transition or a changed order fails a row just
		// as a missing line does.
		EXPECT_EQ(oSEntityTrace::Text(), row.m_szTrace);
		if (row.m_szRecords)
		{
			EXPECT_EQ(oRecordsText(records), row.m_szRecords);
		}
	}
}

// The start-up of an entity: creation, links, then activation and the end
// of start-up per component, in template order; values say "inactive" at
// Init and the real state at the end.
TEST(EntityCpnt, StartUpOrder)
{
	oSTestTemplate t;
	oSEntityWorld world;
	t.Add("A").m_bTraceValues = true;
	t.Add("B", true).m_bTraceValues = true;
	// Cleared before the spawn here, as the start-up itself is what gets checked.
	oSEntityTrace::Clear();
	world.Spawn(t.Register());
	// Every component is initialised before the first one is linked, so a link may name a
	// component that comes later in the template. B shows on1 and off0 twice: once from its
	// activation and once from the state sent at the end of start-up.
	EXPECT_EQ(oSEntityTrace::Text(),
		"A.on0 A.off1 A.init B.on0 B.off1 B.init A.link B.link A.on0 A.off1 A.end B> B.on1 B.off0 B* B+ B.on1 B.off0 B.end");
}

// Designer data that loops: past the bound the chain stops, the component
// is reported and stays inactive; the entity runs on.
TEST(EntityCpnt, ActivationLoopsAreCut)
{
	struct oSCase
	{
		char const* m_szWhy;
		bool m_bMutual;
	};
	for (oSCase const& c : {oSCase{"a pulse whose deactivation target is itself", false}, oSCase{"two pulses that target each other", true}})
	{
		SCOPED_TRACE(c.m_szWhy);
		oSTestTemplate t;
		oSEntityWorld world;
		oCTestCpntSettings& a = t.Add("A");
		a.SetAutoDeactivate(true);
		// An auto-deactivating component goes down after each activation, and its deactivation
		// target then asks for the next one, so without a bound neither case would end. In the
		// first case A asks for itself; in the second A and B take turns.
		a.m_oDeactivationTarget.SetCpntName(oCTStrLiteral<char>(c.m_bMutual ? "B" : "A"));
		oCTestCpntSettings& b = t.Add("B");
		b.SetAutoDeactivate(true);
		b.m_oDeactivationTarget.SetCpntName(oCTStrLiteral<char>("A"));
		oCEntity& entity = world.Spawn(t.Register());
		oSEntityTrace::Clear();
		oIEntityCpnt::SafeActivate(oTestCpnt(entity, "A"));
		size_t const activations = std::count(oSEntityTrace::Lines().begin(), oSEntityTrace::Lines().end(), std::string("A*"));
		// More than one activation proves that the loop really ran; the upper limit proves that
		// the guard stopped it.
		EXPECT_GT(activations, 1u);
		EXPECT_LE(activations, size_t(oIEntityCpnt::c_uMaxTransitionNesting));
		for (char const* name : {"A", "B"})
		{
			EXPECT_FALSE(oTestCpnt(entity, name)->IsActivated()) << name;
			// Requests still waiting when the chain is cut must be dropped as well, or a leftover
			// count would carry over into the next request.
			EXPECT_EQ(oTestCpnt(entity, name)->GetPendingActivations(), 0u) << name;
		}
		// The guard holds again for a later request.
		oIEntityCpnt::SafeActivate(oTestCpnt(entity, "B"));
		EXPECT_FALSE(oTestCpnt(entity, "A")->IsActivated());
		EXPECT_FALSE(oTestCpnt(entity, "B")->IsActivated());
	}
}

TEST(EntityCpnt, UniqueNames)
{
	struct oSCase
	{
		std::vector<char const*> m_aTaken;
		char const* m_szRequested;
		char const* m_szExpected;
		char const* m_szWhy;
	};
	oSCase const cases[] = {
		{{}, "Timer", "Timer", "a free name stays"},
		{{"Timer"}, "Timer", "Timer_1", "a taken name gets a counter after a separator"},
		{{"Timer", "Timer_1"}, "Timer", "Timer_2", "the counter grows past every taken name"},
		{{"Door07"}, "Door07", "Door08", "trailing digits count on, zero-padded, without separator"},
		{{"Wave_"}, "Wave_", "Wave_1", "a name ending in the separator gets none added"},
		{{"Door", "Door_1"}, "Door", "Door_2", "Door with Door and Door_1 taken"},
		{{"Test"}, "", "Test_1", "an empty request takes the default name, the class label"},
		{{"Door9"}, "Door9", "Door10", "the counter may outgrow its digits"},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oSTestTemplate t;
		// The taken names pass through the same naming as the request, so they must be free in the
		// order listed: "Door_1" keeps its text because only "Door" is there when it is added.
		for (char const* name : c.m_aTaken)
			t.Add(name);
		oCTestCpntSettings& added = t.Add(c.m_szRequested);
		EXPECT_TRUE(added.GetCpntId().GetName() == c.m_szExpected) << added.GetCpntId().GetName().GetPtr();
	}
	// Without owner settings the request is kept as it is.
	oCTestCpntSettings alone;
	alone.SetName(oCTStrLiteral<char>("Timer"));
	// With no owner there are no siblings to compare with, so giving the name a second time leaves
	// "Timer" and does not make it "Timer_1".
	alone.SetName(alone.GetCpntId().GetName());
	EXPECT_TRUE(alone.GetCpntId().GetName() == "Timer");
}

TEST(EntityCpnt, NamesAndColours)
{
	oCTestCpntSettings s;
	s.SetName(oCTStrLiteral<char>("Lamp"));
	// The text starts non-empty to show that the call appends, which is why it is cleared before
	// each later call.
	oCTString<char> full("x:");
	s.ComputeFullName(full, false, true, true);
	EXPECT_TRUE(full == "x:Lamp") << "appends; no owner object, no group";
	s.SetGroup(oCTStrLiteral<char>("Lights"));
	full.Clear();
	s.ComputeFullName(full, false, true, true);
	EXPECT_TRUE(full == "Lights\\Lamp");
	full.Clear();
	// The last flag decides whether the group is put in front: with false, "Lights" is left out
	// although it is still set.
	s.ComputeFullName(full, false, true, false);
	EXPECT_TRUE(full == "Lamp");
	oCColor const clear = s.GetFinalPinColor();
	EXPECT_EQ(clear.m_fA, 0.f) << "black shows as transparent black";
	// Black with an alpha of its own keeps it, so 0.5 comes back unchanged.
	s.SetPinColor(oCColor(0.f, 0.f, 0.f, 0.5f));
	EXPECT_EQ(s.GetFinalPinColor().m_fA, 0.5f);
	oCTString<char> shortName;
	// The short name leaves the group out, though "Lights" is still set here.
	s.BuildShortName(shortName);
	EXPECT_TRUE(shortName == "Lamp");
}

// Components join a phase in InternActivate and leave it in
// InternDeactivate; priorities order the shared steps; the delta follows the
// entity's time scale while the last time stays raw.
TEST(EntityCpnt, UpdatePhases)
{
	oSTestTemplate t;
	oSEntityWorld world;
	t.Add("Low", true).m_iStepPriority = 10;
	t.Add("High", true).m_iStepPriority = 20;
	t.Add("Low2", true).m_iStepPriority = 10;
	// Shares priority 10 but does not activate on start, so it never joins the phase and no
	// Idle.step may appear in the trace.
	t.Add("Idle").m_iStepPriority = 10;
	oCEntity& entity = world.Spawn(t.Register());
	oCScheduler& step = world.m_oContext.GrabStepUpdateScheduler();
	// Three active components give two steps: High alone at 20, Low and Low2 together at 10.
	EXPECT_EQ(step.GetStepsCount(), 2u) << "one shared step per priority";
	entity.SetTimeScale(0.5f);
	oSEntityTrace::Clear();
	world.Frame(0.04f);
	// The higher priority runs first; within one priority the components run in template order.
	EXPECT_EQ(oSEntityTrace::Text(), "High.step Low.step Low2.step");
	oCTestCpnt* low = oTestCpnt(entity, "Low");
	ASSERT_EQ(low->m_afSteps.size(), 1u);
	// The frame of 0.04 times the entity's scale of 0.5 gives 0.02, while the last time below
	// still holds the unscaled 0.04.
	EXPECT_FLOAT_EQ(low->m_afSteps[0], 0.02f);
	EXPECT_FLOAT_EQ(low->GetLastTime().m_fDelta, 0.04f);
	EXPECT_TRUE(low->IsConnectedToStepUpdate());

	oIEntityCpnt::SafeDeactivate(oTestCpnt(entity, "High"));
	EXPECT_EQ(step.GetStepsCount(), 1u) << "the last component of a priority takes its step away";
	oIEntityCpnt::SafeDeactivate(low);
	// Low and Low2 share one step, so both have to leave before the count can reach 0.
	oIEntityCpnt::SafeDeactivate(oTestCpnt(entity, "Low2"));
	EXPECT_EQ(step.GetStepsCount(), 0u);
	EXPECT_FALSE(low->IsConnectedToStepUpdate());
}
