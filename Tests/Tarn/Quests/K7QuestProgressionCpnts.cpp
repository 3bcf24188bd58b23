// Level logic that follows a quest: the objective progression (what one
// activation adds to an objective's counter, and when it adds nothing) and
// the selector by quest progression (which of its eight targets a quest's
// stage activates), with their stored settings.

#include "K7QuestFixture.h"

#include "Basis/oGameReport.h"
#include "GameEntity/Logic/oEntityCpntConstants.h"
#include "Support/TestReflection.h"
#include "Tarn/FrontEnd/Logic/oK7EntityCpntQuestObjectiveProgression.h"
#include "Tarn/FrontEnd/Logic/oK7EntityCpntSelectorByQuestProgression.h"

#include <string>

namespace
{
	// Builds small levels in which a component on one entity acts on a quest held by another, then
	// activates it by hand and looks at the result. A progression is judged by the objective's
	// counter, a selector by which of the states T0 to T7 are active afterwards. Both switch
	// themselves off after acting, so the same component can be activated again in the next row.
	// The forms tests check registration, defaults and stored text without a level.
	class K7QuestProgressionCpnts : public K7QuestFixture
	{
	protected:
		// A progression of objective quest/objective, off at start.
		oCK7EntityCpntQuestObjectiveProgressionSettings* NewProgression(char const* quest, char const* objective)
		{
			// Takes the objective's bare name and builds the full id from it: "Gather" and "Pick"
			// give "Gather - Pick". The amount is left at its default, so a test that wants
			// another amount sets the picker itself.
			auto* settings = oNew<oCK7EntityCpntQuestObjectiveProgressionSettings>();
			settings->SetName(oCTStrLiteral<char>("Progress"));
			settings->m_oObjectivePicker.SetQuestId(Id(quest));
			settings->m_oObjectivePicker.SetObjectiveId(Id((std::string(quest) + " - " + objective).c_str()));
			return settings;
		}
		// A selector of the quest, its targets the states "T0".."T7"
		// (the ones asked for), off at start.
		oCK7EntityCpntSelectorByQuestProgressionSettings* NewSelector(char const* quest, std::initializer_list<unsigned> targets)
		{
			auto* settings = oNew<oCK7EntityCpntSelectorByQuestProgressionSettings>();
			settings->SetName(oCTStrLiteral<char>("Select"));
			settings->m_oQuestPicker.SetQuestId(Id(quest));
			// Each k must be below 8. A target that is not listed keeps an empty picker, which a
			// later test uses to check a stage that has nothing to activate.
			for (unsigned k : targets)
				settings->m_aTargetPickers[k].SetCpntName(oCTStr<char>(("T" + std::to_string(k)).c_str()));
			return settings;
		}
		// Reads the live component, so the quest has to be spawned and must have that objective.
		static unsigned Counter(oCEntitySpawnerGo& quest, char const* objective) { return Objective(quest, objective)->m_uCounter; }
	};

	// Which of the targets T0..T7 are active, as "T3" or "" for none.
	std::string ActiveTargets(oCEntitySpawnerGo& spawner)
	{
		std::string out;
		for (unsigned k = 0; k < 8; ++k)
		{
			std::string const name = "T" + std::to_string(k);
			oIEntityCpnt* target = spawner.GetEntity()->FindFirstEntityCpnt(oCHashId(oCTStr<char>(name.c_str())), false);
			// A missing state is skipped, so an entity may hold only some of the eight. Two active
			// targets would give "T3 T5", so one activated by mistake shows up in the comparison.
			if (target && target->IsActivated())
				out += (out.empty() ? "" : " ") + name;
		}
		return out;
	}
} // namespace

// --- objective progression -----------------------------------------------------------------------

