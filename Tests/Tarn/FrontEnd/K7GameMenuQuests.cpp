// What the in-game menu's quests page shows of the real quests: which
// objectives fill a panel's slots and in which order, their colours and
// counters, and the answer to an abort of the running secondary quest
// (shared with the pause menu).

#include "K7QuestFixture.h"

#include "Tarn/FrontEnd/Menus/oK7GameMenuGs.h"
#include "Tarn/FrontEnd/Menus/oK7PauseMenuGs.h"

namespace
{
	// Adds two helpers to the quest fixture: Shape forces a quest's objectives into given states,
	// and Shown asks the menu which of them it would list. Together they let a row of the test be
	// three short strings.
	class K7GameMenuQuests : public K7QuestFixture
	{
	protected:
		// Each objective of the quest in its state: '.' idle, 'a' active,
		// 'c' completed.
		void Shape(oCEntitySpawnerGo& quest, char const* names, char const* states)
		{
			// The loop ends with names, while states is read at the same index, so states must be
			// at least as long.
			for (unsigned i = 0; names[i]; ++i)
			{
				char const name[2] = {names[i], 0};
				oCK7EntityCpntQuestObjective* objective = Objective(quest, name);
				// A failed assert leaves only this helper; the calling test goes on.
				ASSERT_NE(objective, nullptr) << name;
				// Both the flag and the activation are written for each named objective, so
				// nothing of an earlier row remains: going from ".ca" to "aa.", B loses its
				// completed flag and C is switched off.
				objective->m_bCompleted = states[i] == 'c';
				oIEntityCpnt::SafeSetActivate(objective, states[i] == 'a');
			}
		}
		static std::string Shown(oCK7EntityCpntQuestController const& quest)
		{
			// The names are joined in the order the menu gives, so "BC" checks the order of the
			// slots as well as the choice.
			oCTVector<oCK7EntityCpntQuestObjective const*> shown;
			oCK7GameMenuGs::ComputeShownObjectives(quest, shown);
			std::string out;
			for (oCK7EntityCpntQuestObjective const* objective : shown)
				out += objective->GetCpntId().GetName().GetPtr();
			return out;
		}
	};

	std::string Rgb(oCColor const& c)
	{
		// Adding 0.5 before the cut to int rounds to the nearest percent; a channel stored a
		// little under 0.85 still prints 85, not 84.
		return std::to_string(int(c.m_fR * 100.f + 0.5f)) + " " + std::to_string(int(c.m_fG * 100.f + 0.5f)) + " " +
			   std::to_string(int(c.m_fB * 100.f + 0.5f));
	}
} // namespace

