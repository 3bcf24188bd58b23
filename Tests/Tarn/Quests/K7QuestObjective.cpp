// The quest objective on the game scene: counting and completion at the
// next step, the counter kept at 0 going down, the countdown paused and
// resumed, a count reached on the time-out step, the time-out reaction run
// once, spawns at start, the kept counter; its settings' stored form.

#include "K7QuestFixture.h"

#include "Engine/Objects/oGameNamedEvent.h"

namespace
{
	// Drives objectives through counting, restarts, a countdown and spawning by calling them
	// directly and stepping the scene with Frame. A call changes the counter and publishes it at
	// once, while completion, time-out and spawning wait for the next step, so many rows check
	// both before and after a Frame. The rows of the large test share three quests and run in
	// order. The other tests need no level: they check the timer's text and the stored settings.
	class K7QuestObjective : public K7QuestFixture
	{
	protected:
		// Gives write access to the settings of an objective, which the spawner hands out as
		// const. Element 0 of the list is skipped, so index 0 reads element 1. The cast is
		// unchecked: index must be below the number of objectives given to AddQuest, since the
		// timed quest also holds plain states.
		oCK7EntityCpntQuestObjectiveSettings& ObjectiveSettings(oCEntitySpawnerGo& spawner, unsigned index)
		{
			return const_cast<oCK7EntityCpntQuestObjectiveSettings&>(
				static_cast<oCK7EntityCpntQuestObjectiveSettings const&>(*spawner.GetEntitySettings().GetOwnEntityCpntSettings()[1 + index]));
		}
	};

	// Keeps each published counter value in order, so a test sees the steps in between and not
	// just the final count.
	struct oSCounter
	{
		void On(oCEntityValueUnion const& v) { m_aiValues.push_back(v.GetInt()); }
		std::vector<int> m_aiValues;
	};
} // namespace

