// The quest scene context and its pickers on the game scene: pickers that
// wait for their quest, duplicate quest names, the one-main-one-secondary
// rule, unloading a quest, which events request a save; the one-shot
// activator, failure and set-available components.

#include "K7QuestFixture.h"

#include "Basis/oGameReport.h"

namespace
{
	// Two tests each build quests and action spawners through the fixture, load them with
	// AddLevel, then walk a table of cases over that one live scene. The rows share state: a quest
	// left running, failed or unloaded by one row is the starting point of the next, so they can't
	// be reordered or run alone. AddAction builds a spawner from a settings object, Action finds
	// the live component on it, and PickerOf reaches the picker held in the settings. Event checks
	// read a trace attached after loading.
	class K7QuestSceneContext : public K7QuestFixture
	{
	protected:
		// A one-shot action of that class naming the quest.
		template <class S>
		oCEntitySpawnerGo& AddAction(char const* name, char const* quest)
		{
			auto* settings = oNew<S>();
			settings->m_oQuestPicker.SetQuestId(Id(quest));
			return AddSpawner(name, {settings});
		}
		template <class C>
		static C* Action(oCEntitySpawnerGo& spawner)
		{
			return FindOn<C>(spawner);
		}
		// The cast is unchecked: pass only spawners built by AddAction with activator settings,
		// whose single settings object sits at index 0. The picker returned is the very object
		// looked up in the lone list, so it must be a reference and not a copy.
		static oCK7QuestPicker& PickerOf(oCEntitySpawnerGo& spawner)
		{
			return const_cast<oCK7QuestPicker&>(
				static_cast<oCK7EntityCpntQuestActivatorSettings const&>(*spawner.GetEntitySettings().GetOwnEntityCpntSettings()[0]).m_oQuestPicker);
		}
	};

} // namespace