TEST_F(K7QuestProgressionCpnts, EachActivationAddsTheAmountOnlyWhileTheQuestAndTheObjectiveRun)
{
	// The required count is 5, and the rows lead up to it: 1 + 1 from the pickup, 2 from the
	// chest, then 1 more reaches 5 and completes Pick.
	oCEntitySpawnerGo& quest = AddQuest("Gather", true, {"Pick", "Later"}, 5);
	oCEntitySpawnerGo& pickup = AddSpawner("Pickup", {NewProgression("Gather", "Pick")});
	auto* amount = oNew<oCEntityCpntConstantValueSettings>();
	amount->SetName(oCTStrLiteral<char>("Amount"));
	amount->m_oValue.SetValue(2);
	oCK7EntityCpntQuestObjectiveProgressionSettings* picked = NewProgression("Gather", "Pick");
	// The constant has one signal for each value type, numbered from the first one, so adding Int
	// picks its integer output.
	picked->m_oAmountPicker.SetCpntAndSignal("Amount", oCEntityCpntConstantValue::c_iFirstValueSignalId + oCEntityValueUnion::Int);
	oCEntitySpawnerGo& chest = AddSpawner("Chest", {amount, picked});
	// Aimed at Later, an objective the test never activates.
	oCEntitySpawnerGo& early = AddSpawner("Early", {NewProgression("Gather", "Later")});
	AddLevel();
	oIEntityCpnt* one = FindOn<oCK7EntityCpntQuestObjectiveProgression>(pickup);
	oIEntityCpnt* two = FindOn<oCK7EntityCpntQuestObjectiveProgression>(chest);
	oIEntityCpnt* later = FindOn<oCK7EntityCpntQuestObjectiveProgression>(early);
	ASSERT_TRUE(one && two && later);

	oSQuestRow const rows[] = {
		{"the quest not running: nothing", [&] {
			 oIEntityCpnt::SafeActivate(one);
			 EXPECT_EQ(Counter(quest, "Pick"), 0u);
		 }},
		{"running, nothing picked: 1 a time, and the component off again at once", [&] {
			 Start(quest);
			 // Starting the quest is not enough: the objective has to be active as well before a
			 // progression adds to it. The row for Later shows the other case.
			 oIEntityCpnt::SafeActivate(Objective(quest, "Pick"));
			 oIEntityCpnt::SafeActivate(one);
			 EXPECT_FALSE(one->IsActivated());
			 // Works as a second activation only because the component has switched itself off; if
			 // it had stayed on, there would be nothing to activate.
			 oIEntityCpnt::SafeActivate(one);
			 EXPECT_EQ(Counter(quest, "Pick"), 2u);
		 }},
		{"a picked value: its integer", [&] {
			 oIEntityCpnt::SafeActivate(two);
			 EXPECT_EQ(Counter(quest, "Pick"), 4u);
		 }},
		{"the quest running but its objective not started: nothing", [&] {
			 oIEntityCpnt::SafeActivate(later);
			 EXPECT_EQ(Counter(quest, "Later"), 0u);
		 }},
		{"the objective over: nothing more", [&] {
			 oIEntityCpnt::SafeActivate(one);
			 Frame();
			 EXPECT_TRUE(Objective(quest, "Pick")->m_bCompleted);
			 // Read after the completion and not written as 5, so the check is only that a further
			 // activation leaves it unchanged.
			 unsigned const done = Counter(quest, "Pick");
			 oIEntityCpnt::SafeActivate(one);
			 EXPECT_EQ(Counter(quest, "Pick"), done);
		 }},
	};
	for (oSQuestRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		row.m_oCase();
	}
}

