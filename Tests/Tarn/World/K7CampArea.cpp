// The camp area on the game scene: its categories' scores and texts, the
// stored forms it completes to five categories, the best score and the
// badges of its medals, its saved state, and entering and leaving through
// its checkpoints, also when play ends inside it.

#include "K7WorldFixture.h"

#include "Support/TestSerialization.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/World/oK7CampAreaGo.h"

#include <string>

namespace
{
	typedef oSK7CampScoringCategoryType oCType;

	// SetUp starts the scene while m_oLevel is still outside it. A test therefore fills m_oLevel
	// with camps and spawners first and calls AddLevel() after, which brings them all into a
	// running scene.
	class K7CampArea : public K7WorldFixture
	{
	protected:
		void SetUp() override
		{
			K7WorldFixture::SetUp();
			// A fatal assertion in the base SetUp only returns from that function, so its outcome
			// has to be asked for here before the scene is started.
			if (!HasFatalFailure())
				m_oScene.GameStart();
		}
		// A camp of the fixture's level (owned by it).
		oCK7CampAreaGo& AddCamp(char const* name = "Camp")
		{
			oCK7CampAreaGo* camp = oNew<oCK7CampAreaGo>();
			camp->SetGoName(oCTStr<char>(name));
			m_oLevel.AddGameObject(*camp);
			return *camp;
		}
		// A spawner whose entity holds a checkpoint (off on start) of the level.
		oCEntitySpawnerGo& AddCheckpoint(char const* name, oCVec3 const& at)
		{
			// Left off at start, so the checkpoint a test finds current got there through the
			// camp's EnterCamp or ExitCamp.
			auto* checkpoint = oNew<oCK7EntityCpntCheckpointSettings>();
			checkpoint->SetActivateOnStart(false);
			checkpoint->m_oLevel = c_oLevel;
			return AddSpawner(name, {checkpoint}, at);
		}
		// The two counts and their two scores are the ends of a line, and atMin may be the larger
		// score: Category(0, 300, 1000, 0) loses points as the count grows, 150 giving 500.
		static oCK7CampScoringCategory Category(unsigned min, unsigned max, int atMin, int atMax, oCType::EType type)
		{
			oCK7CampScoringCategory c(type);
			c.m_uMinCount = min;
			c.m_uMaxCount = max;
			c.m_iScoreAtMin = atMin;
			c.m_iScoreAtMax = atMax;
			return c;
		}
		// The load done and one frame on: the current checkpoint may be
		// replaced again.
		void FinishLoading()
		{
			// With no loading screen up this is skipped, and the helper is then just one frame.
			if (m_oScene.GrabLoadingScreen().IsActive())
				m_oScene.GrabLoadingScreen().OnAsyncLoadFinished();
			Frame();
		}

