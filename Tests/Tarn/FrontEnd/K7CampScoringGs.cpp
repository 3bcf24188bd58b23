// The camp scoring screen on the game scene, on its own screen from
// TarnResources/, frame by frame on the injected clock (1/60 s): the lines
// it lists (one count, or both players' with two players) every 0.5 s, the
// total counting up, the gauge growing to it and the medals lighting up
// on the way, validate held running it twice as fast, the save it asks
// for, and the key that leaves the camp by its alternative exit, never on
// the first waiting frame.

#include "Input/oInputModule.h"
#include "K7GameSceneFixture.h"
#include "Kernel/Platform/oPlatform.h"
#include "Tarn/FrontEnd/Menus/oK7CampScoringGs.h"
#include "Tarn/World/oK7CampAreaGo.h"
#include "Ui/oUIGauge.h"
#include "Ui/oUILabel.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
	typedef oSK7CampScoringCategoryType oCType;
	// Keys count as if the test's window had the focus, so the runs don't depend on which window
	// the desktop has in front.
	bool ScoringFocus() { return true; }
} // namespace

// Runs one scoring screen against a real input module and a camp the test owns. SetUp gives the
// camp five categories with round reference values. A test then fills in the run, calls Open to
// push the screen, and steps it with Update or one of the helpers that loop on it.
class K7CampScoring : public K7GameSceneFixture
{
protected:
	void SetUp() override
	{
		// Installed before the input module starts and taken away after it ends, so the module
		// never runs without it.
		oPlatform::SetHasFocusFunction(&ScoringFocus);
		m_oInput.InitializeModule();
		K7GameSceneFixture::SetUp();
		// A fatal assertion in the base SetUp only returns from that function, so without this
		// check the lines below would run on a scene that was not built.
		if (HasFatalFailure())
			return;
		m_oScene.GameStart();
		SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), true);
		// The action belongs to the game, not to this fixture, so TearDown has to take it out of
		// the module before the module terminates.
		oCInputKeyAction& validate = m_oGame.GrabMenuKey(oCK7Game::ValidateKey);
		validate.SetKeys(oSInputKey::Return);
		validate.AddToModule(oCInputKeyAction::c_uAboveHighestPriority);
		// Time 0-300 s for 1000-0, kills 0-20 for 0-2000, health lost 0-100
		// for 0 to -400, the rest scoring nothing.
		int const refs[5][4] = {{0, 300, 1000, 0}, {0, 20, 0, 2000}, {0, 10, 0, 0}, {0, 100, 0, -400}, {0, 10, 0, 0}};
		// The row index is cast straight to the category type, so the rows above must stay in the
		// enum's order; the tests also count on category 0 being the time.
		for (unsigned type = 0; type < 5; ++type)
		{
			oCK7CampScoringCategory c{oCType::EType(type)};
			// Between the two counts the score is linear: 150 s of 300 gives 1000 - 1000 * 150 /
			// 300 = 500, and 25 health lost of 100 gives -100.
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
		// A failed assertion can leave a screen on the stack. It goes first, while the scene and
		// the camp it was built on are still in place.
		m_oGame.GetStateStack().PopAll(m_oTime);
		m_oGame.GrabMenuKey(oCK7Game::ValidateKey).RemoveFromModule();
		m_oScene.UnsetCurrentCampArea(&m_oCamp);
		K7GameSceneFixture::TearDown();
		m_oInput.TerminateModule();
		oPlatform::SetHasFocusFunction(nullptr);
	}
	// The pointer is for looking at the screen while it is on the stack; after a Pop the tests
	// open a new one instead of reading the old.
	oCK7CampScoringGs* Open()
	{
		oCK7CampScoringGs* scoring = oNew<oCK7CampScoringGs>(m_oScene, m_oCamp);
		m_oGame.GetStateStack().Push(m_oTime, *scoring);
		return scoring;
	}
	// Runs one frame. With release true the key goes up again after the frame, so the next call
	// with it is a fresh press; with release false it stays down until _SetKeyUp.
	void Update(oSInputKey::EType key = oSInputKey::None, bool release = true)
	{
		m_oTime.Increment(1.f / 60.f);
		if (key != oSInputKey::None)
			m_oInput._SetKeyDown(key);
		// Input steps before the state stack, so the screen sees a key on the same frame it went
		// down.
		m_oInput.StepRun(m_oTime);
		m_oGame.GetStateStack().Update(m_oTime);
		if (key != oSInputKey::None && release)
			m_oInput._SetKeyUp(key);
	}
	// Frames until the screen waits for the exit key (at most a minute).
	unsigned RunToWaiting(oCK7CampScoringGs const& scoring, oSInputKey::EType held = oSInputKey::None)
	{
		unsigned frames = 0;
		// The cap of 3600 frames makes a screen that never waits return 3600 instead of hanging
		// the test, so callers that care check the phase or the count.
		while (scoring.GetPhase() != oCK7CampScoringGs::WaitPhase && frames < 3600)
		{
			Update(held, false);
			++frames;
		}
		return frames;
	}
	// One run of the gauge: its first and last growing frames (the last
	// line's delay runs out first) and the frame each medal lit up on,
	// counted from the screen's first frame.
	struct oSGaugeRun
	{
		// -1 means it never happened; frame 0 is a valid value.
		int m_iFirst = -1, m_iLast = -1;
		int m_aiUnlock[3] = {-1, -1, -1};
		std::vector<uint32_t> m_aScores; // the gauge score, frame by frame
	};
	// Steps the screen until it waits and records the gauge's part. The earlier line frames are
	// stepped too but leave no score, so m_aScores[n] belongs to frame m_iFirst + n.
	oSGaugeRun RunGauge(oCK7CampScoringGs const& scoring)
	{
		oSGaugeRun run;
		for (int frame = 0; frame < 3600 && scoring.GetPhase() != oCK7CampScoringGs::WaitPhase; ++frame)
		{
			// Read before the update, which may itself change the phase: the frame that ends the
			// gauge phase still counts as one of its frames.
			bool const gauge = scoring.GetPhase() == oCK7CampScoringGs::GaugePhase;
			bool const growing = gauge && scoring.GetTimer() == 0.f;
			Update();
			// The timer matters only until the first growing frame. Later pauses at the medals are
			// recorded as well, which is how the tests can see the score standing still.
			if (!gauge || (run.m_iFirst < 0 && !growing))
				continue;
			if (run.m_iFirst < 0)
				run.m_iFirst = frame;
			run.m_iLast = frame;
			run.m_aScores.push_back(scoring.GetGaugeScore());
			// The frame is stored once, the first time the medal is seen unlocked.
			for (unsigned medal = 0; medal < 3; ++medal)
				if (run.m_aiUnlock[medal] < 0 && scoring.GetMedal(medal).m_bUnlocked)
					run.m_aiUnlock[medal] = frame;
		}
		return run;
	}
	// Time and kills setting the total: 1000 points at 0 s, 100 a kill.
	void SetRun(float time, int kills)
	{
		m_oCamp.ClearRun();
		m_oCamp.m_fElapsedTime = time;
		// The time lives in two places, the elapsed time and the first category's count, and both
		// must agree. The count drops any fraction of a second.
		m_oCamp.m_aCategories[0].m_aiCounts[0] = int(time);
		m_oCamp.AddPointToCategory(oCType::RaiderKill, kills, false);
	}
	// Packs a line as first count, second count, points and result. In "02:30||+ 500|1" the second
	// count is empty; the result is 0 at the worst reference, 2 at the best and 1 between.
	static std::string Line(oCK7CampScoringGs const& s, unsigned k)
	{
		oCK7CampScoringGs::oSLine const& line = s.GetLine(k);
		return std::string(line.m_sScore.GetPtr()) + "|" + line.m_sScoreP2.GetPtr() + "|" + line.m_sReward.GetPtr() + "|" +
			   std::to_string(line.m_uResult);
	}

	oCInputModule m_oInput;
	oCK7CampAreaGo m_oCamp;
};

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
	// The first two rows total 500 + 600 - 100 = 1000, just enough for bronze. In the last the
	// -400 stands alone, and the total stops at zero instead of going negative.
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
		m_oCamp.ClearRun();
		m_oCamp.m_fElapsedTime = float(row.m_iTime);
		m_oCamp.m_aCategories[0].m_aiCounts[0] = row.m_iTime;
		for (int p = 0; p < 2; ++p)
		{
			// Both heroes' counts are filled in even for the one-player row, whose single count is
			// then their sum: 4 + 2 shows as 6.
			m_oCamp.AddPointToCategory(oCType::RaiderKill, row.m_aiKills[p], p == 1);
			m_oCamp.AddPointToCategory(oCType::HitPointLost, row.m_aiLost[p], p == 1);
		}
		// The request count keeps growing from row to row, so the check compares with its value
		// just before the screen opens.
		unsigned const saves = m_oScene.GetSaveRequestCount();
		oCK7CampScoringGs* scoring = Open();
		ASSERT_NE(scoring->GetRoot(), nullptr) << "the screen builds";
		EXPECT_EQ(m_oScene.GetSaveRequestCount(), saves + 1) << "it asks for a save";
		EXPECT_EQ(scoring->GetLineCount(), 0u) << "the lines come with the frames";
		RunToWaiting(*scoring);
		ASSERT_EQ(scoring->GetLineCount(), 5u);
		// Compared with the target and not the total: the target is the plain sum of the lines and
		// can be negative, while the total cannot.
		EXPECT_EQ(scoring->GetShownScore(), scoring->GetTargetScore()) << "the lines' points counted up";
		for (unsigned k = 0; k < 5; ++k)
			EXPECT_EQ(Line(*scoring, k), row.m_aszLines[k]) << "line " << k;
		EXPECT_EQ(scoring->GetTotalScore(), row.m_uTotal);
		for (unsigned medal = 0; medal < 3; ++medal)
			EXPECT_EQ(scoring->GetMedal(medal).m_bUnlocked, row.m_abMedals[medal]) << "medal " << medal;
		m_oGame.GetStateStack().Pop(m_oTime);
	}
	m_oScene.Set2PlayersMode(false);
}

