// The quest controller on the game scene: availability of main quests,
// completion by the last objective and its order of events, failure and
// abort, the started order of objectives kept in the record and restored
// after a reload, restarting a completed secondary quest, the title
// fallback, the checkpoint a restart sends the heroes to (without a save),
// and the record's stored forms.

#include "K7QuestFixture.h"

#include "Support/TestSerialization.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"

namespace
{
	// Adds nothing to the fixture; gtest names the suite after the class given to TEST_F, so this
	// keeps these tests apart from others built on the same fixture.
	class K7QuestController : public K7QuestFixture
	{
	};


	// Gives an objective's name in the form the quest record keeps it: m_auObjectiveOrder holds
	// hashed names, not positions in the list.
	unsigned IdOf(char const* name) { return oCHashId(oCTStr<char>(name)).GetId(); }
} // namespace

// Four quests share one scene and the rows run in sequence, each building on the state the earlier
// ones left. For example, the row on a completed main quest needs Two as the row before it
// finished it, so rows can't be reordered or dropped on their own.
TEST_F(K7QuestController, LifeOfAQuest)
{
	// Main is given no name here, unlike the other three, and the rows look its record up as
	// "Quest".
	oCEntitySpawnerGo& main = AddQuest("Main", true, {"A", "B", "C"});
	// The final 2 is the count each objective needs: the rows add 2 to complete one and 1 to leave
	// it part way.
	oCEntitySpawnerGo& two = AddQuest("Two", true, {"A", "B"}, 2);
	QuestSettings(two).SetName(oCTStrLiteral<char>("Two"));
	oCEntitySpawnerGo& side = AddQuest("Side", false, {"A"});
	QuestSettings(side).SetName(oCTStrLiteral<char>("Side"));
	oCEntitySpawnerGo& aborted = AddQuest("Aborted", false, {"A"});
	QuestSettings(aborted).SetName(oCTStrLiteral<char>("Aborted"));
	// Both components exist on the quest and are linked below, so the abort row can tell which of
	// them was activated.
	aborted.GrabEntitySettings().AddEntityCpntSettings(*NewState("OnAbort"));
	aborted.GrabEntitySettings().AddEntityCpntSettings(*NewState("OnFail"));
	QuestSettings(aborted).m_oOnAbortCpnt.SetCpntName(oCTStrLiteral<char>("OnAbort"));
	QuestSettings(aborted).m_oOnFailCpnt.SetCpntName(oCTStrLiteral<char>("OnFail"));
	AddLevel();
	oSTrace trace;
	trace.Attach(Quests(), m_oScene);
	// The rows use these controllers without checking them again, so a missing one has to end the
	// test here.
	ASSERT_TRUE(Controller(main) && Controller(two) && Controller(side) && Controller(aborted));

	// An ASSERT that fails inside a lambda returns from that lambda alone: the later rows still
	// run, and may then fail as a consequence.
	oSQuestRow const rows[] = {
		{"a main quest whose record says unavailable is available after Init, the record corrected",
			[&] {
				auto* record = RecordOn<oCK7EntityCpntQuestControllerPersistentData>(main, "Quest");
				ASSERT_NE(record, nullptr);
				record->m_bAvailable = false;
				Reload(main);
				ASSERT_NE(Controller(main), nullptr);
				EXPECT_TRUE(Controller(main)->m_bAvailable);
				// Looked up again, so that the check doesn't lean on a pointer taken before the
				// reload.
				record = RecordOn<oCK7EntityCpntQuestControllerPersistentData>(main, "Quest");
				ASSERT_NE(record, nullptr);
				EXPECT_TRUE(record->m_bAvailable);
				EXPECT_FALSE(Controller(side)->m_bAvailable) << "a secondary quest keeps its record's";
			}},
		{"objectives started B then A of A, B, C: B, A, C in the list and the record, restored after a reload",
			[&] {
				Start(main);
				ASSERT_TRUE(Controller(main)->IsActivated());
				oIEntityCpnt::SafeActivate(Objective(main, "B"));
				oIEntityCpnt::SafeActivate(Objective(main, "A"));
				// Started objectives lead in the order they were started and the rest follow: from
				// A, B, C, starting B gives B, A, C, and starting A then keeps it second, ahead of
				// the idle C.
				EXPECT_EQ(Order(*Controller(main)), "BAC");
				auto* record = RecordOn<oCK7EntityCpntQuestControllerPersistentData>(main, "Quest");
				ASSERT_EQ(record->m_auObjectiveOrder.GetLength(), 3u);
				EXPECT_EQ(record->m_auObjectiveOrder[0], IdOf("B"));
				EXPECT_EQ(record->m_auObjectiveOrder[1], IdOf("A"));
				EXPECT_EQ(record->m_auObjectiveOrder[2], IdOf("C"));
				Reload(main);
				EXPECT_EQ(Order(*Controller(main)), "BAC") << "linking restores the order";
			}},
		{"a record order of another length is ignored",
			[&] {
				auto* record = RecordOn<oCK7EntityCpntQuestControllerPersistentData>(main, "Quest");
				// Two ids against three objectives: the list falls back to the order the quest was
				// set up with, neither the partial C, B nor the earlier B, A, C.
				record->m_auObjectiveOrder.Clear();
				record->m_auObjectiveOrder.AddCopy(IdOf("C"));
				record->m_auObjectiveOrder.AddCopy(IdOf("B"));
				Reload(main);
				EXPECT_EQ(Order(*Controller(main)), "ABC");
			}},
		{"a record order naming an objective the quest lacks: that place is kept, the rest restored, and it is reported",
			[&] {
				auto* record = RecordOn<oCK7EntityCpntQuestControllerPersistentData>(main, "Quest");
				// Three entries match the quest's three objectives, so the length rule of the
				// previous row doesn't discard this order and the unknown name itself is put to
				// the test.
				record->m_auObjectiveOrder.Clear();
				for (char const* name : {"C", "Gone", "A"})
					record->m_auObjectiveOrder.AddCopy(IdOf(name));
				RecordOn<oCK7EntityCpntQuestObjectivePersistentData>(main, "C")->m_bCompleted = true;
				::testing::internal::CaptureStderr();
				Reload(main);
				std::string const errors = ::testing::internal::GetCapturedStderr();
				EXPECT_EQ(Order(*Controller(main)), "CBA") << "C first, B kept in its place, A last";
				EXPECT_NE(errors.find("names 1 objective(s) the quest does not have"), std::string::npos) << errors;
				EXPECT_TRUE(Objective(main, "C")->m_bCompleted) << "the objectives' own records read back";
				// The record and the live objective each hold their own flag, so both are cleared.
				RecordOn<oCK7EntityCpntQuestObjectivePersistentData>(main, "C")->m_bCompleted = false;
				Objective(main, "C")->m_bCompleted = false;
			}},
		{"the last objective completes the quest in the same call, before its own signal and save request",
			[&] {
				Start(two);
				oCK7EntityCpntQuestObjective* a = Objective(two, "A");
				oCK7EntityCpntQuestObjective* b = Objective(two, "B");
				oIEntityCpnt::SafeActivate(a);
				a->AddOrRemoveToObjectiveCounter(2);
				// Raising the counter doesn't complete the objective by itself; the frame step
				// notices that the target is reached.
				Frame();
				ASSERT_TRUE(a->m_bCompleted);
				EXPECT_FALSE(Controller(two)->m_bCompleted);
				oIEntityCpnt::SafeActivate(b);
				b->AddOrRemoveToObjectiveCounter(2);
				// Cleared after B's counter is raised and before the frame, so the trace holds
				// just what that frame causes.
				trace.m_asEvents.clear();
				unsigned const saves = m_oScene.GetSaveRequestCount();
				Frame();
				EXPECT_TRUE(Controller(two)->m_bCompleted);
				EXPECT_FALSE(Controller(two)->IsActivated());
				std::string const n0 = std::to_string(saves), n1 = std::to_string(saves + 1);
				// The number after @ is the count of save requests when the event came. With 4
				// requests beforehand the trace reads "complete@4, objective done B@5": the quest
				// completes first, then the save is requested, then B's signal is raised.
				EXPECT_EQ(trace.Joined(), "complete@" + n0 + ", objective done B@" + n1);
				EXPECT_TRUE(RecordOn<oCK7EntityCpntQuestControllerPersistentData>(two, "Two")->m_bCompleted);
			}},
		{"a completed main quest never starts again",
			[&] {
				Start(two);
				EXPECT_FALSE(Controller(two)->IsActivated());
			}},
		{"failing a quest whose first objective is done resets both objectives and their saved counters",
			[&] {
				// Two is still completed from the earlier rows and would refuse to start; the
				// forced failure clears that flag.
				Controller(two)->ForceFailQuest();
				EXPECT_FALSE(Controller(two)->m_bCompleted);
				Start(two);
				ASSERT_TRUE(Controller(two)->IsActivated());
				oCK7EntityCpntQuestObjective* a = Objective(two, "A");
				oCK7EntityCpntQuestObjective* b = Objective(two, "B");
				oIEntityCpnt::SafeActivate(a);
				a->AddOrRemoveToObjectiveCounter(2);
				Frame();
				oIEntityCpnt::SafeActivate(b);
				// One of the two needed, so the failure has to reset a finished objective (A) and
				// a half-counted one (B).
				b->AddOrRemoveToObjectiveCounter(1);
				ASSERT_TRUE(a->m_bCompleted);
				Controller(two)->FailQuest();
				for (char const* name : {"A", "B"})
				{
					auto* record = RecordOn<oCK7EntityCpntQuestObjectivePersistentData>(two, name);
					ASSERT_NE(record, nullptr) << name;
					EXPECT_FALSE(Objective(two, name)->m_bCompleted) << name;
					EXPECT_FALSE(Objective(two, name)->IsActivated()) << name;
					EXPECT_EQ(record->m_uCounter, 0u) << name;
					EXPECT_FALSE(record->m_bCompleted) << name;
				}
			}},
		{"a completed secondary quest activated again runs with reset objectives and stays marked completed",
			[&] {
				Start(side);
				oIEntityCpnt::SafeActivate(Objective(side, "A"));
				Objective(side, "A")->AddOrRemoveToObjectiveCounter(1);
				Frame();
				ASSERT_TRUE(Controller(side)->m_bCompleted);
				// Unlike the completed main quest above, a secondary one does start again.
				Start(side);
				EXPECT_TRUE(Controller(side)->IsActivated());
				EXPECT_FALSE(Objective(side, "A")->m_bCompleted);
				EXPECT_TRUE(Controller(side)->m_bCompleted);
				// Ends the second run, so Side isn't left active for the rows after this one.
				Controller(side)->AbortQuest();
			}},
		{"abort raises the failed output and activates the abort component, not the fail one",
			[&] {
				oSValues failed, abortedOut;
				Controller(aborted)->m_oFailedSignal.Add(&failed, &oSValues::On);
				Controller(aborted)->m_oAbortedSignal.Add(&abortedOut, &oSValues::On);
				Start(aborted);
				Controller(aborted)->AbortQuest();
				// Start sends false on both outputs; the abort then adds true on the failed one
				// alone.
				EXPECT_EQ(failed.Joined(), "false true");
				EXPECT_EQ(abortedOut.Joined(), "false") << "only the start's false";
				EXPECT_TRUE(Cpnt(aborted, "OnAbort")->IsActivated());
				EXPECT_FALSE(Cpnt(aborted, "OnFail")->IsActivated());
				// The receivers are locals of this lambda, so they must be disconnected before it
				// returns or the signals would keep dangling pointers.
				Controller(aborted)->m_oFailedSignal.Remove(&failed, &oSValues::On);
				Controller(aborted)->m_oAbortedSignal.Remove(&abortedOut, &oSValues::On);
			}},
		{"a quest without a title reads \"?\"",
			[&] {
				EXPECT_EQ(std::string(Controller(side)->GetQuestTitle().GetPtr()), "?");
				// Side has a name but no title, and a name isn't used in a title's place for the
				// quest; an objective's fallback does show its name, between question marks.
				EXPECT_EQ(std::string(Objective(side, "A")->GetObjectiveTitle().GetPtr()), "?A?");
			}},
	};
	for (oSQuestRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		row.m_oCase();
	}
}

