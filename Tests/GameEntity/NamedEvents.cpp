// Named events: the two channels, the sender and listener components, their
// stored forms and checks, event payloads, and a listener that raises its
// own event.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Basis/oGameReport.h"
#include "EntityTestTypes.h"
#include "GameEntity/oEntityNamedEvent.h"
#include "Support/CountingNew.h"
#include "Support/TestFiles.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	std::string oEventData(char const* name) { return oTestReadFile(std::string(TARN_TEST_DATA) + "/" + name); }

	// The entry joins the template before its fields are filled. Callers set the event name, scope
	// and target through the returned reference, and have to do so before the template is
	// registered and spawned.
	template <class T>
	T& oAddEventEntry(oSTestTemplate& t, char const* name)
	{
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(oCTStr<char>(name));
		t.m_oSettings.AddEntityCpntSettings(*s);
		return *s;
	}

	// "S" sends, "LE" listens on the entity and activates "T", "LS" listens
	// on the scene and activates "U"; both listeners hear "ATTACK".
	struct oSEventTemplate
	{
		// Declared first because members initialise in declaration order and each reference below
		// is made by adding an entry to this template. The entries therefore go in as S, LE, LS,
		// T, U.
		oSTestTemplate m_oTemplate;
		oCEntityCpntNamedEventSenderSettings& m_oSender = oAddEventEntry<oCEntityCpntNamedEventSenderSettings>(m_oTemplate, "S");
		oCEntityCpntNamedEventListenerSettings& m_oEntityListener = oAddEventEntry<oCEntityCpntNamedEventListenerSettings>(m_oTemplate, "LE");
		oCEntityCpntNamedEventListenerSettings& m_oSceneListener = oAddEventEntry<oCEntityCpntNamedEventListenerSettings>(m_oTemplate, "LS");
		oCTestCpntSettings& m_oT = m_oTemplate.Add("T");
		oCTestCpntSettings& m_oU = m_oTemplate.Add("U");

		// The scopes of the sender and of LE are left at their default, the entity; a test that
		// needs the scene channel sets the sender's scope itself.
		oSEventTemplate()
		{
			m_oSender.m_sEventName = "ATTACK";
			for (oCEntityCpntNamedEventListenerSettings* l : {&m_oEntityListener, &m_oSceneListener})
			{
				l->m_sEventName = "ATTACK";
				// Listeners must already be active when an event is raised, so they start with the
				// entity. S, T and U are not started here: the tests activate S, and a run of T or
				// U then shows that a listener reacted.
				l->SetActivateOnStart(true);
			}
			m_oEntityListener.m_oTarget.SetCpntName("T");
			m_oSceneListener.m_oTarget.SetCpntName("U");
			m_oSceneListener.m_eScope = oSEntityEventScope::EntitySceneContext;
		}
	};

	// Code subscribed to the scene's channel.
	struct oSEventRecorder
	{
		void OnEvent(oCGameNamedEvent const& event)
		{
			m_asNames.push_back(oTestStr(event.GetName()));
			// GetPayload gives null for a record of another kind, so m_afHitX can be shorter than
			// m_asNames and the two are not matched by index.
			if (oCGameNamedHitEvent const* hit = event.GetPayload<oCGameNamedHitEvent>())
				m_afHitX.push_back(hit->m_v3Point.m_fX);
		}
		std::vector<std::string> m_asNames;
		std::vector<float> m_afHitX;
	};

	// How often a component ran InternActivate ("<name>*" in the trace).
	int oEventRuns(char const* name)
	{
		// Whole lines are compared, so "T*" is not found inside a longer line. The trace does not
		// tell entities apart, so the count covers every entity that has a component of this name.
		std::string const mark = std::string(name) + "*";
		return int(std::count(oSEntityTrace::Lines().begin(), oSEntityTrace::Lines().end(), mark));
	}

	oIEntityCpnt* oEventCpnt(oCEntity& e, char const* name) { return e.FindFirstEntityCpnt(oCHashId(oCTStr<char>(name)), false); }
} // namespace