TEST_F(K7CampScoring, ValidateLeavesByTheAlternativeExitButNotOnTheFirstFrame)
{
	oCK7CampScoringGs* scoring = Open();
	RunToWaiting(*scoring);
	// Each Update here presses and releases Return, so the two calls are separate presses; the
	// held key has its own test below.
	Update(oSInputKey::Return);
	EXPECT_FALSE(scoring->IsExitRequested()) << "the first waiting frame only arms the exit";
	EXPECT_EQ(m_oCamp.m_oCalls.Count("ExitCamp"), 0u);
	Update(oSInputKey::Return);
	ASSERT_TRUE(scoring->IsExitRequested());
	ASSERT_NE(m_oCamp.m_oCalls.Find("ExitCamp"), nullptr);
	EXPECT_EQ(m_oCamp.m_oCalls.Find("ExitCamp")->m_fValue, 1.f) << "the alternative exit";
	// A further press after the exit was asked for must not call the camp a second time.
	Update(oSInputKey::Return);
	EXPECT_EQ(m_oCamp.m_oCalls.Count("ExitCamp"), 1u) << "once";
}

TEST_F(K7CampScoring, LinesComeEveryHalfSecondWhileTheirPointsCountUp)
{
	SetRun(150.f, 6); // 500 for the time, 600 for the kills
	oCK7CampScoringGs* scoring = Open();
	// This frame only enters the lines phase; the first line is added by the next one, which the
	// list of line frames below counts as frame 0.
	Update();
	EXPECT_EQ(scoring->GetPhase(), oCK7CampScoringGs::LinesPhase) << "the first focused frame starts";
	EXPECT_EQ(scoring->GetLineCount(), 0u);
	Update();
	ASSERT_EQ(scoring->GetLineCount(), 1u) << "the first line at once";
	EXPECT_EQ(scoring->GetTargetScore(), 500);
	std::vector<int> lineFrames{0}, shown;
	for (int frame = 1; frame < 200 && scoring->GetPhase() == oCK7CampScoringGs::LinesPhase; ++frame)
	{
		// Taken before the update so that a line added during this very frame shows as a
		// difference.
		unsigned const lines = scoring->GetLineCount();
		Update();
		if (scoring->GetLineCount() != lines)
			lineFrames.push_back(frame);
		shown.push_back(scoring->GetShownScore());
	}
	ASSERT_EQ(lineFrames.size(), 5u);
	// 0.5 s is 30 frames of 1/60 s; the one frame of slack covers the rounding of the summed frame
	// times.
	for (size_t k = 1; k < lineFrames.size(); ++k)
		EXPECT_NEAR(lineFrames[k] - lineFrames[k - 1], 30, 1) << "0.5 s between lines " << k - 1 << " and " << k;
	// The time's 500 points at 1250 a second: 20 a frame, all there after 0.4 s.
	EXPECT_EQ(shown[0], 20);
	// 1250 / 60 is 20.8, of which the whole 20 counts each frame: 24 frames make 480, and the 25th
	// reaches 500.
	EXPECT_EQ(shown[23], 480);
	EXPECT_EQ(shown[24], 500);
	EXPECT_EQ(shown[28], 500) << "held at the first line's points until the second";
	EXPECT_EQ(scoring->GetShownScore(), 1100);
	EXPECT_EQ(scoring->GetPhase(), oCK7CampScoringGs::GaugePhase) << "counted up: the gauge";
}