TEST_F(K7GameMenuQuests, SlotsColoursAndCounters)
{
	oCEntitySpawnerGo& main = AddQuest("Main", true, {"A", "B", "C"});
	oCEntitySpawnerGo& side = AddQuest("Side", false, {"A", "B", "C"});
	QuestSettings(side).SetName(oCTStrLiteral<char>("Side"));
	oCEntitySpawnerGo& counted = AddQuest("Counted", true, {"A"}, 5);
	QuestSettings(counted).SetName(oCTStrLiteral<char>("Counted"));
	AddLevel();
	ASSERT_TRUE(Controller(main) && Controller(side) && Controller(counted));
	Start(main);

	struct oSRow
	{
		char const* m_szWhy;
		char const* m_szStates; // of A, B, C
		char const* m_szShown;
	};
	// With "cca", A and B are completed and C runs: A takes slot 0, B is dropped, and C takes slot
	// 1, hence "AC".
	oSRow const rows[] = {
		{"the second completed and the third active: slot 0 the completed one, slot 1 the active one", ".ca", "BC"},
		{"none completed, two active: slots 0 and 1 in the quest's order", "aa.", "AB"},
		{"one active less: one slot", "a..", "A"},
		{"only the first completed one is listed, then the active ones", "cca", "AC"},
		{"nothing completed nor running: no slot", "...", ""},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		Shape(main, "ABC", row.m_szStates);
		EXPECT_EQ(Shown(*Controller(main)), row.m_szShown);
	}

	// Both quests get the same states, so a difference in colour between them can come only from
	// the kind of quest.
	Shape(main, "ABC", ".ca");
	Shape(side, "ABC", ".ca");
	struct oSColourRow
	{
		char const* m_szWhy;
		oCK7EntityCpntQuestObjective const* m_pObjective;
		char const* m_szRgb;
	};
	oSColourRow const colours[] = {
		{"a main quest's completed objective is green", Objective(main, "B"), "21 100 0"},
		{"a main quest's running objective is gold", Objective(main, "C"), "100 85 0"},
		{"a secondary quest's completed objective is blue", Objective(side, "B"), "44 82 100"},
		{"a secondary quest's running objective is blue", Objective(side, "C"), "44 82 100"},
	};
	for (oSColourRow const& row : colours)
	{
		SCOPED_TRACE(row.m_szWhy);
		ASSERT_NE(row.m_pObjective, nullptr);
		EXPECT_EQ(Rgb(oCK7GameMenuGs::ComputeObjectiveColor(*row.m_pObjective)), row.m_szRgb);
	}

	oCK7EntityCpntQuestObjective* five = Objective(counted, "A");
	ASSERT_NE(five, nullptr);
	EXPECT_EQ(oTestStr(oCK7GameMenuGs::ComputeObjectiveCounter(*Objective(main, "C"))), "") << "a single step has a box, no counter";
	// Written straight into the field, so the objective counts 2 of its 5 without being completed.
	five->m_uCounter = 2;
	EXPECT_EQ(oTestStr(oCK7GameMenuGs::ComputeObjectiveCounter(*five)), "2/5") << "counted, running";
	// The counter still holds 2, so the empty text comes from the completed flag alone.
	five->m_bCompleted = true;
	EXPECT_EQ(oTestStr(oCK7GameMenuGs::ComputeObjectiveCounter(*five)), "") << "completed: only the check";
}

TEST_F(K7GameMenuQuests, AbortAnswerReloadsWhenTheQuestForbidsSaving)
{
	oCEntitySpawnerGo& locked = AddQuest("Locked", false, {"A"});
	QuestSettings(locked).SetName(oCTStrLiteral<char>("Locked"));
	oCEntitySpawnerGo& free = AddQuest("Free", false, {"A"});
	QuestSettings(free).SetName(oCTStrLiteral<char>("Free"));
	// Only this quest is given the flag; "Locked" keeps the default, which the last part of the
	// test expects to forbid saving.
	QuestSettings(free).m_bSecondaryQuestCanSave = true;
	AddLevel();
	ASSERT_TRUE(Controller(locked) && Controller(free));

	oK7AbortRunningSecondaryQuest(m_oScene);
	EXPECT_FALSE(m_oScene.IsDead()) << "no secondary quest: nothing";

	Controller(free)->SetQuestAvailable();
	Start(free);
	ASSERT_EQ(Quests().m_pCurrentSecondaryQuest, Controller(free));
	oK7AbortRunningSecondaryQuest(m_oScene);
	EXPECT_EQ(Quests().m_pCurrentSecondaryQuest, nullptr) << "a quest that allows saving is aborted";
	EXPECT_FALSE(Controller(free)->IsActivated());
	EXPECT_FALSE(m_oScene.IsDead());

	// The locked quest goes last because its abort leaves the scene dead.
	Controller(locked)->SetQuestAvailable();
	Start(locked);
	ASSERT_EQ(Quests().m_pCurrentSecondaryQuest, Controller(locked));
	oK7AbortRunningSecondaryQuest(m_oScene);
	EXPECT_TRUE(m_oScene.IsDead()) << "a quest that forbids saving reloads the last checkpoint";
	// The quest still being current shows that the reload replaces the abort and does not follow
	// it.
	EXPECT_EQ(Quests().m_pCurrentSecondaryQuest, Controller(locked)) << "and is not aborted";
}