		oCResourceRef const c_oLevel{oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot")};
	};
} // namespace

TEST_F(K7CampArea, ACategoryScoresAlongItsLineAndWritesItsCount)
{
	struct Row
	{
		char const* m_szWhy;
		oCK7CampScoringCategory m_oCategory;
		int m_iFirst, m_iSecond;
		int m_iScore;
		char const* m_szText;
		// Where the score lies between the two reference scores: 0 at the lower one, 2 at the
		// higher one, 1 in between. When both are equal, the match counts as 2.
		unsigned m_uResult;
	};
	// The score is the lower count's score plus the covered share of the difference. Half the time
	// gives 1000 - 1000 * 150 / 300 = 500, seven kills of ten give 500 * 7 / 10 = 350, and 50 lost
	// points of 100 give -250. Outside the two counts the score stays at the nearer end, while the
	// text is not clamped: 400 seconds score 0 but still read 06:40.
	Row const rows[] = {
		{"half the time: half the points", Category(0, 300, 1000, 0, oCType::Time), 150, 0, 500, "02:30", 1},
		{"no time at all: every point", Category(0, 300, 1000, 0, oCType::Time), 0, 0, 1000, "00:00", 2},
		{"past the slowest count: none, never below", Category(0, 300, 1000, 0, oCType::Time), 400, 0, 0, "06:40", 0},
		{"the time reads minutes and seconds", Category(0, 300, 1000, 0, oCType::Time), 75, 0, 750, "01:15", 1},
		{"both heroes' counts add up", Category(0, 10, 0, 500, oCType::RaiderKill), 3, 4, 350, "7", 1},
		{"below the lower count: the lower score", Category(2, 10, 0, 800, oCType::Alert), 1, 0, 0, "1", 0},
		{"penalties are negative scores", Category(0, 100, 0, -500, oCType::HitPointLost), 0, 50, -250, "50", 1},
		{"equal counts reached: the higher reference, no division", Category(5, 5, 0, 300, oCType::EnergyBoost), 5, 0, 300, "5", 2},
		{"equal counts not reached: the lower reference", Category(5, 5, 0, 300, oCType::EnergyBoost), 4, 0, 0, "4", 0},
		{"equal reference scores: a match is the best", Category(0, 10, 200, 200, oCType::RaiderKill), 3, 0, 200, "3", 2},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// The rows are const, so the counts go on a working copy of the row's category.
		oCK7CampScoringCategory c = row.m_oCategory;
		c.m_aiCounts[0] = row.m_iFirst;
		c.m_aiCounts[1] = row.m_iSecond;
		EXPECT_EQ(c.ComputeScore(), row.m_iScore);
		oCTString<char> text;
		c.FormatCount(int32_t(c.GetTotalCount()), text);
		EXPECT_STREQ(text.GetPtr(), row.m_szText);
		EXPECT_EQ(c.GetResult(c.ComputeScore()), row.m_uResult);
		// The second count is checked because a copy that took just the first hero's share would
		// still look right in most rows.
		oCK7CampScoringCategory const copy(c);
		EXPECT_EQ(copy.m_aiCounts[1], row.m_iSecond) << "a copy carries the counts";
	}
}

TEST_F(K7CampArea, StoredCampsAreCompletedToFiveCategoriesOfTheirTypes)
{
	// Typed as stored: a 1.2 camp has no category vector at all; a 1.6 camp
	// stores two.
	oCK7CampAreaGo& old = AddCamp("Old");
	// Two separate camps in the same level, so that one AddLevel() below completes both and
	// neither load can affect the other.
	oCK7CampAreaGo& two = AddCamp("Two");
	{
		// 1.2: after the game object, the area name (version 3: archive,
		// path, row, id), then the alternative exit and the exit spawners.
		oCK7CampAreaGo fresh;
		// The third argument is the minor version of the stored form, so 2 writes the camp as 1.2.
		std::string const stored = oTestOlderForm(fresh, "oCK7CampAreaGo[293894337]", 2, 20,
			"u|(null)=3\ns|(null)=\ns|(null)=\nu|(null)=4294967295\ns|(null)=\ni|(null)=2\ns|(null)=level:Gone\ni|(null)=2\ns|(null)=\n");
		ASSERT_TRUE(oTestLoadObject(old, stored, false)) << stored;
		EXPECT_TRUE(old.m_aCategories.IsEmpty()) << "none stored before 1.3";
	}
	{
		oCK7CampAreaGo written;
		// Time is type 0 and RaiderKill type 1, so these two already stand at the index of their
		// type. The completion can then append types 2, 3 and 4 behind them and keep index and
		// type equal.
		written.m_aCategories.AddCopy(Category(0, 300, 1000, 0, oCType::Time));
		written.m_aCategories.AddCopy(Category(0, 20, 0, 600, oCType::RaiderKill));
		written.m_uGoldScore = 4000;
		written.m_eChapter = oSK7LevelSettingsItems::Chapter2;
		written.m_bAltExitOnceScored = true;
		ASSERT_TRUE(oTestLoadObject(two, oTestSaveObject(written, false), false));
	}
	// Joining the scene completes the categories, not loading: the old camp was still empty after
	// its load and holds five after this call.
	AddLevel();
	struct Row
	{
		char const* m_szWhy;
		oCK7CampAreaGo const* m_pCamp;
		unsigned m_uMaxCount0;
		int m_iScoreAtMin0;
	};
	// The first category tells the two camps apart: 10 and 0 are defaults, 300 and 1000 must
	// survive from storage. The last category was appended in both, so it is held to the same
	// defaults for either.
	for (Row const& row : {Row{"a 1.2 camp: five defaults", &old, 10, 0}, Row{"two stored, three appended", &two, 300, 1000}})
	{
		SCOPED_TRACE(row.m_szWhy);
		// Fatal on purpose, since the checks below index up to element 4.
		ASSERT_EQ(row.m_pCamp->m_aCategories.GetLength(), 5u);
		for (unsigned i = 0; i < 5; ++i)
			EXPECT_EQ(unsigned(row.m_pCamp->m_aCategories[i].m_eType), i) << "the element at i is of type i";
		EXPECT_EQ(row.m_pCamp->m_aCategories[0].m_uMaxCount, row.m_uMaxCount0);
		EXPECT_EQ(row.m_pCamp->m_aCategories[0].m_iScoreAtMin, row.m_iScoreAtMin0);
		oCK7CampScoringCategory const& appended = row.m_pCamp->m_aCategories[4];
		EXPECT_EQ(appended.m_uMinCount, 0u);
		EXPECT_EQ(appended.m_uMaxCount, 10u);
		EXPECT_EQ(appended.m_iScoreAtMin, 0);
		EXPECT_EQ(appended.m_iScoreAtMax, 0);
	}
	EXPECT_EQ(two.m_uGoldScore, 4000u);
	EXPECT_EQ(two.m_eChapter, oSK7LevelSettingsItems::Chapter2);
	EXPECT_TRUE(two.m_bAltExitOnceScored);
	EXPECT_EQ(old.m_uBronzeScore, 1000u) << "fields after 1.2 keep their defaults";
	EXPECT_FALSE(old.m_bAltExitOnceScored);
}

TEST_F(K7CampArea, TheBestScorePaysEachMedalOnceAndANegativeTotalIsZero)
{
	oCK7CampAreaGo& camp = AddCamp();
	AddLevel();
	ASSERT_EQ(camp.m_aCategories.GetLength(), 5u);
	// One category gives the whole run's points, a second takes them away.
	camp.m_aCategories[1] = Category(0, 10000, 0, 10000, oCType::RaiderKill);
	// Both lines have a slope of one point per count, so 2500 kills are worth 2500 and 500 lost
	// hit points cost 500. The three categories left at their defaults add nothing.
	camp.m_aCategories[3] = Category(0, 10000, 0, -10000, oCType::HitPointLost);
	// Set directly, as this test needs no checkpoints; without it AddPointToCategory would ignore
	// the points.
	camp.m_bInCamp = true;
	struct Row
	{
		char const* m_szWhy;
		int m_iGained, m_iLost;
		unsigned m_uBadges, m_uBest;
	};
	// The rows share one camp and depend on their order, because a medal is paid when a run passes
	// its threshold and the best before it did not. 2500 passes bronze and silver from a best of 0
	// and pays 2 * 250; 3100 then adds gold alone for 250; 2000 does not beat 3100 and pays
	// nothing.
	Row const rows[] = {
		{"a first run of 2500: bronze and silver", 2500, 0, 500, 2500},
		{"3100: gold only, the others were paid", 3100, 0, 250, 3100},
		{"2000: nothing, the best stays", 2000, 0, 0, 3100},
		{"a negative total scores zero, never a wrapped best", 0, 500, 0, 3100},
	};
	// A running sum from whatever the progression holds at the start, so the check covers the
	// payments of all rows so far.
	unsigned badges = m_oScene.GetProgression().m_uBadges;
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Clears the counts of the run before but leaves the best score, which the next row is
		// measured against.
		camp.ClearRun();
		camp.AddPointToCategory(oCType::RaiderKill, row.m_iGained, false);
		camp.AddPointToCategory(oCType::HitPointLost, row.m_iLost, true);
		// The total is unsigned. In the last row 0 - 500 must come out as 0; wrapped to 4294966796
		// it would become a best no run could beat and pay every medal.
		EXPECT_EQ(camp.ComputeTotalScore(), unsigned(row.m_iGained));
		camp.UpdateHighScore();
		EXPECT_EQ(camp.GetLastBadges(), row.m_uBadges);
		badges += row.m_uBadges;
		EXPECT_EQ(m_oScene.GetProgression().m_uBadges, badges) << "the badges go to the heroes";
		EXPECT_EQ(camp.m_uHighScore, row.m_uBest);
	}
	bool bronze = false, silver = false, gold = false;
	// The best is written directly to look at the medals alone, without a run or a payment.
	camp.m_uHighScore = 1000;
	camp.ComputeHighScoreMedals(bronze, silver, gold);
	EXPECT_TRUE(bronze) << "a best of exactly the threshold has the medal";
	EXPECT_FALSE(silver);
	// Which medals were paid is read from the best score alone. Back at 0, this camp pays its
	// bronze a second time.
	camp.m_uHighScore = 0;
	camp.ClearRun();
	camp.AddPointToCategory(oCType::RaiderKill, 1000, false);
	camp.UpdateHighScore();
	EXPECT_EQ(camp.GetLastBadges(), 250u) << "reaching exactly 1000 pays the bronze";
}