TEST_F(K7CampScoring, TheGaugeGrowsToTheTotalAndPausesAtEachMedal)
{
	struct Row
	{
		char const* m_szWhy;
		float m_fTime;
		int m_iKills;
		uint32_t m_uBronze;
		uint32_t m_uTotal;
		int m_iGaugeFrames; // frames of the gauge phase
		bool m_abMedals[3];
	};
	// At 300 s the time scores nothing, so the kills alone make the total: none gives 0 and one
	// gives 100.
	Row const rows[] = {
		{"a total of 0 ends on its first frame, winning nothing", 300.f, 0, 1000, 0, 1, {false, false, false}},
		{"a threshold of 0 is reached by a total of 0", 300.f, 0, 0, 0, 1, {true, false, false}},
		{"below 50 e: the gauge jumps to the total at once", 300.f, 1, 1000, 100, 1, {false, false, false}},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_oCamp.m_uBronzeScore = row.m_uBronze;
		SetRun(row.m_fTime, row.m_iKills);
		oCK7CampScoringGs* scoring = Open();
		ASSERT_EQ(scoring->GetTotalScore(), row.m_uTotal);
		oSGaugeRun const run = RunGauge(*scoring);
		EXPECT_EQ(run.m_iLast - run.m_iFirst + 1, row.m_iGaugeFrames);
		// If no growing frame were seen, both ends would stay at -1 and the count above would
		// still come out as 1. A recorded score shows that the gauge did run.
		ASSERT_FALSE(run.m_aScores.empty());
		EXPECT_EQ(run.m_aScores.front(), row.m_uTotal);
		for (unsigned medal = 0; medal < 3; ++medal)
			EXPECT_EQ(scoring->GetMedal(medal).m_bUnlocked, row.m_abMedals[medal]) << "medal " << medal;
		m_oGame.GetStateStack().Pop(m_oTime);
	}
	// The long run below needs the usual bronze threshold back.
	m_oCamp.m_uBronzeScore = 1000;

	// Past silver: 2500 of gold 3000.
	SetRun(0.f, 15);
	oCK7CampScoringGs* scoring = Open();
	ASSERT_EQ(scoring->GetTotalScore(), 2500u);
	oSGaugeRun const run = RunGauge(*scoring);
	// Both unlock frames must be real before they are turned into unsigned indices below, where a
	// -1 would become a huge number.
	ASSERT_GE(run.m_aiUnlock[0], 0);
	ASSERT_GE(run.m_aiUnlock[1], 0);
	EXPECT_LT(run.m_aiUnlock[0], run.m_aiUnlock[1]) << "bronze, then silver";
	EXPECT_EQ(run.m_aiUnlock[2], -1) << "gold not won";
	oSK7MedalUi const& gold = scoring->GetMedal(2);
	ASSERT_NE(gold.m_pNotDone, nullptr);
	EXPECT_TRUE(gold.m_pNotDone->IsVisible()) << "gold stays NOTDONE";
	EXPECT_FALSE(gold.m_pDone->IsVisible());
	EXPECT_TRUE(scoring->GetMedal(1).m_pDone->IsVisible());
	// Each unlock holds the gauge score still for 0.5 s (30 frames).
	size_t const bronze = size_t(run.m_aiUnlock[0] - run.m_iFirst);
	size_t const silver = size_t(run.m_aiUnlock[1] - run.m_iFirst);
	// This bound covers every index used below: bronze comes before silver, so bronze + 32 is at
	// most silver + 31.
	ASSERT_LT(silver + 31, run.m_aScores.size());
	EXPECT_GE(run.m_aScores[bronze], 1000u);
	EXPECT_LT(run.m_aScores[bronze - 1], 1000u) << "bronze lights on the frame the gauge reaches it";
	EXPECT_EQ(run.m_aScores[bronze + 30], run.m_aScores[bronze]) << "paused";
	EXPECT_GT(run.m_aScores[bronze + 32], run.m_aScores[bronze]) << "and on again";
	EXPECT_EQ(run.m_aScores[silver + 30], run.m_aScores[silver]) << "paused";
	EXPECT_EQ(run.m_aScores.back(), 2500u) << "up to the total";
	ASSERT_NE(scoring->GetGauge(), nullptr);
	// The top of the gauge is 1.15 * 3000 = 3450, so 2500 points fill about 72 % of it.
	EXPECT_NEAR(scoring->GetGauge()->GetValue(), 2500.f / 3450.f, 1e-5f) << "its top at 115 % of gold";
	// The medals sit on the gauge at their thresholds, its edge at the fill.
	oCUIWindow const* frame = scoring->GetMedal(0).m_pFrame;
	ASSERT_NE(frame, nullptr);
	int const height = frame->GetParent()->GetHeight();
	// Positions count down from the top, so a higher score means a smaller y. Bronze sits about 71
	// % of the way down, and half the frame's height is taken off to centre it there. The
	// truncation comes before that subtraction, and the expected value keeps the same order.
	EXPECT_EQ(frame->GetPosition().m_iY, int((1.f - 1000.f / 3450.f) * float(height)) - frame->GetHeight() / 2);
	ASSERT_NE(scoring->GetGaugeFx(), nullptr);
	EXPECT_EQ(scoring->GetGaugeFx()->GetPosition().m_iY, int((1.f - 2500.f / 3450.f) * float(height)));
}

