// The quest listener and the quest objective listener: what they publish
// when their picker resolves, what they relay and which component each
// state activates, and what a deactivated listener keeps.

#include "K7QuestFixture.h"

namespace
{
	// Checks the exact order of what two watching components emit while one quest goes from
	// unloaded to completed. Signal handlers append text to an oSLog, and a table of rows moves
	// the quest on and takes the log to see what each move produced. The rows share the quest, the
	// watcher and both logs, so they hold only in the order written.
	class K7QuestListener : public K7QuestFixture
	{
	};

	// The listener's outputs and its components' activations, in one order.
	struct oSLog
	{
		// The six output handlers differ only in their label. Each signal is bound to its own one,
		// so an entry tells which output fired as well as its value.
		void Started(oCEntityValueUnion const& v) { Add("started", v); }
		void Failed(oCEntityValueUnion const& v) { Add("failed", v); }
		void Aborted(oCEntityValueUnion const& v) { Add("aborted", v); }
		void Completed(oCEntityValueUnion const& v) { Add("completed", v); }
		void Available(oCEntityValueUnion const& v) { Add("available", v); }
		void NotAvailable(oCEntityValueUnion const& v) { Add("not-available", v); }
		// The plus sign sets a component activation apart from an output. Both go into the same
		// list, which lets a test check that "started=1" comes before "+OnStart".
		void Cpnt(oIEntityCpnt& c) { m_asLog.push_back(std::string("+") + c.GetCpntId().GetName().GetPtr()); }
		void Add(char const* what, oCEntityValueUnion const& v) { m_asLog.push_back(std::string(what) + (v.GetBool() ? "=1" : "=0")); }
		// Joins the entries with spaces and empties the list, so the next call returns only what
		// came after this one. A log that got nothing gives "".
		std::string Take()
		{
			std::string out;
			for (std::string const& e : m_asLog)
				out += (out.empty() ? "" : " ") + e;
			m_asLog.clear();
			return out;
		}
		std::vector<std::string> m_asLog;
	};
} // namespace