TEST_F(K7QuestObjective, CountingTimingAndSpawning)
{
	oCEntitySpawnerGo& count = AddQuest("Count", true, {"Three"}, 3);
	oCEntitySpawnerGo& timed = AddQuest("Timed", false, {"Clock"}, 1);
	QuestSettings(timed).SetName(oCTStrLiteral<char>("Timed"));
	QuestSettings(timed).m_bSecondaryQuestCanSave = true;
	timed.GrabEntitySettings().AddEntityCpntSettings(*NewState("TimeOut"));
	timed.GrabEntitySettings().AddEntityCpntSettings(*NewState("During"));
	// Kept as a reference because a later row shortens this duration and restarts the quest.
	oCK7EntityCpntQuestObjectiveSettings& clock = ObjectiveSettings(timed, 0);
	clock.m_bHasTimer = true;
	clock.m_fTimerDuration = 60.f;
	clock.m_oOnTimeOutCpnt.SetCpntName(oCTStrLiteral<char>("TimeOut"));
	clock.m_oDuringTimerCpnt.SetCpntName(oCTStrLiteral<char>("During"));
	oCEntitySpawnerGo& crate = AddSpawner("Crate", {NewState("Lid")});
	oCEntitySpawnerGo& spawns = AddQuest("Spawns", false, {"Open"}, 2);
	QuestSettings(spawns).SetName(oCTStrLiteral<char>("Spawns"));
	QuestSettings(spawns).m_bSecondaryQuestCanSave = true;
	ObjectiveSettings(spawns, 0).m_oSpawnOnStart.AddTargetName(oCTStrLiteral<char>("Crate"));
	AddLevel();
	ASSERT_TRUE(Controller(count) && Controller(timed) && Controller(spawns));
	oCK7EntityCpntQuestObjective* three = Objective(count, "Three");
	oCK7EntityCpntQuestObjective* timer = Objective(timed, "Clock");
	oCK7EntityCpntQuestObjective* open = Objective(spawns, "Open");
	ASSERT_TRUE(three && timer && open);
	// Sends a named event to the entity that holds the objective, not to the objective itself,
	// which has to pick it up from there.
	auto event = [](oCK7EntityCpntQuestObjective* o, char const* name) { o->GrabEntity().TriggerEvent(oCGameNamedEvent(oCTStr<char>(name))); };

	oSQuestRow const rows[] = {
		{"required 3, three +1 calls: the counter signal says 1, 2, 3; completion at the next entity step",
			[&] {
				Start(count);
				oIEntityCpnt::SafeActivate(three);
				oSCounter counter;
				// Attached after the activation, because activating publishes the counter too;
				// this way only the three calls are recorded. The recorder is local to the row, so
				// it is removed again before the row ends.
				three->m_oCounterSignal.Add(&counter, &oSCounter::On);
				for (int i = 0; i < 3; ++i)
					three->AddOrRemoveToObjectiveCounter(1);
				three->m_oCounterSignal.Remove(&counter, &oSCounter::On);
				EXPECT_EQ(counter.m_aiValues, (std::vector<int>{1, 2, 3}));
				EXPECT_FALSE(three->m_bCompleted) << "not inside the call";
				Frame();
				EXPECT_TRUE(three->m_bCompleted);
				// Three is this quest's only objective, so completing it completes the quest as
				// well.
				EXPECT_TRUE(Controller(count)->m_bCompleted);
			}},
		{"a removal below 0 stops at 0 and completes nothing",
			[&] {
				Controller(count)->ForceFailQuest();
				Start(count);
				oIEntityCpnt::SafeActivate(three);
				three->AddOrRemoveToObjectiveCounter(1);
				// 1 - 5 is -4, which an unsigned 32-bit counter would hold as 4294967292. That is
				// far above the required 3 and would complete the objective at the next step.
				three->AddOrRemoveToObjectiveCounter(-5);
				EXPECT_EQ(three->m_uCounter, 0u);
				// The saved record has to stop at 0 too, since a restart with keep-counter
				// continues from it.
				EXPECT_EQ(RecordOn<oCK7EntityCpntQuestObjectivePersistentData>(count, "Three")->m_uCounter, 0u);
				Frame();
				EXPECT_FALSE(three->m_bCompleted) << "no wrap to a huge count";
			}},
		{"with keep-counter a restart continues from the saved counter; without, from 0",
			[&] {
				for (bool keep : {true, false})
				{
					ObjectiveSettings(count, 0).m_bKeepCounter = keep;
					// Brings the counter from 0 to 2, one short of the required 3, so the
					// objective cannot complete while it is stopped and restarted.
					three->AddOrRemoveToObjectiveCounter(2);
					oIEntityCpnt::SafeDeactivate(three);
					EXPECT_EQ(three->m_uCounter, 0u) << "stopped";
					oSCounter counter;
					// Attached before the activation this time, as the single value published by
					// the restart is what the row checks.
					three->m_oCounterSignal.Add(&counter, &oSCounter::On);
					oIEntityCpnt::SafeActivate(three);
					three->m_oCounterSignal.Remove(&counter, &oSCounter::On);
					EXPECT_EQ(counter.m_aiValues, (std::vector<int>{keep ? 2 : 0})) << keep;
					// Back to 0 for the next pass: 2 - 2 with keep-counter, and 0 - 2 held at 0
					// without it.
					three->AddOrRemoveToObjectiveCounter(-2);
				}
				Controller(count)->AbortQuest();
			}},
		{"paused by PAUSE_TIMER and resumed by RESUME_TIMER, the countdown keeps its remaining time",
			[&] {
				Start(timed);
				oIEntityCpnt::SafeActivate(timer);
				EXPECT_TRUE(Cpnt(timed, "During")->IsActivated());
				Frame(1.f);
				Frame(1.f);
				EXPECT_NEAR(timer->GetRemainingTime(), 58.f, 1e-3f);
				// Compared through the formatter and not with a fixed text: it drops fractions, so
				// a remaining 57.9999 would read "00:57" where 58 reads "00:58".
				EXPECT_EQ(m_oScene.GrabHud().GetQuestTimerText(), oCK7BasicHud::FormatQuestTimer(timer->GetRemainingTime())) << "the HUD follows";
				event(timer, "PAUSE_TIMER");
				// Five seconds pass while paused and none is taken off; the one second after the
				// resume brings 58 down to 57.
				Frame(5.f);
				EXPECT_NEAR(timer->GetRemainingTime(), 58.f, 1e-3f);
				event(timer, "RESUME_TIMER");
				Frame(1.f);
				EXPECT_NEAR(timer->GetRemainingTime(), 57.f, 1e-3f);
			}},
		{"the count reached on the step the time runs out is a time-out; the reaction runs once; later counts are dropped",
			[&] {
				oSCount timeOuts;
				timeOuts.Follow(Cpnt(timed, "TimeOut"));
				// Restarted with a countdown shorter than any step: the count
				// and the end of the time fall on one step.
				Controller(timed)->FailQuest();
				// Changed before the restart, so the new run counts down from this value.
				clock.m_fTimerDuration = 0.001f;
				Start(timed);
				oIEntityCpnt::SafeActivate(timer);
				// The required count is 1, so this call alone would complete the objective if the
				// time were not running out on the same step.
				timer->AddOrRemoveToObjectiveCounter(1);
				EXPECT_EQ(timer->m_uCounter, 1u);
				Frame();
				// Exactly 0: the part of the step beyond the 0.001 s does not make the remaining
				// time negative.
				EXPECT_EQ(timer->GetRemainingTime(), 0.f);
				EXPECT_FALSE(timer->m_bCompleted) << "a time-out, not a completion";
				EXPECT_EQ(timeOuts.m_uCount, 1u);
				EXPECT_FALSE(Cpnt(timed, "During")->IsActivated());
				Frame();
				Frame();
				EXPECT_EQ(timeOuts.m_uCount, 1u) << "not again at every later step";
				timer->AddOrRemoveToObjectiveCounter(1);
				EXPECT_EQ(timer->m_uCounter, 1u) << "dropped";
				EXPECT_FALSE(timer->m_bCompleted);
				Controller(timed)->FailQuest();
			}},
		{"spawns at the first step after its start, and despawns them when it stops",
			[&] {
				EXPECT_EQ(crate.GetEntity(), nullptr) << "taken in hand: not spawned at start";
				Start(spawns);
				oIEntityCpnt::SafeActivate(open);
				EXPECT_EQ(crate.GetEntity(), nullptr) << "waits for the step";
				Frame();
				EXPECT_NE(crate.GetEntity(), nullptr);
				// m_bKeepSpawnedOnStop is left unset here. Unlike the spawn, the despawn needs no
				// Frame and is visible right after the stop.
				oIEntityCpnt::SafeDeactivate(open);
				EXPECT_EQ(crate.GetEntity(), nullptr);
			}},
	};
	for (oSQuestRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		row.m_oCase();
	}
}