// Plays the same run twice, first without a key and then with Return held from the first frame,
// and compares the frame counts.
TEST_F(K7CampScoring, ValidateHeldRunsTwiceAsFastAndLeavesOnTheSecondWaitingFrame)
{
	SetRun(0.f, 15);
	oCK7CampScoringGs* scoring = Open();
	unsigned const normal = RunToWaiting(*scoring);
	m_oGame.GetStateStack().Pop(m_oTime);

	scoring = Open();
	unsigned const held = RunToWaiting(*scoring, oSInputKey::Return);
	// Twice as fast, give or take the frames that round each wait.
	EXPECT_GT(double(held), normal * 0.45) << held << " of " << normal;
	EXPECT_LT(double(held), normal * 0.56) << held << " of " << normal;
	EXPECT_EQ(scoring->GetSpeedFactor(), 2.f);
	Update(oSInputKey::Return, false);
	EXPECT_FALSE(scoring->IsExitRequested()) << "the first waiting frame arms";
	Update(oSInputKey::Return, false);
	EXPECT_TRUE(scoring->IsExitRequested()) << "the second leaves, the key still held";
	EXPECT_EQ(m_oCamp.m_oCalls.Count("ExitCamp"), 1u);
	// The updates above left the key down on purpose, so it is let go by hand.
	m_oInput._SetKeyUp(oSInputKey::Return);
}