TEST_F(K7CampArea, PointsCountOnlyInsideAndGorvaldsGoToTheSecondCount)
{
	oCK7CampAreaGo& camp = AddCamp();
	AddLevel();
	// The camp is not entered yet, so these 9 points must leave no trace in the sums below, which
	// expect 3 + 7 = 10.
	camp.AddPointToCategory(oCType::HitPointLost, 9, false);
	EXPECT_EQ(camp.m_aCategories[3].GetTotalCount(), 0u) << "outside the camp: ignored";
	camp.m_bInCamp = true;
	camp.AddPointToCategory(oCType::HitPointLost, 3, false);
	// The last argument picks the count: false is the first hero's, true is Gorvald's.
	camp.AddPointToCategory(oCType::HitPointLost, 7, true);
	// The types run from 0 to 4 and serve as indices into the categories, so a value of 7 has to
	// be turned away before it reaches the array.
	camp.AddPointToCategory(oCType::EType(7), 5, false); // outside the five: ignored
	oCTString<char> first, second, sum;
	camp.ComputeCategoryCountStringForPlayer(oCType::HitPointLost, first, false);
	camp.ComputeCategoryCountStringForPlayer(oCType::HitPointLost, second, true);
	camp.ComputeCategoryCountString(oCType::HitPointLost, sum);
	EXPECT_STREQ(first.GetPtr(), "3");
	EXPECT_STREQ(second.GetPtr(), "7") << "Gorvald's own count";
	EXPECT_STREQ(sum.GetPtr(), "10");
	// The fraction is dropped, not rounded: 75.9 seconds read 01:15, where rounding would give
	// 01:16.
	camp.m_fElapsedTime = 75.9f;
	camp.ShowCampScoring();
	oCTString<char> time;
	camp.ComputeCategoryCountString(oCType::Time, time);
	EXPECT_STREQ(time.GetPtr(), "01:15") << "the time in whole seconds";
	EXPECT_EQ(camp.m_uHighScore, 0u) << "no play state: nothing shown, the best untouched";
}