TEST_F(K7QuestListener, MirrorsAndReactions)
{
	oCEntitySpawnerGo& side = AddQuest("Side", false, {"A"});
	QuestSettings(side).m_bSecondaryQuestCanSave = true;
	auto* listener = oNew<oCK7EntityCpntQuestListenerSettings>();
	listener->m_oQuestPicker.SetQuestId(Id("Side"));
	// Paired by index with the pickers below: reactions[i] is the state that pickers[i] activates,
	// so both lists must keep the same order.
	char const* const reactions[] = {"OnAvailable", "OnStart", "OnFail", "OnAbort", "OnComplete"};
	oCEntityCpntPicker* pickers[] = {&listener->m_oOnAvailableCpnt, &listener->m_oOnStartCpnt, &listener->m_oOnFailCpnt, &listener->m_oOnAbortCpnt,
		&listener->m_oOnCompleteCpnt};
	for (unsigned i = 0; i < 5; ++i)
		pickers[i]->SetCpntName(oCTStr<char>(reactions[i]));
	auto* objectiveListener = oNew<oCK7EntityCpntQuestObjectiveListenerSettings>();
	objectiveListener->m_oObjectivePicker.SetQuestId(Id("Side"));
	// An objective's id is made of the quest's name, " - " and the objective's own name.
	objectiveListener->m_oObjectivePicker.SetObjectiveId(Id("Side - A"));
	objectiveListener->m_oOnCompleteCpnt.SetCpntName(oCTStrLiteral<char>("OnObjectiveDone"));
	objectiveListener->SetName(oCTStrLiteral<char>("Watch"));
	listener->SetName(oCTStrLiteral<char>("Listen"));
	oCEntitySpawnerGo& watcher = AddSpawner("Watcher", {listener, objectiveListener, NewState("OnAvailable"), NewState("OnStart"), NewState("OnFail"),
														   NewState("OnAbort"), NewState("OnComplete"), NewState("OnObjectiveDone")});
	listener->SetActivateOnStart(true);
	objectiveListener->SetActivateOnStart(true);
	// Keeps the quest out of the level at first, while the watcher's listeners are already active.
	// The first row spawns it by hand.
	side.SetSpawnAtStart(false);
	AddLevel();
	auto* quest = FindOn<oCK7EntityCpntQuestListener>(watcher);
	auto* objective = FindOn<oCK7EntityCpntQuestObjectiveListener>(watcher);
	ASSERT_TRUE(quest && objective);
	oSLog log;
	// Connected while the quest is still unloaded, so the burst sent when the picker resolves is
	// logged from its first output.
	quest->m_oStartedSignal.Add(&log, &oSLog::Started);
	quest->m_oFailedSignal.Add(&log, &oSLog::Failed);
	quest->m_oAbortedSignal.Add(&log, &oSLog::Aborted);
	quest->m_oCompletedSignal.Add(&log, &oSLog::Completed);
	quest->m_oAvailableSignal.Add(&log, &oSLog::Available);
	quest->m_oNotAvailableSignal.Add(&log, &oSLog::NotAvailable);
	oSLog objectiveLog;
	objective->m_oStartedSignal.Add(&objectiveLog, &oSLog::Started);
	objective->m_oCompletedSignal.Add(&objectiveLog, &oSLog::Completed);
	for (char const* name : {"OnAvailable", "OnStart", "OnFail", "OnAbort", "OnComplete"})
		Cpnt(watcher, name)->m_oActivatedSignal.Add(&log, &oSLog::Cpnt);
	Cpnt(watcher, "OnObjectiveDone")->m_oActivatedSignal.Add(&objectiveLog, &oSLog::Cpnt);
	// Turns the reaction states off between rows. The deactivated row needs this: it expects
	// OnStart to be inactive although earlier rows activated it.
	auto resetReactions = [&] {
		for (char const* name : {"OnAvailable", "OnStart", "OnFail", "OnAbort", "OnComplete"})
			oIEntityCpnt::SafeDeactivate(Cpnt(watcher, name));
	};

	oSQuestRow const rows[] = {
		{"active before its quest is loaded: nothing until the picker resolves, then the current state at once, no component",
			[&] {
				EXPECT_EQ(log.Take(), "");
				side.Spawn();
				ASSERT_EQ(quest->GetQuestController(), Controller(side));
				EXPECT_EQ(log.Take(), "started=0 failed=0 aborted=0 completed=0 available=0 not-available=1");
				// The objective's own link repeats its completed output, relayed.
				EXPECT_EQ(objectiveLog.Take(), "started=0 completed=0 completed=0");
			}},
		{"made available: available true, not available false, then the available component",
			[&] {
				Controller(side)->SetQuestAvailable();
				EXPECT_EQ(log.Take(), "available=1 not-available=0 +OnAvailable");
			}},
		{"aborted: the failed output true and the fail component, not the abort one",
			[&] {
				Start(side);
				EXPECT_EQ(log.Take(), "started=1 +OnStart failed=0 aborted=0");
				Controller(side)->AbortQuest();
				EXPECT_EQ(log.Take(), "started=0 failed=1 +OnFail");
				resetReactions();
			}},
		{"the objective completes: started false is relayed first, then completed true and its component",
			[&] {
				Start(side);
				// Drops what the start itself produced, so the checks below see only the
				// objective's part.
				log.Take();
				objectiveLog.Take();
				oIEntityCpnt::SafeActivate(Objective(side, "A"));
				EXPECT_EQ(objectiveLog.Take(), "started=1");
				Objective(side, "A")->AddOrRemoveToObjectiveCounter(1);
				// Reaching the count completes nothing by itself; the objective completes at the
				// next entity step.
				Frame();
				EXPECT_EQ(objectiveLog.Take(), "started=0 completed=1 +OnObjectiveDone");
				EXPECT_EQ(log.Take(), "started=0 completed=1 +OnComplete") << "the last objective completes the quest";
				resetReactions();
			}},
		{"deactivated, a listener relays nothing and keeps its last outputs",
			[&] {
				oIEntityCpnt::SafeDeactivate(quest);
				Start(side);
				// Shows that the quest really started, so the empty log below is the listener's
				// silence and not an idle quest.
				EXPECT_TRUE(Controller(side)->IsActivated());
				EXPECT_EQ(log.Take(), "");
				EXPECT_FALSE(Cpnt(watcher, "OnStart")->IsActivated());
			}},
		{"activated after its quest completed: completed true published without its component",
			[&] {
				Controller(side)->AbortQuest();
				// Sets the flag directly while the listener is still off, so it meets a finished
				// quest without having seen it finish.
				Controller(side)->m_bCompleted = true;
				oIEntityCpnt::SafeActivate(quest);
				EXPECT_EQ(log.Take(), "started=0 failed=0 aborted=0 completed=1 available=1 not-available=0");
				EXPECT_FALSE(Cpnt(watcher, "OnComplete")->IsActivated());
			}},
	};
	for (oSQuestRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		row.m_oCase();
	}
	// The logs are locals of this test and the states outlive them, so these handlers are detached
	// before the logs go away.
	for (char const* name : {"OnAvailable", "OnStart", "OnFail", "OnAbort", "OnComplete"})
		Cpnt(watcher, name)->m_oActivatedSignal.Remove(&log, &oSLog::Cpnt);
	Cpnt(watcher, "OnObjectiveDone")->m_oActivatedSignal.Remove(&objectiveLog, &oSLog::Cpnt);
}