TEST(NamedEvents, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oCEntityCpntNamedEventSenderSettings", 265537006, "oIEntityCpntSettings", 1, 1, false},
		{"oCEntityCpntNamedEventSender", 265537009, "oIEntityCpnt", 1, 0, false},
		{"oCEntityCpntNamedEventListenerSettings", 278935827, "oIEntityCpntSettings", 1, 1, false},
		{"oCEntityCpntNamedEventListener", 278935830, "oIEntityCpnt", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCEntityCpntNamedEventSenderSettings>::MetaClass()->GetLabel()), "Named Event Sender");
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCEntityCpntNamedEventListenerSettings>::MetaClass()->GetLabel()), "Named Event Listener");
	oCEntityCpntNamedEventSenderSettings sender;
	// Auto-deactivation is on and locked, so a sender does not stay active after it has raised.
	// The rows below that activate S three times in a row depend on this: each activation has to
	// raise again.
	EXPECT_TRUE(sender.GetDefaultAutoDeactivate());
	EXPECT_TRUE(sender.IsAutoDeactivateLocked());
	EXPECT_EQ(oTestStr(c_sEventAttack), "ATTACK");
	EXPECT_EQ(oTestStr(c_sEventAttackHit), "ATTACK_HIT");
}

// Each row spawns two entities of the template, acts on the first (E1),
// dispatches, and counts the runs of T and U on both.
TEST(NamedEvents, ChannelsAndListeners)
{
	// m_fnBuild edits the settings before they are registered, m_fnAct works on the live entities
	// once the start-up trace is cleared. The counts are what one dispatch after the action must
	// produce.
	struct oSRow
	{
		char const* m_szWhy;
		std::function<void(oSEventTemplate&)> m_fnBuild;
		std::function<void(oSEntityWorld&, oCEntity&)> m_fnAct;
		int m_iT1, m_iU1, m_iT2, m_iU2; // runs of T and U on E1 and E2
	};
	auto const send = [](oSEntityWorld&, oCEntity& e) { oIEntityCpnt::SafeActivate(oEventCpnt(e, "S")); };
	// In the first row S of E1 raises on E1's own channel, LE of E1 queues a message and the
	// dispatch runs T there: 1, 0, 0, 0. With the scene scope LS of both entities hears it, so U
	// runs on each: 0, 1, 0, 1.
	oSRow const rows[] = {
		{"an entity event reaches only the entity's own entity-scope listeners", [](oSEventTemplate&) {}, send, 1, 0, 0, 0},
		{"a scene event reaches every scene-scope listener of every entity, no entity-scope one",
			[](oSEventTemplate& t) { t.m_oSender.m_eScope = oSEntityEventScope::EntitySceneContext; }, send, 0, 1, 0, 1},
		{"names differing only in case never match", [](oSEventTemplate& t) { t.m_oSender.m_sEventName = "Attack"; }, send, 0, 0, 0, 0},
		{"a name is never trimmed", [](oSEventTemplate& t) { t.m_oSender.m_sEventName = "ATTACK "; }, send, 0, 0, 0, 0},
		{"an empty name sends nothing", [](oSEventTemplate& t) { t.m_oSender.m_sEventName = ""; }, send, 0, 0, 0, 0},
		{"a scope from a file other than 0 and 1 sends nothing", [](oSEventTemplate& t) { t.m_oSender.m_eScope = 5; }, send, 0, 0, 0, 0},
		{"a listener of another scope value subscribes nowhere", [](oSEventTemplate& t) { t.m_oEntityListener.m_eScope = 5; }, send, 0, 0,
			0, 0},
		{"three events in one phase: a one-shot target runs three times", [](oSEventTemplate& t) { t.m_oT.m_bPulse = true; },
			[](oSEntityWorld&, oCEntity& e) {
				// Three messages are queued before anything is dispatched. T pulses here, so it is
				// ready again for each one and runs three times; events are not merged.
				for (int i = 0; i < 3; ++i)
					oIEntityCpnt::SafeActivate(oEventCpnt(e, "S"));
			},
			3, 0, 0, 0},
		{"three events in one phase: a target that stays active is activated once", [](oSEventTemplate&) {},
			[](oSEntityWorld&, oCEntity& e) {
				// The same three messages, but T stays active after the first, so the other two
				// find nothing to activate.
				for (int i = 0; i < 3; ++i)
					oIEntityCpnt::SafeActivate(oEventCpnt(e, "S"));
			},
			1, 0, 0, 0},
		{"a listener deactivated before the dispatch does not activate its target", [](oSEventTemplate&) {},
			[](oSEntityWorld&, oCEntity& e) {
				// The event is raised while LE is still active, so its message is already queued.
				// What counts is the listener's state at the dispatch, not at the raise.
				oIEntityCpnt::SafeActivate(oEventCpnt(e, "S"));
				oIEntityCpnt::SafeDeactivate(oEventCpnt(e, "LE"));
			},
			0, 0, 0, 0},
		{"one deactivated and activated again before the dispatch does", [](oSEventTemplate&) {},
			[](oSEntityWorld&, oCEntity& e) {
				// The message queued before the deactivation still takes effect, because LE is
				// active again by the time it is dispatched.
				oIEntityCpnt::SafeActivate(oEventCpnt(e, "S"));
				oIEntityCpnt::SafeDeactivate(oEventCpnt(e, "LE"));
				oIEntityCpnt::SafeActivate(oEventCpnt(e, "LE"));
			},
			1, 0, 0, 0},
		{"a deactivated listener does not hear later events", [](oSEventTemplate&) {},
			[](oSEntityWorld&, oCEntity& e) {
				// Here the order is reversed: LE is off when the event is raised.
				oIEntityCpnt::SafeDeactivate(oEventCpnt(e, "LE"));
				oIEntityCpnt::SafeActivate(oEventCpnt(e, "S"));
			},
			0, 0, 0, 0},
		{"a listener whose picker names nothing queues and activates nothing",
			[](oSEventTemplate& t) { t.m_oEntityListener.m_oTarget.SetCpntName("Nobody"); }, send, 0, 0, 0, 0},
		{"code raises on the entity like the sender", [](oSEventTemplate&) {},
			[](oSEntityWorld&, oCEntity& e) { e.TriggerEvent(oCGameNamedEvent(c_sEventAttack)); }, 1, 0, 0, 0},
		{"code raises on the context like the sender", [](oSEventTemplate&) {},
			[](oSEntityWorld& w, oCEntity&) { w.m_oContext.TriggerEvent(oCGameNamedEvent(c_sEventAttack)); }, 0, 1, 0, 1},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Template and world are made anew for each row, so no setting, subscription or queued
		// message carries over to the next.
		oSEventTemplate t;
		row.m_fnBuild(t);
		oCEntitySettings& settings = t.m_oTemplate.Register();
		oSEntityWorld world;
		oCEntity& e1 = world.Spawn(settings);
		oCEntity& e2 = world.Spawn(settings);
		// Messages from the spawn are dispatched first and the trace is cleared after that, so the
		// counts below hold only what the row's action caused.
		world.m_oContext.DispatchMessages();
		oSEntityTrace::Clear();
		row.m_fnAct(world, e1);
		EXPECT_EQ(oEventRuns("T") + oEventRuns("U"), 0) << "nothing reacts inside the raise";
		world.m_oContext.DispatchMessages();
		// Both entities' components trace under the same names: count per
		// entity through the components' own states instead.
		int const t1 = oEventRuns("T");
		int const u1 = oEventRuns("U");
		EXPECT_EQ(t1, row.m_iT1 + row.m_iT2);
		EXPECT_EQ(u1, row.m_iU1 + row.m_iU2);
		// A pulsing T is no longer active after its run, so its state could not show where it ran;
		// the state is read only for a T that stays active.
		if (row.m_iT1 + row.m_iT2 == 1 && !t.m_oT.m_bPulse)
		{
			EXPECT_EQ(oEventCpnt(e1, "T")->IsActivated(), row.m_iT1 == 1);
			EXPECT_EQ(oEventCpnt(e2, "T")->IsActivated(), row.m_iT2 == 1);
		}
		if (row.m_iU1 + row.m_iU2 > 0)
		{
			EXPECT_EQ(oEventCpnt(e1, "U")->IsActivated(), row.m_iU1 == 1);
			EXPECT_EQ(oEventCpnt(e2, "U")->IsActivated(), row.m_iU2 == 1);
		}
		EXPECT_TRUE(world.m_oContext.GetMessenger()->IsEmpty());
	}
}