TEST_F(K7CampScoring, BestCountsShowGreenAndWorstRed)
{
	// Time 0 is the best (1000), all health lost the worst, two kills between.
	m_oCamp.ClearRun();
	m_oCamp.AddPointToCategory(oCType::RaiderKill, 2, false);
	m_oCamp.AddPointToCategory(oCType::HitPointLost, 100, false);
	oCK7CampScoringGs* scoring = Open();
	RunToWaiting(*scoring);
	struct Row
	{
		char const* m_szWhy;
		unsigned m_uLine;
		oCColor m_oColour;
	};
	Row const rows[] = {
		{"the time at its best reference", 0, oCColor(0.f, 1.f, 0.f, 1.f)},
		{"two kills of twenty: between", 1, oK7Colors::White},
		{"all the health lost: its worst reference", 3, oK7Colors::Red},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCUIWindow* line = scoring->GetLine(row.m_uLine).m_pWindow;
		ASSERT_NE(line, nullptr);
		// The casts rely on both identifiers naming labels. A child that isn't found stays null
		// through the cast and is stopped by the assertion below.
		auto* score = static_cast<oCUILabel*>(line->FindChildByIdentifierRec(oCTStrLiteral<char>("SCORE")));
		auto* reward = static_cast<oCUILabel*>(line->FindChildByIdentifierRec(oCTStrLiteral<char>("REWARD")));
		ASSERT_TRUE(score && reward);
		EXPECT_EQ(score->GetTextColor(), row.m_oColour);
		EXPECT_EQ(reward->GetTextColor(), oK7Colors::White) << "the points always white";
	}
}