TEST_F(K7CampArea, AStateSavedInsideReloadsIntoAFreshRun)
{
	oCK7CampAreaGo& camp = AddCamp();
	AddLevel();
	camp.m_bInCamp = true;
	camp.m_uHighScore = 2700;
	camp.m_fElapsedTime = 40.f;
	camp.AddPointToCategory(oCType::Alert, 4, false);
	// The camp names the class of its saved state, and the object handed to SaveGoState below has
	// to be of that class.
	ASSERT_EQ(camp.GetGoStateType(), oCTRegisterClass<oCK7CampAreaGoState>::MetaClass());
	// The state carries whether the heroes are inside and the best score. The 40 seconds and the 4
	// alerts set above belong to the run and do not come back.
	oCK7CampAreaGoState saved;
	camp.SaveGoState(saved);
	oCK7CampAreaGoState loaded;
	ASSERT_TRUE(oTestLoadObject(loaded, oTestSaveObject(saved, true), true));
	EXPECT_TRUE(loaded.m_bInCamp);
	EXPECT_EQ(loaded.m_uHighScore, 2700u);

	oCK7CampAreaGo& next = AddCamp("Next");
	// The second camp joined the level after it was added, so the level is taken out and put back
	// to register it. That also completes its categories, which the next lines index.
	m_oScene.RemoveLevel(m_oLevel);
	m_oScene.AddLevel(m_oLevel, true);
	// A count and a time other than zero, so that the zeros expected after the load show that
	// LoadGoState clears a run already begun.
	next.m_aCategories[2].m_aiCounts[0] = 6;
	next.m_fElapsedTime = 12.f;
	next.LoadGoState(loaded);
	EXPECT_TRUE(next.m_bInCamp);
	EXPECT_EQ(next.m_uHighScore, 2700u);
	EXPECT_EQ(next.m_fElapsedTime, 0.f) << "a fresh run";
	EXPECT_EQ(next.m_aCategories[2].GetTotalCount(), 0u);
	EXPECT_EQ(m_oScene.m_pCampArea, &next) << "the camp resumes as the current one";
	// A default state means outside with a best of 0. It replaces the 2700 rather than keeping the
	// higher of the two.
	oCK7CampAreaGoState outside;
	next.LoadGoState(outside);
	EXPECT_FALSE(next.m_bInCamp);
	EXPECT_EQ(next.m_uHighScore, 0u);
}