// Wrong and Right are built alike except for the objective they name, so a difference between them
// comes from that name alone.
TEST_F(K7QuestProgressionCpnts, AnObjectiveNamedWrongChangesNothingAndIsReported)
{
	oCEntitySpawnerGo& quest = AddQuest("Gather", true, {"Pick"}, 5);
	oCEntitySpawnerGo& wrong = AddSpawner("Wrong", {NewProgression("Gather", "Missing")});
	oCEntitySpawnerGo& right = AddSpawner("Right", {NewProgression("Gather", "Pick")});
	AddLevel();
	Start(quest);
	oIEntityCpnt::SafeActivate(Objective(quest, "Pick"));
	// The quest and its real objective both run here, so the counter stays at 0 because of the
	// name and not because nothing was started.
	oIEntityCpnt::SafeActivate(FindOn<oCK7EntityCpntQuestObjectiveProgression>(wrong));
	EXPECT_EQ(Counter(quest, "Pick"), 0u);
	// Runs the pre-start check of the spawner's first component on a new report and returns the
	// number of errors. Element 0 is the progression because these spawners have no other
	// component.
	auto check = [](oCEntitySpawnerGo& spawner) {
		oCGameReport report;
		spawner.GetEntitySettings().GetOwnEntityCpntSettings()[0]->GameCheck(oSGameCheck::PreStart, report, spawner.GetEntitySettings());
		return report.GetEntryCount(oSGameReportLevel::Error);
	};
	EXPECT_EQ(check(wrong), 1u) << "the objective's name";
	EXPECT_EQ(check(right), 0u);
}

TEST(K7QuestObjectiveProgressionForms, RegistrationAndStoredForms)
{
	oExpectClassRegistration({"oCK7EntityCpntQuestObjectiveProgressionSettings", 283612098, "oIEntityCpntSettings", 1, 0, false});
	oExpectClassRegistration({"oCK7EntityCpntQuestObjectiveProgression", 283612099, "oIEntityCpnt", 1, 0, false});
	oCK7EntityCpntQuestObjectiveProgressionSettings written;
	// Switching off by itself is both on and locked in the settings, which gives the one-shot
	// behaviour the rows above rely on.
	EXPECT_TRUE(written.IsAutoDeactivate());
	EXPECT_TRUE(written.IsAutoDeactivateLocked());
	EXPECT_EQ(written.GetDisplayPriority(), 1000);
	// The amount added when no value is picked, as in the row that adds 1 a time.
	EXPECT_EQ(written.m_oAmountPicker.GetDefaultValue().GetInt(), 1);
	written.m_oObjectivePicker.SetQuestId(oCHashId(oCTStrLiteral<char>("Gather")));
	written.m_oObjectivePicker.SetObjectiveId(oCHashId(oCTStrLiteral<char>("Gather - Pick")));
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCK7EntityCpntQuestObjectiveProgressionSettings read;
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(written, binary), binary));
		EXPECT_EQ(read.m_oObjectivePicker.GetQuestId().GetId(), written.m_oObjectivePicker.GetQuestId().GetId());
		EXPECT_EQ(read.m_oObjectivePicker.GetObjectiveId().GetId(), written.m_oObjectivePicker.GetObjectiveId().GetId());
		EXPECT_EQ(read.m_oAmountPicker.GetDefaultValue().GetInt(), 1);
	}
}

// --- selector by quest progression ---------------------------------------------------------------