TEST(NamedEvents, CodeOnTheSceneChannelAndPayloads)
{
	oSEventTemplate t;
	t.m_oSender.m_eScope = oSEntityEventScope::EntitySceneContext;
	oCEntitySettings& settings = t.m_oTemplate.Register();
	oSEntityWorld world;
	oCEntity& e = world.Spawn(settings);
	oSEventRecorder recorder;
	// The recorder is on the signal itself and not behind a listener component, so it is called
	// inside the raise. That is why the expectations below hold before any dispatch.
	world.m_oContext.m_oNamedEventSignal.Add(&recorder, &oSEventRecorder::OnEvent);
	oIEntityCpnt::SafeActivate(oEventCpnt(e, "S"));
	e.TriggerEvent(oCGameNamedEvent(c_sEventAttack));
	world.m_oContext.TriggerEvent(oCGameNamedHitEvent(c_sEventAttackHit, oCVec3(4.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f)));
	EXPECT_EQ(recorder.m_asNames, (std::vector<std::string>{"ATTACK", "ATTACK_HIT"})) << "the entity channel is not the scene's";
	EXPECT_EQ(recorder.m_afHitX, (std::vector<float>{4.f})) << "only the record of the hit kind is read as one";
	EXPECT_EQ(oCGameNamedEvent(c_sEventAttackHit).GetPayload<oCGameNamedHitEvent>(), nullptr) << "a plain event of the same name";
	// The recorder is declared after the world and so is destroyed before it; it must leave the
	// signal while it still exists.
	world.m_oContext.m_oNamedEventSignal.Remove(&recorder, &oSEventRecorder::OnEvent);
	world.m_oContext.DispatchMessages();
}