TEST_F(K7CampScoring, TwoPlayersTimeKeepsOneWideCountAndTheRestTakeTheHeaderRow)
{
	struct Row
	{
		char const* m_szWhy;
		bool m_bTwoPlayers;
		int m_aiRows[5];
		bool m_bHeader;
		int m_iWidths; // the time's count width over the kills'
	};
	// The header takes row 1, so with two players each line after the first moves down by one. The
	// width is an exact factor: a lone count is twice as wide as one of a pair.
	Row const rows[] = {
		{"one player: a row each, no header, every count wide", false, {0, 1, 2, 3, 4}, false, 1},
		{"two players: the header's row before the second line, the time alone wide", true, {0, 2, 3, 4, 5}, true, 2},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_oScene.Set2PlayersMode(row.m_bTwoPlayers);
		SetRun(150.f, 3);
		oCK7CampScoringGs* scoring = Open();
		// All five lines must be there before they are read by index.
		RunToWaiting(*scoring);
		for (unsigned k = 0; k < 5; ++k)
			EXPECT_EQ(scoring->GetLine(k).m_iRow, row.m_aiRows[k]) << "line " << k;
		oCUIWindow* time = scoring->GetLine(0).m_pWindow;
		oCUIWindow* kills = scoring->GetLine(1).m_pWindow;
		ASSERT_TRUE(time && kills);
		int const timeWidth = time->FindChildByIdentifierRec(oCTStrLiteral<char>("SCORE"))->GetWidth();
		int const killsWidth = kills->FindChildByIdentifierRec(oCTStrLiteral<char>("SCORE"))->GetWidth();
		EXPECT_EQ(timeWidth, row.m_iWidths * killsWidth) << "a lone count takes both columns";
		oCUIWindow* header = scoring->GetRoot()->FindChildByIdentifierRec(oCTStrLiteral<char>("PLAYERS_NAME"));
		// The header window exists in both modes; only its visibility changes.
		ASSERT_NE(header, nullptr);
		EXPECT_EQ(header->IsVisible(), row.m_bHeader);
		m_oGame.GetStateStack().Pop(m_oTime);
	}
	m_oScene.Set2PlayersMode(false);
}

