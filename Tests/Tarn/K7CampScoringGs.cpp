// The camp scoring screen on the game scene, on its own screen from
// TarnResources/: the lines it lists (one count, or both players' with two
// players), the total and the medals it reaches, the save it asks for, and
// the key that leaves the camp by its alternative exit, never on the first
// focused frame.

#include "Input/oInputModule.h"
#include "K7GameSceneFixture.h"
#include "Kernel/Platform/oPlatform.h"
#include "Tarn/FrontEnd/Menus/oK7CampScoringGs.h"
#include "Tarn/World/oK7CampAreaGo.h"

#include <string>

namespace
{
	typedef oSK7CampScoringCategoryType oCType;
	// Reports the program as focused whatever the real window is doing, so the key tests do not
	// depend on the machine they run on.
	bool ScoringFocus() { return true; }
} // namespace

// Sets up a camp with known scoring rules as the scene's current one. Open pushes the scoring
// screen, which lists its lines from the camp's counts as it is entered, and Update plays single
// frames with or without a key. The camp is a member of this class, so tear-down pops the screens
// that refer to it and unsets it in the scene before the base goes.
class K7CampScoring : public K7GameSceneFixture
{
protected:
	void SetUp() override
	{
		// Installed before the input module starts and taken out after it ends, so the module
		// never runs without it here.
		oPlatform::SetHasFocusFunction(&ScoringFocus);
		m_oInput.InitializeModule();
		K7GameSceneFixture::SetUp();
		if (HasFatalFailure())
			return;
		m_oScene.GameStart();
		SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), true);
		oCInputKeyAction& validate = m_oGame.GrabMenuKey(oCK7Game::ValidateKey);
		validate.SetKeys(oSInputKey::Return);
		validate.AddToModule(oCInputKeyAction::c_uAboveHighestPriority);
		// Time 0-300 s for 1000-0, kills 0-10 for 0-1000, health lost 0-100
		// for 0 to -400, the rest scoring nothing.
		int const refs[5][4] = {{0, 300, 1000, 0}, {0, 10, 0, 1000}, {0, 10, 0, 0}, {0, 100, 0, -400}, {0, 10, 0, 0}};
		for (unsigned type = 0; type < 5; ++type)
		{
			// The row number is the category's enumeration value, so the table must keep that
			// order. Its columns are the lowest count, the highest count, and the score at each of
			// the two.
			oCK7CampScoringCategory c{oCType::EType(type)};
			c.m_uMinCount = unsigned(refs[type][0]);
			c.m_uMaxCount = unsigned(refs[type][1]);
			c.m_iScoreAtMin = refs[type][2];
			c.m_iScoreAtMax = refs[type][3];
			m_oCamp.m_aCategories.AddCopy(c);
		}
		m_oCamp.m_bInCamp = true;
		m_oScene.SetCurrentCampArea(&m_oCamp);
	}
	void TearDown() override
	{
		m_oGame.GetStateStack().PopAll(m_oTime);
		m_oGame.GrabMenuKey(oCK7Game::ValidateKey).RemoveFromModule();
		m_oScene.UnsetCurrentCampArea(&m_oCamp);
		K7GameSceneFixture::TearDown();
		m_oInput.TerminateModule();
		oPlatform::SetHasFocusFunction(nullptr);
	}
	oCK7CampScoringGs* Open()
	{
		oCK7CampScoringGs* scoring = oNew<oCK7CampScoringGs>(m_oScene, m_oCamp);
		m_oGame.GetStateStack().Push(m_oTime, *scoring);
		return scoring;
	}
	// One frame of 1/60 s. The input module steps before the state stack, so the screen sees the
	// key in the same frame, and the key is released only after the states have run.
	void Update(oSInputKey::EType key = oSInputKey::None)
	{
		m_oTime.Increment(1.f / 60.f);
		if (key != oSInputKey::None)
			m_oInput._SetKeyDown(key);
		m_oInput.StepRun(m_oTime);
		m_oGame.GetStateStack().Update(m_oTime);
		if (key != oSInputKey::None)
			m_oInput._SetKeyUp(key);
	}
	// Joins a line's first count, second count, reward and result with bars, so one comparison
	// covers them together; an empty second part means that the line shows a single count.
	static std::string Line(oCK7CampScoringGs const& s, unsigned k)
	{
		oCK7CampScoringGs::oSLine const& line = s.GetLine(k);
		return std::string(line.m_sScore.GetPtr()) + "|" + line.m_sScoreP2.GetPtr() + "|" + line.m_sReward.GetPtr() + "|" +
			   std::to_string(line.m_uResult);
	}

	oCInputModule m_oInput;
	oCK7CampAreaGo m_oCamp;
};