// The listener's target is the sender of the event it listens to: every
// dispatched message raises the event again. Each dispatch stops at the
// messenger's bound and the rest waits.
TEST(NamedEvents, AListenerRaisingItsOwnEventCannotHoldADispatch)
{
	oSTestTemplate t;
	auto& sender = oAddEventEntry<oCEntityCpntNamedEventSenderSettings>(t, "S");
	sender.m_sEventName = "LOOP";
	auto& listener = oAddEventEntry<oCEntityCpntNamedEventListenerSettings>(t, "L");
	listener.m_sEventName = "LOOP";
	listener.SetActivateOnStart(true);
	listener.m_oTarget.SetCpntName("S");
	oCEntitySettings& settings = t.Register();
	oSEntityWorld world;
	oCMessenger& messenger = *world.m_oContext.GetMessenger();
	// The bound is set before the loop starts. It limits what may be queued during one dispatch,
	// and a small value keeps the endless loop short.
	messenger.SetMaxQueuedWhileDispatching(50);
	oCEntity& e = world.Spawn(settings);
	world.m_oContext.DispatchMessages();
	// The count is compared with this starting value, so overflows from the spawn do not matter.
	// One stopped dispatch adds 1, however many messages it handled.
	unsigned const overflows = messenger.GetOverflowCount();
	oIEntityCpnt::SafeActivate(oEventCpnt(e, "S"));
	world.m_oContext.DispatchMessages();
	EXPECT_EQ(messenger.GetOverflowCount(), overflows + 1);
	EXPECT_EQ(messenger.GetCount(), 1u) << "the one message the loop keeps queuing";
	world.Frame(0.1f);
	EXPECT_EQ(messenger.GetCount(), 1u) << "every dispatch of the frame stops the same way";
	// The waiting message is still dispatched, but its listener is inactive and does not activate
	// S, so nothing new is queued.
	oIEntityCpnt::SafeDeactivate(oEventCpnt(e, "L"));
	world.m_oContext.DispatchMessages();
	EXPECT_TRUE(messenger.IsEmpty()) << "a deactivated listener ends the loop";
}

TEST(NamedEvents, ShortNamesAndChecks)
{
	oSTestTemplate t;
	auto& sender = oAddEventEntry<oCEntityCpntNamedEventSenderSettings>(t, "Shout");
	sender.m_sEventName = "ATTACK";
	auto& listener = oAddEventEntry<oCEntityCpntNamedEventListenerSettings>(t, "Ears");
	// The listener's event name stays empty on purpose: the short name then ends right after the
	// colon, and the pre-start check has something to warn about.
	listener.m_eScope = oSEntityEventScope::EntitySceneContext;
	oCTString<char> name;
	sender.BuildShortName(name);
	EXPECT_EQ(oTestStr(name), "Shout (Entity:ATTACK)");
	name.Clear();
	listener.BuildShortName(name);
	EXPECT_EQ(oTestStr(name), "Ears (Entity Scene Context:)");

	oCGameReport report;
	sender.GameCheck(oSGameCheck::PreStart, report, t.m_oSettings);
	listener.GameCheck(oSGameCheck::PreStart, report, t.m_oSettings);
	listener.GameCheck(oSGameCheck::PostStart, report, t.m_oSettings);
	ASSERT_EQ(report.GetEntries().GetLength(), 1u) << "the pre-start check only, for the empty name only";
	EXPECT_EQ(report.GetEntries()[0]->GetLevel(), oSGameReportLevel::Warn);
	EXPECT_EQ(oTestStr(report.GetEntries()[0]->GetText()), "Ears : EventName is empty");
}