TEST_F(K7CampScoring, ACampWithoutCategoriesOrGoldShowsZerosAndLeaves)
{
	struct Row
	{
		char const* m_szWhy;
		bool m_bCategories;
		uint32_t m_uGold;
	};
	Row const rows[] = {
		{"no categories: zeros everywhere", false, 3000},
		{"a gold score of 0: the gauge stays empty, medals at the bottom", true, 0},
	};
	// A copy, because the first row empties the camp's own list and the second needs it back.
	oCTVector<oCK7CampScoringCategory> const categories = m_oCamp.m_aCategories;
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_oCamp.m_aCategories = row.m_bCategories ? categories : oCTVector<oCK7CampScoringCategory>();
		m_oCamp.m_uGoldScore = row.m_uGold;
		m_oCamp.ClearRun();
		// SetRun writes into the first category, so it must not be called while the list is empty.
		if (row.m_bCategories)
			SetRun(0.f, 15);
		oCK7CampScoringGs* scoring = Open();
		RunToWaiting(*scoring);
		// The helper also returns at its frame cap, so the phase is what tells a finished screen
		// from a stuck one.
		ASSERT_EQ(scoring->GetPhase(), oCK7CampScoringGs::WaitPhase) << "it ends";
		// Empty for a different reason in each row: a total of 0 in the first, and in the second
		// no gold score to measure its 2500 points against.
		EXPECT_EQ(scoring->GetGauge()->GetValue(), 0.f);
		oCUIWindow const* frame = scoring->GetMedal(2).m_pFrame;
		if (row.m_uGold == 0)
		{
			EXPECT_EQ(frame->GetPosition().m_iY, frame->GetParent()->GetHeight() - frame->GetHeight() / 2) << "at the bottom";
		}
		if (!row.m_bCategories)
		{
			// The five lines are listed even without categories.
			for (unsigned k = 0; k < 5; ++k)
				EXPECT_EQ(scoring->GetLine(k).m_sReward, oCTStrLiteral<char>("+ 0")) << "line " << k;
		}
		Update(oSInputKey::Return);
		Update(oSInputKey::Return);
		EXPECT_TRUE(scoring->IsExitRequested()) << "and leaves";
		m_oGame.GetStateStack().Pop(m_oTime);
	}
	m_oCamp.m_aCategories = categories;
	m_oCamp.m_uGoldScore = 3000;
}

TEST(K7CampScoringGauge, RatioIsTheScoreOverAHundredAndFifteenPercentOfGold)
{
	struct Row
	{
		char const* m_szWhy;
		uint32_t m_uScore, m_uGold;
		float m_fRatio;
	};
	// The gauge's top for a gold score of 1000 is 1150, so gold itself lies at about 0.87.
	Row const rows[] = {
		{"no gold score: empty, never a division by zero", 500, 0, 0.f},
		{"the gold score itself sits below the top", 1000, 1000, 1.f / 1.15f},
		{"115 % of gold: the top", 1150, 1000, 1.f},
		{"past the top: held there", 0xFFFFFFFFu, 1000, 1.f},
		{"nothing scored: empty", 0, 1000, 0.f},
	};
	for (Row const& row : rows)
		EXPECT_NEAR(oCK7CampScoringGs::ComputeGaugeRatio(row.m_uScore, row.m_uGold), row.m_fRatio, 1e-6f) << row.m_szWhy;
}

TEST_F(K7CampScoring, LinesOfFewPointsStillCountToTheirEnd)
{
	// Under 24 points a line counts less than a point a frame at 60 Hz: it
	// still reaches its sum, a point a frame, and the screen goes on.
	struct Row
	{
		char const* m_szWhy;
		float m_fTime;
		int m_iKills, m_iLost;
		int m_iTarget;
	};
	// A line is counted up in 0.4 s, so 10 points make 25 a second, less than half a point a
	// frame. The first target is worked out in floats because 297 / 300 isn't exact, and the
	// truncation may land just under 10.
	Row const rows[] = {
		{"a few points up: 10 for the time", 297.f, 0, 0, int((1.f - 297.f / 300.f) * 1000.f)},
		{"a few points down: -4 for one health lost", 300.f, 0, 1, -4},
		{"up then down: 100 then -4", 300.f, 1, 1, 96},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		SetRun(row.m_fTime, row.m_iKills);
		m_oCamp.AddPointToCategory(oCType::HitPointLost, row.m_iLost, false);
		oCK7CampScoringGs* scoring = Open();
		unsigned const frames = RunToWaiting(*scoring);
		// 600 frames are 10 s. A count that got stuck would run to the helper's cap of 3600 and
		// fail here.
		EXPECT_LT(frames, 600u) << "it ends";
		EXPECT_EQ(scoring->GetShownScore(), row.m_iTarget);
		EXPECT_EQ(scoring->GetTargetScore(), row.m_iTarget);
		m_oGame.GetStateStack().Pop(m_oTime);
	}
}