// Scores are interpolated between the two ends: 150 of 300 s gives 500, 6 of 10 kills gives 600
// and 25 of 100 health lost gives -100, in all 1000. With two players the counts are listed apart
// but scored on their sum, so 4 and 2 kills still give 600. In the last row the sum is -400, and
// the total stops at 0.
TEST_F(K7CampScoring, ListsEachCategoryTheTotalAndTheMedalsItReaches)
{
	struct Row
	{
		char const* m_szWhy;
		bool m_bTwoPlayers;
		int m_iTime, m_aiKills[2], m_aiLost[2];
		char const* m_aszLines[5];
		unsigned m_uTotal;
		bool m_abMedals[3];
	};
	Row const rows[] = {
		{"one player: each line one count", false, 150, {4, 2}, {10, 15}, {"02:30||+ 500|1", "6||+ 600|1", "0||+ 0|2", "25||+ -100|1", "0||+ 0|2"},
			1000, {true, false, false}},
		{"two players: each hero's count but the time's", true, 150, {4, 2}, {10, 15},
			{"02:30||+ 500|1", "4|2|+ 600|1", "0|0|+ 0|2", "10|15|+ -100|1", "0|0|+ 0|2"}, 1000, {true, false, false}},
		{"all the penalty: a total of zero, no medal", false, 300, {0, 0}, {100, 0},
			{"05:00||+ 0|0", "0||+ 0|0", "0||+ 0|2", "100||+ -400|0", "0||+ 0|2"}, 0, {false, false, false}},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_oScene.Set2PlayersMode(row.m_bTwoPlayers);
		// The rows share one camp, so the counts of the row before have to go first.
		m_oCamp.ClearRun();
		m_oCamp.m_fElapsedTime = float(row.m_iTime);
		// The time is written into the first slot alone, for it is shared by both players and its
		// line shows no second count.
		m_oCamp.m_aCategories[0].m_aiCounts[0] = row.m_iTime;
		for (int p = 0; p < 2; ++p)
		{
			m_oCamp.AddPointToCategory(oCType::RaiderKill, row.m_aiKills[p], p == 1);
			m_oCamp.AddPointToCategory(oCType::HitPointLost, row.m_aiLost[p], p == 1);
		}
		// Compared as a difference, because the rows share the scene and its count keeps growing.
		unsigned const saves = m_oScene.GetSaveRequestCount();
		oCK7CampScoringGs* scoring = Open();
		ASSERT_NE(scoring->GetRoot(), nullptr) << "the screen builds";
		EXPECT_EQ(m_oScene.GetSaveRequestCount(), saves + 1) << "it asks for a save";
		ASSERT_EQ(scoring->GetLineCount(), 5u);
		for (unsigned k = 0; k < 5; ++k)
			EXPECT_EQ(Line(*scoring, k), row.m_aszLines[k]) << "line " << k;
		EXPECT_EQ(scoring->GetTotalScore(), row.m_uTotal);
		for (unsigned medal = 0; medal < 3; ++medal)
			EXPECT_EQ(scoring->GetMedal(medal).m_bUnlocked, row.m_abMedals[medal]) << "medal " << medal;
		// The screen is popped so that the next row opens a new one, built from its own counts.
		m_oGame.GetStateStack().Pop(m_oTime);
	}
	m_oScene.Set2PlayersMode(false);
}

// The same key is sent three times. The first frame must ignore it, so a stroke still present from
// the screen before cannot leave the camp at once; the second leaves, and the third must not call
// the exit again.
TEST_F(K7CampScoring, ValidateLeavesByTheAlternativeExitButNotOnTheFirstFrame)
{
	oCK7CampScoringGs* scoring = Open();
	Update(oSInputKey::Return);
	EXPECT_FALSE(scoring->IsExitRequested()) << "the first focused frame only arms the exit";
	EXPECT_EQ(m_oCamp.m_oCalls.Count("ExitCamp"), 0u);
	Update(oSInputKey::Return);
	ASSERT_TRUE(scoring->IsExitRequested());
	ASSERT_NE(m_oCamp.m_oCalls.Find("ExitCamp"), nullptr);
	// The call record keeps the argument as a number, so 1 stands for true.
	EXPECT_EQ(m_oCamp.m_oCalls.Find("ExitCamp")->m_fValue, 1.f) << "the alternative exit";
	Update(oSInputKey::Return);
	EXPECT_EQ(m_oCamp.m_oCalls.Count("ExitCamp"), 1u) << "once";
}