TEST(NamedEvents, StoredForms)
{
	{
		SCOPED_TRACE("a listener of minor 0 has the entity scope and no target");
		oCEntityCpntNamedEventListenerSettings l;
		// Set to the other scope first, so the check below fails if loading an old file merely
		// leaves the field untouched.
		l.m_eScope = oSEntityEventScope::EntitySceneContext;
		ASSERT_TRUE(oTestLoadObject(l, oEventData("NamedEventListener.minor0.ot"), false));
		EXPECT_EQ(oTestStr(l.m_sEventName), "ATTACK");
		EXPECT_EQ(l.m_eScope, unsigned(oSEntityEventScope::Entity));
		EXPECT_TRUE(l.m_oTarget.GetHashId().IsEmpty());
	}
	{
		SCOPED_TRACE("the old class name loads as sender settings of the entity scope");
		oCEntityCpntNamedEventSenderSettings s;
		ASSERT_TRUE(oTestLoadObject(s, oEventData("NamedEventSender.oldname.ot"), false));
		EXPECT_EQ(oTestStr(s.m_sEventName), "ATTACK");
		EXPECT_EQ(s.m_eScope, unsigned(oSEntityEventScope::Entity));
		EXPECT_TRUE(s.IsAutoDeactivate()) << "older settings take the locked default";
	}
	oCEntityCpntNamedEventListenerSettings l;
	ASSERT_TRUE(oTestLoadObject(l, oEventData("NamedEventListener.minor1.ot"), false));
	EXPECT_EQ(oTestStr(l.m_sEventName), "ATTACK_HIT");
	EXPECT_EQ(l.m_eScope, unsigned(oSEntityEventScope::EntitySceneContext));
	EXPECT_EQ(oTestStr(l.m_oTarget.GetHashId().GetName()), "Door");
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const saved = oTestSaveObject(l, binary);
		oCEntityCpntNamedEventListenerSettings back;
		ASSERT_TRUE(oTestLoadObject(back, saved, binary));
		// Comparing the saved bytes covers every stored field, not just the three read above.
		EXPECT_EQ(oTestSaveObject(back, binary), saved);
		// A file cut in half and one that lacks only its last three bytes must both be refused.
		// The second length is unsigned, so the saved form has to be at least three bytes long.
		for (size_t cut : {saved.size() / 2, saved.size() - 3})
		{
			oCEntityCpntNamedEventListenerSettings damaged;
			EXPECT_FALSE(oTestLoadObject(damaged, saved.substr(0, cut), binary)) << cut;
		}
	}
}

// Raising, queuing and dispatching reuse what the first events allocated.
TEST(NamedEvents, NoAllocationPerEventAfterWarmUp)
{
	oSEventTemplate t;
	// Without the pulse T would stay active after the first event, and the count at the end could
	// not show that each event arrived.
	t.m_oT.m_bPulse = true;
	oCEntitySettings& settings = t.m_oTemplate.Register();
	oSEntityWorld world;
	oCEntity& e = world.Spawn(settings);
	// Built once outside the counted rounds, so only raising, queuing and dispatching are
	// measured.
	oCGameNamedEvent const attack(c_sEventAttack);
	auto const round = [&] {
		for (int i = 0; i < 100; ++i)
		{
			e.TriggerEvent(attack);
			world.m_oContext.TriggerEvent(attack);
		}
		world.m_oContext.DispatchMessages();
	};
	// The warm-up round raises as many events as each counted one, so the queue has already
	// reached the size they need.
	round();
	oSEntityTrace::Clear();
	// The trace grows with each run of T; room is reserved before counting so that its own growth
	// is not taken for an allocation by the events.
	oSEntityTrace::Lines().reserve(4096);
	oTestCountingNew::Start();
	round();
	round();
	// Counting stops before the expectations, which may allocate themselves.
	unsigned const allocations = oTestCountingNew::Stop();
	EXPECT_EQ(allocations, 0u);
	// Two counted rounds of 100 entity events each; the warm-up's lines were cleared.
	EXPECT_EQ(oEventRuns("T"), 200) << "every event reached its listener";
}