TEST_F(K7QuestProgressionCpnts, TheSelectorActivatesTheTargetOfTheQuestsStage)
{
	// Seven objectives against eight targets: target 0 stands for a quest not started, 1 to 6 for
	// the objective that runs, and 7 for a completed quest. The seventh objective therefore has no
	// target, and a row checks that.
	oCEntitySpawnerGo& quest = AddQuest("Long", true, {"O1", "O2", "O3", "O4", "O5", "O6", "O7"});
	std::vector<oIEntityCpntSettings*> cpnts = {NewSelector("Long", {0, 1, 2, 3, 4, 5, 6, 7})};
	for (unsigned k = 0; k < 8; ++k)
		cpnts.push_back(NewState(("T" + std::to_string(k)).c_str()));
	oCEntitySpawnerGo& talker = AddSpawner("Talker", {});
	for (oIEntityCpntSettings* cpnt : cpnts)
		talker.GrabEntitySettings().AddEntityCpntSettings(*cpnt);
	AddLevel();
	auto* selector = FindOn<oCK7EntityCpntSelectorByQuestProgression>(talker);
	ASSERT_NE(selector, nullptr);
	// The quest is spawned with the level, so the selector's picker has already resolved here.
	ASSERT_EQ(selector->GetQuestController(), Controller(quest));
	// The quest's objectives done up to the one before running (1 to 7; 0
	// none running), in the quest's order: the order a quest moves through
	// them, which its list keeps.
	auto stage = [&](unsigned done, unsigned running) {
		// Rewrites all seven objectives each time, so no stage leaks into the next row. stage(3,
		// 4) marks O1 to O3 completed, clears O4 to O7 and then activates O4.
		for (unsigned k = 1; k <= 7; ++k)
		{
			oCK7EntityCpntQuestObjective* o = Objective(quest, ("O" + std::to_string(k)).c_str());
			oIEntityCpnt::SafeDeactivate(o);
			// Written after the deactivation, so the flag has the wanted value whatever stopping
			// the objective does.
			o->m_bCompleted = k <= done;
		}
		if (running)
			oIEntityCpnt::SafeActivate(Objective(quest, ("O" + std::to_string(running)).c_str()));
	};
	struct oSRow
	{
		char const* m_szWhy;
		std::function<void()> m_oSetUp;
		char const* m_szTarget;
	};
	oSRow const rows[] = {
		{"not started: target 0", [] {}, "T0"},
		{"the first objective runs: target 1", [&] { Start(quest); stage(0, 1); }, "T1"},
		{"the fourth objective runs: target 4", [&] { stage(3, 4); }, "T4"},
		{"the sixth objective runs: target 6", [&] { stage(5, 6); }, "T6"},
		{"the seventh objective runs: nothing", [&] { stage(6, 7); }, ""},
		{"between two objectives: nothing", [&] { stage(3, 0); }, ""},
		{"completed while the second objective still runs: that one wins", [&] {
			 // The controller is turned off and marked completed by hand, and stage comes last so
			 // that O2 is running when the selector looks. T2 and not T7 shows that a running
			 // objective counts before completion. The flag stays set for the next row, where
			 // nothing runs and T7 is chosen.
			 oIEntityCpnt::SafeDeactivate(Controller(quest));
			 Controller(quest)->m_bCompleted = true;
			 stage(1, 2);
		 },
			"T2"},
		{"completed: target 7", [&] { stage(7, 0); }, "T7"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		row.m_oSetUp();
		// Clears the targets left by the previous row, so the comparison shows only what this
		// activation did. This matters most for the rows that expect none.
		for (unsigned k = 0; k < 8; ++k)
			oIEntityCpnt::SafeDeactivate(Cpnt(talker, ("T" + std::to_string(k)).c_str()));
		oIEntityCpnt::SafeActivate(selector);
		EXPECT_FALSE(selector->IsActivated()) << "one-shot";
		EXPECT_EQ(ActiveTargets(talker), row.m_szTarget);
	}
}

TEST_F(K7QuestProgressionCpnts, TheSelectorWithoutItsQuestOrATargetDoesNothing)
{
	oCEntitySpawnerGo& quest = AddQuest("Short", true, {"O1"});
	quest.SetSpawnAtStart(false);
	// T0 is on the entity but the selector does not pick it, so wrongly falling back to it would
	// show up as "T0".
	oCEntitySpawnerGo& talker = AddSpawner("Talker", {NewSelector("Short", {1, 7}), NewState("T0"), NewState("T1"), NewState("T7")});
	AddLevel();
	auto* selector = FindOn<oCK7EntityCpntSelectorByQuestProgression>(talker);
	ASSERT_NE(selector, nullptr);
	// No controller can be found yet, and the activation must simply do nothing.
	oIEntityCpnt::SafeActivate(selector);
	EXPECT_EQ(ActiveTargets(talker), "") << "the quest not loaded";
	oCGameReport report;
	talker.GetEntitySettings().GetOwnEntityCpntSettings()[0]->GameCheck(oSGameCheck::PreStart, report, talker.GetEntitySettings());
	EXPECT_EQ(report.GetEntryCount(oSGameReportLevel::Error), 1u) << "the quest's name";
	// The selector already exists when its quest appears and is not restarted, so it has to take
	// up the controller by itself.
	quest.Spawn();
	EXPECT_EQ(selector->GetQuestController(), Controller(quest)) << "followed through the picker's change";
	// The quest is loaded but not started, which is stage 0, and picker 0 is empty.
	oIEntityCpnt::SafeActivate(selector);
	EXPECT_EQ(ActiveTargets(talker), "") << "target 0 picks nothing: nothing activated";
	Start(quest);
	oIEntityCpnt::SafeActivate(Objective(quest, "O1"));
	oIEntityCpnt::SafeActivate(selector);
	EXPECT_EQ(ActiveTargets(talker), "T1");
}

TEST(K7SelectorByQuestProgressionForms, RegistrationAndStoredForms)
{
	// The number and the pair 1, 2 are what the stored text carries as "[289294787](1.2)", the
	// header that the end of this test changes to 1.1.
	oExpectClassRegistration({"oCK7EntityCpntSelectorByQuestProgressionSettings", 289294787, "oIEntityCpntSettings", 1, 2, false});
	oExpectClassRegistration({"oCK7EntityCpntSelectorByQuestProgression", 289294786, "oIEntityCpnt", 1, 0, false});
	oCK7EntityCpntSelectorByQuestProgressionSettings written;
	EXPECT_TRUE(written.IsAutoDeactivate());
	EXPECT_TRUE(written.IsAutoDeactivateLocked());
	EXPECT_FALSE(written.GetDefaultActivateOnStart());
	written.m_oQuestPicker.SetQuestId(oCHashId(oCTStrLiteral<char>("Long")));
	for (unsigned k = 0; k < 8; ++k)
		written.m_aTargetPickers[k].SetCpntName(oCTStr<char>(("T" + std::to_string(k)).c_str()));
	// Lists the picker names in index order with "-" for an empty one, so a gap keeps its place:
	// "T4 - - T7" shows that 5 and 6 are empty.
	auto names = [](oCK7EntityCpntSelectorByQuestProgressionSettings const& s) {
		std::string out;
		for (oCEntityCpntPicker const& picker : s.m_aTargetPickers)
			out += (out.empty() ? "" : " ") + (picker.GetHashId().GetName().IsEmpty() ? std::string("-") : oTestStr(picker.GetHashId().GetName()));
		return out;
	};
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCK7EntityCpntSelectorByQuestProgressionSettings read;
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(written, binary), binary));
		EXPECT_EQ(read.m_oQuestPicker.GetQuestId().GetId(), written.m_oQuestPicker.GetQuestId().GetId());
		EXPECT_EQ(names(read), "T0 T1 T2 T3 T4 T5 T6 T7");
	}
	// The stored order: 0 to 4, the completion target, then 5 and 6.
	std::string const text = oTestSaveObject(written, false);
	// The order in the text is not the index order: target 7 is written sixth, before 5 and 6.
	// Loading must put each picker back at its own index.
	EXPECT_LT(text.find("=T4"), text.find("=T7"));
	EXPECT_LT(text.find("=T7"), text.find("=T5"));
	// Minor 1 stored six pickers: the sixth is the completion target, 5 and 6 empty.
	std::string v11 = text;
	// Finds the text of T5 and goes back to the start of the picker around it. Since 5 and 6 are
	// stored next to each other, one cut from here removes both.
	size_t const from = v11.rfind("(null)=C", v11.find("s|(null)=T5"));
	// The end is the first closing brace and line break after T6; the + 2 takes those two
	// characters into the cut.
	size_t const to = v11.find("}\n", v11.find("s|(null)=T6")) + 2;
	v11.erase(from, to - from);
	oCK7EntityCpntSelectorByQuestProgressionSettings old;
	// Only the version in the header changes. Read as 1.1, six pickers are a whole form, and the
	// sixth goes to index 7 and not to 5.
	ASSERT_TRUE(oTestLoadObject(old, oTestReplaced(v11, "[289294787](1.2)", "[289294787](1.1)"), false));
	EXPECT_EQ(names(old), "T0 T1 T2 T3 T4 - - T7");
	// The same text read as 1.2 lacks two pickers: refused.
	oCK7EntityCpntSelectorByQuestProgressionSettings cut;
	EXPECT_FALSE(oTestLoadObject(cut, v11, false));
}