TEST_F(K7CampArea, TheHeroesEnterAndLeaveThroughTheCheckpointsWithoutASave)
{
	oCK7CampAreaGo& camp = AddCamp();
	// Each checkpoint has its own x, 10, 20 or 30, by which the test tells which one is current.
	AddCheckpoint("Entry", oCVec3(10.f, 0.f, 0.f));
	AddCheckpoint("Exit", oCVec3(20.f, 0.f, 0.f));
	// In the level, but the camp is not pointed at it until later, so the rows below run with an
	// alternative exit that cannot be resolved.
	AddCheckpoint("AltExit", oCVec3(30.f, 0.f, 0.f));
	camp.m_oEntrySpawner.SetTargetName(oCTStrLiteral<char>("level:Entry"));
	camp.m_oExitSpawner.SetTargetName(oCTStrLiteral<char>("level:Exit"));
	AddLevel();
	oCK7SavesSceneContext& saves = *m_oScene.GetSavesContext();
	// Requests are let through, so that a save asked for by entering or leaving would show in the
	// queue count.
	saves.m_bRequestsEnabled = true;
	unsigned const queued = saves.GetQueuedCount();
	camp.m_fElapsedTime = 5.f;
	camp.EnterCamp();
	ASSERT_TRUE(camp.m_bInCamp);
	EXPECT_EQ(camp.m_fElapsedTime, 0.f);
	EXPECT_EQ(m_oScene.m_pCampArea, &camp);
	ASSERT_NE(m_oScene.GetCurrentCheckpoint(), nullptr);
	EXPECT_NEAR(m_oScene.GetCurrentCheckpoint()->GetEntity()->GetPosition().GetX(), 10.f, 1e-4f) << "the entry is current";
	EXPECT_EQ(saves.GetQueuedCount(), queued) << "entering saves nothing";

	struct Row
	{
		char const* m_szWhy;
		bool m_bAlternative, m_bAltOnceScored;
		unsigned m_uBest;
		bool m_bLeft;
		float m_fCheckpointX;
	};
	// The alternative exit is wanted when the argument asks for it, or when the once-scored flag
	// is set and the best is above 0. If it cannot be resolved, ExitCamp returns false and leaves
	// camp and checkpoint alone, so the expected x is the one from the step before: 10 from the
	// entry, then 20 from the exit. The rows must keep their order.
	Row const rows[] = {
		{"no alternative exit: the heroes stay in the camp", true, false, 0, false, 10.f},
		{"the exit", false, false, 0, true, 20.f},
		{"scored once: the alternative exit, still missing", false, true, 100, false, 20.f},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Entering or a row that left has just changed the checkpoint, and the next change is not
		// accepted until that load is finished.
		FinishLoading();
		// A row may have left the camp, so it is made the current one again, by hand and without
		// moving the checkpoint as EnterCamp would.
		camp.m_bInCamp = true;
		m_oScene.SetCurrentCampArea(&camp);
		camp.m_bAltExitOnceScored = row.m_bAltOnceScored;
		camp.m_uHighScore = row.m_uBest;
		EXPECT_EQ(camp.ExitCamp(row.m_bAlternative), row.m_bLeft);
		EXPECT_EQ(camp.m_bInCamp, !row.m_bLeft);
		EXPECT_EQ(m_oScene.m_pCampArea, row.m_bLeft ? nullptr : &camp);
		ASSERT_NE(m_oScene.GetCurrentCheckpoint(), nullptr);
		EXPECT_NEAR(m_oScene.GetCurrentCheckpoint()->GetEntity()->GetPosition().GetX(), row.m_fCheckpointX, 1e-4f);
	}
	EXPECT_EQ(saves.GetQueuedCount(), queued) << "leaving saves nothing either";
	// However the moves keep their save out of the queue, requests must be enabled again
	// afterwards, or later saves would be lost.
	EXPECT_TRUE(saves.m_bRequestsEnabled);
	FinishLoading();
	camp.m_oAltExitSpawner.SetTargetName(oCTStrLiteral<char>("level:AltExit"));
	// The level is already in the scene, so the new target name is resolved by hand. The camp is
	// still inside with a best of 100 and the flag set, as the last row was refused, and the plain
	// ExitCamp(false) now takes the alternative exit.
	camp.m_oAltExitSpawner._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	EXPECT_TRUE(camp.ExitCamp(false)) << "scored once: the alternative exit";
	EXPECT_NEAR(m_oScene.GetCurrentCheckpoint()->GetEntity()->GetPosition().GetX(), 30.f, 1e-4f);

	FinishLoading();
	camp.ExitWithoutChangingLevel();
	camp.m_oEntrySpawner.SetTargetName(oCTStrLiteral<char>("level:Nowhere"));
	camp.m_oEntrySpawner._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	camp.EnterCamp();
	EXPECT_FALSE(camp.m_bInCamp) << "no entry spawner: nothing happens";
	EXPECT_EQ(m_oScene.m_pCampArea, nullptr);
}