TEST_F(K7QuestController, RestartingAtTheQuestsCheckpointSavesNothing)
{
	auto* checkpointSettings = oNew<oCK7EntityCpntCheckpointSettings>();
	checkpointSettings->m_oLevel = oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot"));
	oCEntitySpawnerGo& checkpointSpawner = AddSpawner("SideCheckpoint", {checkpointSettings});
	oCEntitySpawnerGo& side = AddQuest("Side", false, {"A"});
	// The link goes by name, so this must match the name given to AddSpawner above.
	QuestSettings(side).m_oCheckpointSpawner.SetTargetName(oCTStrLiteral<char>("SideCheckpoint"));
	AddLevel();
	oCK7EntityCpntCheckpoint* checkpoint = FindOn<oCK7EntityCpntCheckpoint>(checkpointSpawner);
	ASSERT_TRUE(checkpoint && Controller(side));
	oCK7SavesSceneContext& saves = *m_oScene.GetSavesContext();

	struct Row
	{
		char const* m_szWhy;
		bool m_bInsideTransition; // asked while the checkpoint deactivates: its activation waits
		bool m_bRequestsAfter;
	};
	for (Row const& row : {Row{"activated at once: requests back on after it", false, true},
			 Row{"an activation queued behind the checkpoint's deactivation: requests stay off until the level change", true, false}})
	{
		SCOPED_TRACE(row.m_szWhy);
		// Set for each row, since a row may end with requests off, as the second does.
		saves.m_bRequestsEnabled = true;
		// Moves the current checkpoint away from the quest's own, so the check below proves that
		// the teleport changed it.
		m_oScene.SetCurrentCheckpoint(*m_pCheckpoint);
		unsigned const queued = saves.GetQueuedCount();
		struct Relay
		{
			oCK7EntityCpntQuestController* m_pQuest;
			// Runs from inside the checkpoint's deactivating signal, which is how the teleport
			// comes to ask for an activation in mid-transition.
			void On(oIEntityCpnt&) { m_pQuest->TeleportHeroesToLinkedCheckPoint(); }
		} relay{Controller(side)};
		if (row.m_bInsideTransition)
		{
			oIEntityCpnt::SafeActivate(checkpoint);
			checkpoint->m_oDeactivatingSignal.Add(&relay, &Relay::On);
			oIEntityCpnt::SafeDeactivate(checkpoint);
			checkpoint->m_oDeactivatingSignal.Remove(&relay, &Relay::On);
		}
		else
		{
			// The checkpoint has to be inactive and settled first, so that the teleport can
			// activate it on the spot.
			oIEntityCpnt::SafeDeactivate(checkpoint);
			Controller(side)->TeleportHeroesToLinkedCheckPoint();
		}
		// No frame runs in between, so the queued activation must have been carried out by the
		// time SafeDeactivate returned.
		EXPECT_TRUE(checkpoint->IsActivated());
		EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), checkpoint);
		EXPECT_EQ(saves.GetQueuedCount(), queued) << "no save from the checkpoint's activation";
		EXPECT_EQ(saves.m_bRequestsEnabled, row.m_bRequestsAfter);
		EXPECT_EQ(std::string(m_oScene.GetTargetLevel().GetPath().GetPtr()), "Road/Road.level.ot");
	}
	// The second row leaves requests off; they are turned on again before the fixture is torn
	// down.
	saves.m_bRequestsEnabled = true;
}