TEST_F(K7QuestSceneContext, RegistryPickersSlotsAndSaves)
{
	oCEntitySpawnerGo& main = AddQuest("Main", true, {"A"});
	oCEntitySpawnerGo& sideOne = AddQuest("SideOne", false, {"A"});
	oCEntitySpawnerGo& sideTwo = AddQuest("SideTwo", false, {"A"});
	QuestSettings(sideOne).SetName(oCTStrLiteral<char>("SideOne"));
	QuestSettings(sideTwo).SetName(oCTStrLiteral<char>("SideTwo"));
	for (oCEntitySpawnerGo* side : {&sideOne, &sideTwo})
		QuestSettings(*side).m_bSecondaryQuestCanSave = true;
	// Both quests hash to the same ids, "Dup" and "Dup - A". The order of these two lines matters,
	// since the lookup row expects the one added first to answer.
	oCEntitySpawnerGo& dupFirst = AddQuest("Dup", true, {"A"});
	oCEntitySpawnerGo& dupSecond = AddQuest("Dup", false, {"A"});
	oCEntitySpawnerGo& late = AddQuest("Late", true, {"A"});
	// Kept out of the level's start, so the activator and the objective listener below load with
	// nothing to resolve to.
	late.SetSpawnAtStart(false);
	oCEntitySpawnerGo& trigger = AddAction<oCK7EntityCpntQuestActivatorSettings>("Trigger", "Late");
	// The raw pointer is kept because later rows inspect the objective picker inside these
	// settings, before and after Late is spawned and despawned.
	auto* watch = oNew<oCK7EntityCpntQuestObjectiveListenerSettings>();
	watch->m_oObjectivePicker.SetQuestId(Id("Late"));
	watch->m_oObjectivePicker.SetObjectiveId(Id("Late - A"));
	AddSpawner("Watch", {watch});
	AddLevel();
	oSTrace trace;
	trace.Attach(Quests(), m_oScene);
	ASSERT_TRUE(Controller(main) && Controller(sideOne) && Controller(sideTwo) && Controller(dupFirst) && Controller(dupSecond));
	ASSERT_EQ(Controller(late), nullptr);

	oSQuestRow const rows[] = {
		{"an activator loaded before its quest waits in the lone list and resolves when the controller registers",
			[&] {
				oCK7EntityCpntQuestActivator* activator = Action<oCK7EntityCpntQuestActivator>(trigger);
				ASSERT_NE(activator, nullptr);
				EXPECT_EQ(activator->GetQuestController(), nullptr);
				EXPECT_TRUE(Quests().IsLonePickerRegistered(PickerOf(trigger)));
				late.Spawn();
				ASSERT_NE(Controller(late), nullptr);
				EXPECT_EQ(activator->GetQuestController(), Controller(late)) << "refreshed through the change signal";
				EXPECT_FALSE(Quests().IsLonePickerRegistered(PickerOf(trigger)));
				EXPECT_EQ(watch->m_oObjectivePicker.GetQuestObjective(), Objective(late, "A")) << "the objective picker too";
				oIEntityCpnt::SafeActivate(activator);
				EXPECT_TRUE(Controller(late)->IsActivated());
				// Late is a main quest, so it has to end here to leave the main slot free for Main
				// two rows further down.
				Controller(late)->FailQuest();
			}},
		{"duplicate level-object names: the first registered answers, and the check reports the other",
			[&] {
				EXPECT_EQ(Quests().GetQuestControllerFromHashId(Id("Dup")), Controller(dupFirst));
				EXPECT_EQ(Quests().GetQuestObjectiveFromHashId(Id("Dup - A")), Objective(dupFirst, "A"));
				oCGameReport report;
				Quests().GameCheck(oSGameCheck::PreStart, report);
				ASSERT_EQ(report.GetEntryCount(oSGameReportLevel::Error), 1u);
				EXPECT_NE(std::string(report.GetEntries()[0]->GetText().GetPtr()).find("'Dup'"), std::string::npos);
			}},
		{"a main and a secondary quest run together; a second secondary waits until the first ends; failing it clears only its slot",
			[&] {
				Start(main);
				Start(sideOne);
				EXPECT_TRUE(Controller(main)->IsActivated() && Controller(sideOne)->IsActivated());
				EXPECT_EQ(Quests().m_pCurrentMainQuest, Controller(main));
				EXPECT_EQ(Quests().m_pCurrentSecondaryQuest, Controller(sideOne));
				// SideOne holds the secondary slot, so this start fails although Main sits in a
				// different slot.
				Start(sideTwo);
				EXPECT_FALSE(Controller(sideTwo)->IsActivated()) << "refused, off again at once";
				Controller(sideOne)->FailQuest();
				EXPECT_EQ(Quests().m_pCurrentSecondaryQuest, nullptr);
				EXPECT_EQ(Quests().m_pCurrentMainQuest, Controller(main)) << "the main slot kept";
				Start(sideTwo);
				EXPECT_TRUE(Controller(sideTwo)->IsActivated()) << "the slot is free now";
			}},
		{"abort requests no save; fail requests one, complete two (the objective's and the quest's)",
			[&] {
				unsigned saves = m_oScene.GetSaveRequestCount();
				// SideTwo is still running from the previous row; aborting it also frees the slot
				// that SideOne takes next.
				Controller(sideTwo)->AbortQuest();
				EXPECT_EQ(m_oScene.GetSaveRequestCount(), saves);
				EXPECT_EQ(Quests().m_pCurrentSecondaryQuest, nullptr);
				Start(sideOne);
				// Read again after the start, so that only requests made by the failure are
				// counted.
				saves = m_oScene.GetSaveRequestCount();
				Controller(sideOne)->FailQuest();
				EXPECT_EQ(m_oScene.GetSaveRequestCount(), saves + 1);
				oIEntityCpnt::SafeActivate(Objective(main, "A"));
				Objective(main, "A")->AddOrRemoveToObjectiveCounter(1);
				// Taken after the objective is activated and counted up, just before the frame:
				// both expected requests, and the completion itself, must come from that single
				// frame.
				saves = m_oScene.GetSaveRequestCount();
				Frame();
				EXPECT_TRUE(Controller(main)->m_bCompleted);
				EXPECT_EQ(m_oScene.GetSaveRequestCount(), saves + 2);
				EXPECT_EQ(Quests().m_pCurrentMainQuest, nullptr);
			}},
		{"unloading a quest's entity: its objective pickers go back to the lone list, one unregister signal",
			[&] {
				late.Despawn();
				EXPECT_EQ(watch->m_oObjectivePicker.GetQuestObjective(), nullptr);
				EXPECT_EQ(watch->m_oObjectivePicker.GetQuestController(), nullptr);
				EXPECT_TRUE(Quests().IsLonePickerRegistered(watch->m_oObjectivePicker));
				EXPECT_TRUE(Quests().IsLonePickerRegistered(PickerOf(trigger)));
				// The trace covers all the rows so far, and Late is the only quest entity
				// despawned among them. Two pickers return to the lone list, yet one signal is
				// expected.
				unsigned unregistered = 0;
				for (std::string const& e : trace.m_asEvents)
					unregistered += e.rfind("unregister", 0) == 0 ? 1 : 0;
				EXPECT_EQ(unregistered, 1u);
			}},
		{"a picker naming no quest is reported by the check, and waits",
			[&] {
				// Relies on the previous row having unloaded Late: the picker still carries the
				// name, but no loaded quest answers to it.
				oCK7QuestPicker& picker = PickerOf(trigger);
				oCGameReport report;
				picker.GameCheck(oSGameCheck::PreStart, report, trigger.GetEntitySettings());
				ASSERT_EQ(report.GetEntryCount(oSGameReportLevel::Error), 1u);
				EXPECT_NE(std::string(report.GetEntries()[0]->GetText().GetPtr()).find("unable to find a quest with name 'Late'"), std::string::npos);
			}},
	};
	for (oSQuestRow const& row : rows)
	{
		// Tags a failure with the row's text. A failed ASSERT inside a case returns from that
		// lambda only, so the following rows still run.
		SCOPED_TRACE(row.m_szWhy);
		row.m_oCase();
	}
}