TEST_F(K7CampArea, TheTimerRunsOnlyWhileAPlayerLeadsAHeroInsideAndUnpaused)
{
	oCK7CampAreaGo& camp = AddCamp();
	AddLevel();
	SpawnHeroes();
	Frame();
	struct Row
	{
		char const* m_szWhy;
		bool m_bInCamp, m_bPaused, m_bLurking1, m_bInputs1, m_bInputs2;
		bool m_bRuns;
	};
	// The timer needs the camp entered, the game unpaused and at least one hero who has inputs and
	// is not lurking. Lurking takes the first hero out, so rows four and five differ by the second
	// hero's inputs alone.
	Row const rows[] = {
		{"inside, both heroes led", true, false, false, true, true, true},
		{"outside the camp", false, false, false, true, true, false},
		{"the game paused", true, true, false, true, true, false},
		{"one hero lurking, the other led", true, false, true, true, true, true},
		{"one hero lurking, the other without inputs", true, false, true, true, false, false},
		{"no inputs for either", true, false, false, false, false, false},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		camp.m_bInCamp = row.m_bInCamp;
		camp.m_fElapsedTime = 0.f;
		m_oHero1.m_pController->m_bLurking = row.m_bLurking1;
		m_oHero1.m_pController->m_iInputActivation = row.m_bInputs1 ? 1 : 0;
		m_oHero2.m_pController->m_iInputActivation = row.m_bInputs2 ? 1 : 0;
		// The qualified name calls the base class's version directly, past any override in the
		// scene's own class.
		m_oScene.oCGameScene::GamePause(row.m_bPaused);
		// The camp is stepped directly, so a row sees one update and nothing else. 0.5 is exact in
		// a float, which allows the plain comparison below.
		camp.GameUpdate(oSTime{0.5f, 0.5f});
		EXPECT_EQ(camp.m_fElapsedTime, row.m_bRuns ? 0.5f : 0.f);
		m_oScene.oCGameScene::GamePause(false);
	}
	// The last row left both heroes without inputs, so they are given back before the scene's own
	// step is tried.
	m_oHero1.m_pController->m_bLurking = false;
	m_oHero1.m_pController->m_iInputActivation = m_oHero2.m_pController->m_iInputActivation = 1;
	camp.m_bInCamp = true;
	camp.m_fElapsedTime = 0.f;
	Frame(0.25f);
	EXPECT_NEAR(camp.m_fElapsedTime, 0.25f, 1e-4f) << "the scene's own step runs it";
}