// Minutes and seconds are padded to two digits each: 599 is 9 * 60 + 59 and gives "09:59", 600 is
// 10 * 60 and gives "10:00". No scene is needed, so this is a plain TEST.
TEST(K7QuestTimerText, MinutesAndSeconds)
{
	struct Row
	{
		char const* m_szWhy;
		float m_fSeconds;
		char const* m_szText;
	};
	for (Row const& row : {Row{"a fraction is dropped", 59.9f, "00:59"}, Row{"the last second under ten minutes", 599.f, "09:59"},
			 Row{"ten minutes and more: no leading zero", 600.f, "10:00"}, Row{"nothing left", 0.f, "00:00"},
			 Row{"below zero reads as nothing left", -3.f, "00:00"}})
		EXPECT_EQ(std::string(oCK7BasicHud::FormatQuestTimer(row.m_fSeconds).GetPtr()), row.m_szText) << row.m_szWhy;
}

TEST_F(K7QuestObjective, SettingsStoredForm)
{
	oCK7EntityCpntQuestObjectiveSettings fresh;
	fresh.SetName(oCTStrLiteral<char>("Clock"));
	fresh.m_oRequiredCount.GrabDefaultValue().SetValue(3);
	fresh.m_oOnTimeOutCpnt.SetCpntName(oCTStrLiteral<char>("TimeOut"));
	fresh.m_bHasTimer = fresh.m_bGameOverOnTimeOut = fresh.m_bKeepCounter = fresh.m_bKeepSpawnedOnStop = true;
	fresh.m_fTimerDuration = 120.f;
	fresh.m_oSpawnOnStart.AddTargetName(oCTStrLiteral<char>("Crate"));
	fresh.m_oDespawnOnStart.AddTargetName(oCTStrLiteral<char>("Rock"));
	fresh.m_lsObjectiveTitle.SetId(oCTStrLiteral<char>("ARENA_CLOCK"));
	// The same object goes through both forms, and each pass reads into a new record, so nothing
	// can be left over from the pass before.
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCK7EntityCpntQuestObjectiveSettings& read = oTestNewRecord<oCK7EntityCpntQuestObjectiveSettings>();
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(fresh, binary), binary));
		EXPECT_EQ(read.m_oRequiredCount.GetDefaultValue().GetInt(), 3);
		// The picker is compared by its hash id, the key by which it names its component.
		EXPECT_EQ(read.m_oOnTimeOutCpnt.GetHashId().GetId(), oCHashId(oCTStrLiteral<char>("TimeOut")).GetId());
		EXPECT_TRUE(read.m_bHasTimer && read.m_bGameOverOnTimeOut && read.m_bKeepCounter && read.m_bKeepSpawnedOnStop);
		EXPECT_FLOAT_EQ(read.m_fTimerDuration, 120.f);
		EXPECT_EQ(read.m_oSpawnOnStart.GetLength(), 1u);
		EXPECT_EQ(read.m_oDespawnOnStart.GetLength(), 1u);
		EXPECT_EQ(std::string(read.m_lsObjectiveTitle.GetId().GetPtr()), "ARENA_CLOCK");
		EXPECT_TRUE(read.IsSavable()) << "always savable";
		oDelete(&read);
	}
	// Cut short, the settings fail to load rather than keep half a form.
	std::string const text = oTestSaveObject(fresh, false);
	oCK7EntityCpntQuestObjectiveSettings& cut = oTestNewRecord<oCK7EntityCpntQuestObjectiveSettings>();
	// Cuts the text at the last "b|(null)" entry, leaving a whole beginning without its end. If
	// that mark were ever absent, rfind would give npos, substr would keep the full text, and the
	// load would succeed and fail this check.
	EXPECT_FALSE(oTestLoadObject(cut, text.substr(0, text.rfind("b|(null)")), false));
	oDelete(&cut);
}