// All three quests are secondary and compete for one slot, which is how a row can block Side by
// running Other.
TEST_F(K7QuestSceneContext, OneShotActions)
{
	oCEntitySpawnerGo& side = AddQuest("Side", false, {"A"});
	oCEntitySpawnerGo& other = AddQuest("Other", false, {"A"});
	QuestSettings(other).SetName(oCTStrLiteral<char>("Other"));
	oCEntitySpawnerGo& late = AddQuest("Late", false, {"A"});
	QuestSettings(late).SetName(oCTStrLiteral<char>("Late"));
	late.SetSpawnAtStart(false);
	oCEntitySpawnerGo& start = AddAction<oCK7EntityCpntQuestActivatorSettings>("Start", "Side");
	oCEntitySpawnerGo& fail = AddAction<oCK7EntityCpntQuestFailureSettings>("Fail", "Side");
	oCEntitySpawnerGo& available = AddAction<oCK7EntityCpntSetQuestAvailableSettings>("Available", "Side");
	oCEntitySpawnerGo& startLate = AddAction<oCK7EntityCpntQuestActivatorSettings>("StartLate", "Late");
	AddLevel();
	oSTrace trace;
	trace.Attach(Quests(), m_oScene);
	// Counts entries since the trace was attached, not since the row began. The "@" closes the
	// event name: "start" matches "start@..." but would not match "started@...".
	auto count = [&](char const* what) {
		unsigned n = 0;
		for (std::string const& e : trace.m_asEvents)
			n += e.rfind(std::string(what) + "@", 0) == 0 ? 1 : 0;
		return n;
	};
	// The component must be inactive again once SafeActivate returns, which lets the rows fire the
	// same one repeatedly.
	auto fire = [](oIEntityCpnt* action) {
		ASSERT_NE(action, nullptr);
		oIEntityCpnt::SafeActivate(action);
		EXPECT_FALSE(action->IsActivated()) << "one-shot";
	};

	oSQuestRow const rows[] = {
		{"the failure on a quest not running records nothing",
			[&] {
				unsigned const saves = m_oScene.GetSaveRequestCount();
				fire(Action<oCK7EntityCpntQuestFailure>(fail));
				EXPECT_EQ(count("fail"), 0u);
				EXPECT_EQ(m_oScene.GetSaveRequestCount(), saves);
			}},
		{"set-available twice announces once",
			[&] {
				EXPECT_FALSE(Controller(side)->m_bAvailable) << "a saved secondary quest starts unavailable";
				fire(Action<oCK7EntityCpntSetQuestAvailable>(available));
				fire(Action<oCK7EntityCpntSetQuestAvailable>(available));
				EXPECT_TRUE(Controller(side)->m_bAvailable);
				EXPECT_EQ(count("available"), 1u);
			}},
		{"activating twice while another secondary runs leaves the quest inactive both times",
			[&] {
				Start(other);
				ASSERT_TRUE(Controller(other)->IsActivated());
				for (unsigned i = 0; i < 2; ++i)
				{
					fire(Action<oCK7EntityCpntQuestActivator>(start));
					EXPECT_FALSE(Controller(side)->IsActivated());
				}
				// Frees the slot for the next row. Aborting rather than failing matters, because a
				// later row expects exactly one "fail" in the whole trace.
				Controller(other)->AbortQuest();
			}},
		{"activating a running quest does nothing",
			[&] {
				fire(Action<oCK7EntityCpntQuestActivator>(start));
				ASSERT_TRUE(Controller(side)->IsActivated());
				// Other's start is already in the trace, so the check compares against this
				// baseline instead of a fixed number.
				unsigned const starts = count("start");
				fire(Action<oCK7EntityCpntQuestActivator>(start));
				EXPECT_EQ(count("start"), starts);
				EXPECT_TRUE(Controller(side)->IsActivated());
			}},
		{"the failure on a running quest fails it once",
			[&] {
				// Side is running since the previous row; its failure also empties the secondary
				// slot that Late needs below.
				fire(Action<oCK7EntityCpntQuestFailure>(fail));
				EXPECT_FALSE(Controller(side)->IsActivated());
				EXPECT_EQ(count("fail"), 1u);
			}},
		{"a picker resolved after an activation acts at the next",
			[&] {
				// Late has no controller yet, so this activation is lost rather than remembered:
				// spawning the quest doesn't start it, and the action has to be fired again.
				fire(Action<oCK7EntityCpntQuestActivator>(startLate));
				late.Spawn();
				ASSERT_NE(Controller(late), nullptr);
				EXPECT_FALSE(Controller(late)->IsActivated()) << "nothing happened at that activation";
				fire(Action<oCK7EntityCpntQuestActivator>(startLate));
				EXPECT_TRUE(Controller(late)->IsActivated());
			}},
	};
	for (oSQuestRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		row.m_oCase();
	}
}