// Play that ends inside a camp leaves it by its alternative exit while the
// exit's checkpoint is still there: the camp is no longer the current one.
TEST_F(K7CampArea, PlayEndingInsideACampLeavesItByItsExit)
{
	oCK7CampAreaGo& camp = AddCamp();
	AddCheckpoint("Entry", oCVec3(10.f, 0.f, 0.f));
	AddCheckpoint("AltExit", oCVec3(30.f, 0.f, 0.f));
	camp.m_oEntrySpawner.SetTargetName(oCTStrLiteral<char>("level:Entry"));
	// The camp gets no ordinary exit, so ExitCamp can succeed here just through the alternative
	// one.
	camp.m_oAltExitSpawner.SetTargetName(oCTStrLiteral<char>("level:AltExit"));
	AddLevel();
	oCK7PlayGs* play = oNew<oCK7PlayGs>();
	play->m_pScene = &m_oScene;
	m_oGame.GetStateStack().Push(m_oTime, *play);
	camp.EnterCamp();
	ASSERT_TRUE(camp.m_bInCamp);
	// Without this the entry's checkpoint could not yet be replaced, and the exit at the end of
	// play would be refused.
	FinishLoading();
	// Popping the play state is what ends play, and the camp must be left in the course of it. The
	// call count below also catches a second ExitCamp from another step of the shutdown.
	m_oGame.GetStateStack().PopAll(m_oTime);
	EXPECT_EQ(camp.m_oCalls.Count("ExitCamp"), 1u);
	EXPECT_FALSE(camp.m_bInCamp) << "left, not stranded by a stopped scene";
	EXPECT_EQ(m_oScene.m_pCampArea, nullptr);
	EXPECT_TRUE(m_oScene.IsStarted()) << "the scene runs again under the menus";
}