// Writes one record and reads it back as text and as binary, then edits the text into older
// versions to check what a field missing from them reads as.
TEST_F(K7QuestController, RecordStoredForms)
{
	oCK7EntityCpntQuestControllerPersistentData& fresh = oTestNewRecord<oCK7EntityCpntQuestControllerPersistentData>();
	fresh.SetName(oCHashId(oCTStrLiteral<char>("Quest")));
	fresh.m_bCompleted = true;
	fresh.m_bAvailable = true;
	// 7 before 5, so that a load which sorted the ids would be noticed.
	fresh.m_auObjectiveOrder.AddCopy(7u);
	fresh.m_auObjectiveOrder.AddCopy(5u);
	for (bool binary : {false, true})
	{
		// A new object for each format, so values read from the text can't hide a failure of the
		// binary form.
		oCK7EntityCpntQuestControllerPersistentData& read = oTestNewRecord<oCK7EntityCpntQuestControllerPersistentData>();
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(fresh, binary), binary));
		EXPECT_TRUE(read.m_bCompleted && read.m_bAvailable) << binary;
		ASSERT_EQ(read.m_auObjectiveOrder.GetLength(), 2u);
		EXPECT_EQ(read.m_auObjectiveOrder[0], 7u);
		oDelete(&read);
	}
	// Both flags are written as the same text, without a name. The 1.6 edit below therefore
	// matches the flag together with the closing brace, which picks out the last one,
	// availability.
	std::string const text = oTestSaveObject(fresh, false);
	// 1.1 to 1.6 stored no availability; 1.0 no order either.
	std::string const v16 = oTestReplaced(oTestReplaced(text, "[293624720](1.7)", "[293624720](1.6)"), "b|(null)=1\n}", "}");
	oCK7EntityCpntQuestControllerPersistentData& old = oTestNewRecord<oCK7EntityCpntQuestControllerPersistentData>();
	ASSERT_TRUE(oTestLoadObject(old, v16, false));
	EXPECT_TRUE(old.m_bCompleted);
	EXPECT_FALSE(old.m_bAvailable) << "not stored before 1.7";
	// The order was already stored in 1.6, so both ids survive although availability doesn't.
	EXPECT_EQ(old.m_auObjectiveOrder.GetLength(), 2u);
	std::string const v10 = oTestOlderForm(fresh, "oCK7EntityCpntQuestControllerPersistentData[293624720]", 0, 2, "b|(null)=1\n");
	oCK7EntityCpntQuestControllerPersistentData& oldest = oTestNewRecord<oCK7EntityCpntQuestControllerPersistentData>();
	ASSERT_TRUE(oTestLoadObject(oldest, v10, false));
	EXPECT_TRUE(oldest.m_bCompleted);
	EXPECT_TRUE(oldest.m_auObjectiveOrder.IsEmpty());
	oDelete(&oldest);
	// A record cut short fails to load, the rest of the save kept by its caller.
	EXPECT_FALSE(oTestLoadObject(old, text.substr(0, text.find("b|(null)")), false));
	oDelete(&old);
	oDelete(&fresh);
}
