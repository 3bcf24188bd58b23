// The game scene's saves and progression: the completion score and its
// counters, the upgrades and badges, the save requests and the scene's
// answers to every save operation and level change.

#include "K7GameSceneFixture.h"
#include "World/K7StoneTaps.h"

#include "Engine/App/oWindowDescHolder.h"
#include "Ui/oUIWindow.h"

#include "Game/Saves/oSavesManager.h"
#include "Support/TestFiles.h"
#include "Support/TestResourceRoot.h"
#include "Support/TestSerialization.h"
#include "ConsolesEngine/oModalSystemMessageGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{
	// Adds shortcuts to the saves and achievements, and holds the collectible list, quest and camp
	// that CompleteEverything hands to the scene. They are members rather than locals because the
	// scene goes on using them after that call returns.
	class K7GameSceneSaves : public K7GameSceneFixture
	{
	protected:
		oCK7SavesSceneContext& Saves() { return *m_oScene.GetSavesContext(); }
		oCK7AchievementProgression& Achievements() { return m_oScene.GetPlayerProfile()->GrabAchievementProgression(); }

		// A root state on the game's stack, which records the now-saving icon.
		oCK7RootGs& PushRoot()
		{
			oCK7RootGs* root = oNew<oCK7RootGs>();
			// EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
			// returning a reference cannot do.
			EXPECT_TRUE(m_oGame.GetStateStack().Push(m_oTime, *root));
			return *root;
		}
		void TearDown() override
		{
			// The states leave first, while the scene and game that a root works with still exist;
			// only then does the base fixture take those down. With an empty stack there is
			// nothing to pop.
			m_oGame.GetStateStack().PopAll(m_oTime);
			K7GameSceneFixture::TearDown();
		}

		// Everything the score counts, complete: two collectibles of each
		// kind in chapter 0 and one in chapter 3, 15 secondary quests, one
		// completed main quest, one camp with every medal, every shop item.
		void CompleteEverything()
		{
			// The list says what exists and the progression what was found. Both get the same 2
			// and 1 per kind, so each kind is complete at 3 of 3.
			for (unsigned kind = 0; kind < 3; ++kind)
			{
				m_oList.m_aChapters[0].SetCount(kind, 2);
				m_oList.m_aChapters[3].SetCount(kind, 1);
			}
			m_oScene.SetCollectibleSettingsList(&m_oList);
			oCK7PlayerProgression& p = m_oScene.GrabProgression();
			for (unsigned kind = 0; kind < 3; ++kind)
			{
				p.m_auCollectibles[0][kind] = 2;
				p.m_auCollectibles[3][kind] = 1;
			}
			for (unsigned chapter = 0; chapter < 5; ++chapter)
				p.m_auSecondaryQuests[chapter] = 3;
			m_oMain.SetSettings(m_oMainSettings);
			m_oMain.m_bCompleted = true;
			m_oScene.GetQuestContext()->RegisterQuestController(m_oMain);
			m_oCamp.m_uHighScore = 3000; // the gold threshold: every medal
			m_oScene.RegisterCampArea(m_oCamp);
			// Items the game does not use stay unowned, so a full score cannot depend on owning
			// them.
			for (unsigned item = 0; item < oSK7TechnicItems::Count; ++item)
				p.m_abTechnicOwned[item] = oSK7TechnicItems::IsUsedInGame(item);
			for (unsigned item = 0; item < oSK7UpgradeItems::Count; ++item)
				p.m_abUpgradeOwned[item] = oSK7UpgradeItems::IsUsedInGame(item);
		}

		oCK7CollectibleSettingsListGo m_oList;
		oCK7EntityCpntQuestControllerSettings m_oMainSettings;
		oCK7EntityCpntQuestController m_oMain;
		oCK7CampAreaGo m_oCamp;
	};
}

TEST_F(K7GameSceneSaves, CompletionScoreFromEmptyToExactlyHundred)
{
	m_oScene.GameStart();
	CompleteEverything();
	// A copy by value, as the reset below wipes the scene's progression in place.
	oCK7PlayerProgression const complete = m_oScene.GetProgression();
	m_oScene.GrabProgression().Reset();
	// The quest and the camp keep their state outside the progression, so the reset does not reach
	// them and each is put back by hand, here and when the complete state returns.
	m_oMain.m_bCompleted = false;
	m_oCamp.m_uHighScore = 0;
	EXPECT_EQ(m_oScene.ComputeGlobalProgressionPercentage(), 0.f) << "nothing done";

	m_oScene.GrabProgression() = complete;
	m_oMain.m_bCompleted = true;
	m_oCamp.m_uHighScore = 3000;           // the gold threshold: every medal
	// Assigning the progression directly does not refresh the flag that Is100PercentReached reads.
	// Going through a setter does, even though item 0 is already owned in the copy.
	m_oScene.SetUpgradeItemOwned(0, true); // recomputes the flag
	// Technic item 11 is owned too, and counted nowhere: exactly 100.
	EXPECT_EQ(m_oScene.ComputeGlobalProgressionPercentage(), 100.f);
	EXPECT_TRUE(m_oScene.Is100PercentReached());
	EXPECT_TRUE(m_oScene.EnableFullProgressionMode());
	EXPECT_TRUE(m_oScene.GetProgression().m_bFullProgressionMode);

	// One missing item is enough to drop the score, the flag and the right to the full progression
	// mode, although that mode was granted just before.
	m_oScene.SetUpgradeItemOwned(0, false);
	EXPECT_LT(m_oScene.ComputeGlobalProgressionPercentage(), 100.f);
	EXPECT_FALSE(m_oScene.Is100PercentReached());
	EXPECT_FALSE(m_oScene.EnableFullProgressionMode()) << "refused below 100";
}

TEST_F(K7GameSceneSaves, CollectibleCountsByChapterAndKind)
{
	// The counts 4, 6 and 7 are chosen so that each sum names its chapters: 10 can only be
	// chapters 3 and 5, 7 is chapter 0 alone, and 17 is all three.
	m_oList.m_aChapters[3].SetCount(1, 4);
	m_oList.m_aChapters[5].SetCount(1, 6);
	m_oList.m_aChapters[0].SetCount(1, 7);
	m_oScene.SetCollectibleSettingsList(&m_oList);
	m_oScene.SetCollectibleCollected(1, 3);
	m_oScene.SetCollectibleCollected(1, 5);
	m_oScene.SetCollectibleCollected(1, 5);
	// The arguments are the kind, then the chapter. Kinds run from 0 to 2 and chapters from 0 to
	// 5, so both calls lie one past the end and must write nowhere.
	m_oScene.SetCollectibleCollected(3, 0); // no such kind: nothing
	m_oScene.SetCollectibleCollected(0, 6); // no such chapter: nothing

	struct Row
	{
		unsigned m_uKind, m_uChapter, m_uCollected, m_uTotal;
		char const* m_sWhy;
	};
	// Chapters 3 and 5 are answered as one, whichever is asked for: 1 + 2 = 3 collected out of 4 +
	// 6 = 10.
	for (Row const& row : {Row{1, 3, 3, 10, "chapters 3 and 5 together"}, Row{1, 5, 3, 10, "the same answer from 5"},
			 Row{1, 0, 0, 7, "another chapter alone"}, Row{3, 0, 0, 0, "a kind above 2"}, Row{1, 6, 0, 0, "a chapter above 5"}})
	{
		// Starting from 99 proves that both outputs are written even for a kind or chapter that
		// does not exist: they must come back as 0, not be left alone.
		unsigned collected = 99, total = 99;
		m_oScene.GetLevelCollectibleProgression(row.m_uKind, row.m_uChapter, collected, total);
		EXPECT_EQ(collected, row.m_uCollected) << row.m_sWhy;
		EXPECT_EQ(total, row.m_uTotal) << row.m_sWhy;
	}
	unsigned collected = 0, total = 0;
	m_oScene.GetTotalCollectibleProgression(1, collected, total);
	EXPECT_EQ(collected, 3u);
	EXPECT_EQ(total, 17u);

	// Loaded counters never go below 0.
	m_oScene.RegisterLoadedCollectible(2, true);
	m_oScene.UnregisterLoadedCollectible(2, true);
	// One registration and two removals: the counters are unsigned, so without a floor the second
	// removal would wrap to a huge number instead of staying at 0.
	m_oScene.UnregisterLoadedCollectible(2, true);
	m_oScene.GetCurrentlyLoadedCollectibleProgression(2, collected, total);
	EXPECT_EQ(collected, 0u);
	EXPECT_EQ(total, 0u);
}

TEST_F(K7GameSceneSaves, CampPercentagesAndTheGoldAchievement)
{
	// With no camp registered there is nothing to win, and that counts as complete; otherwise a
	// chapter without camps could never be finished.
	EXPECT_EQ(m_oScene.ComputeCampProgressionPercentageInChapter(2), 100.f) << "a chapter without camps";
	oCK7CampAreaGo a, b;
	// The enumerator counts chapters from 1 and the percentage query from 0, so Chapter3 is asked
	// for as 2.
	a.m_eChapter = b.m_eChapter = oSK7LevelSettingsItems::Chapter3;
	a.m_uHighScore = 3001; // every medal
	b.m_uHighScore = 2000; // bronze and silver: a threshold reached is won
	m_oScene.RegisterCampArea(a);
	m_oScene.RegisterCampArea(b);
	// Each camp is worth 12. The first wins all 12, the second 8 without its gold, so the chapter
	// stands at 20 of 24, about 83.3 percent.
	EXPECT_FLOAT_EQ(m_oScene.ComputeCampProgressionPercentageInChapter(2), 100.f * (12 + 8) / 24.f);
	b.m_uHighScore = 3000;
	EXPECT_FLOAT_EQ(m_oScene.ComputeCampProgressionPercentageInChapter(2), 100.f) << "equal to gold wins gold";
	m_oScene.SetCurrentCampArea(&a);
	for (unsigned type = 0; type < 5; ++type)
		a.m_aCategories.AddCopy(oCK7CampScoringCategory(oSK7CampScoringCategoryType::EType(type)));
	// 12.7 s must show as 12: the time is cut to whole seconds, not rounded up to 13.
	a.m_fElapsedTime = 12.7f;
	m_oScene.ShowCampScoring();
	EXPECT_EQ(a.m_aCategories[0].m_aiCounts[0], 12) << "the current camp shows its scoring: its time, in whole seconds";
	EXPECT_FALSE(Achievements().IsBoolAchieved(oSK7Achievement::CampsGold)) << "b only equals its gold threshold";
	// The achievement is stricter than the percentage. A score of 3000 equals the threshold and
	// already gives the gold in the percentage, but the achievement needs a score above it in both
	// camps, hence 3001. It is looked at when a scoring is shown, so the call has to be repeated
	// after the change.
	b.m_uHighScore = 3001;
	m_oScene.ShowCampScoring();
	EXPECT_TRUE(Achievements().IsBoolAchieved(oSK7Achievement::CampsGold));
}

TEST_F(K7GameSceneSaves, BadgesNeverGoBelowZero)
{
	m_oScene.AddBadges(3);
	// 3 - 5 would wrap in an unsigned counter; the balance stops at 0 instead. The achievement's
	// running total counts gains only and stays at 3.
	m_oScene.AddBadges(-5);
	EXPECT_EQ(m_oScene.GetProgression().m_uBadges, 0u);
	EXPECT_EQ(Achievements().GetUIntAchievedValue(oSK7Achievement::BadgesGet), 3u) << "a loss adds nothing";
	EXPECT_FALSE(Achievements().IsBoolAchieved(oSK7Achievement::BadgesKeep));
	// The balance starts again from 0, so this brings it to exactly 5000, and reaching that number
	// is enough.
	m_oScene.AddBadges(5000);
	EXPECT_TRUE(Achievements().IsBoolAchieved(oSK7Achievement::BadgesKeep)) << "5000 kept";
}

TEST_F(K7GameSceneSaves, SpecialComboGaugeFollowsTheCombos)
{
	m_oScene.GameStart();
	SpawnHeroes();
	oCK7BasicHud& hud = m_oScene.GrabHud();
	// Only combo 7 is unlocked here, yet the gauge upgrade and its HUD display must come with it:
	// the gauge follows the combos and is not set on its own.
	m_oScene.SetFightingUpgradeUnlocked(7, true, true, false);
	EXPECT_TRUE(m_oScene.GetFightingUpgradeUnlocked(oSK7FightingUpgrades::SpecialComboGauge));
	EXPECT_TRUE(hud.IsComboGaugeShown());
	EXPECT_EQ(hud.m_oCalls.Count("ShowFightingUpgradeDiscoveryMessage"), 1u);
	// At least once, not exactly once, as other steps may also make the hero look at its combos
	// again.
	EXPECT_GE(m_oHero1.m_pController->m_oCalls.Count("_ComboCheckAvailableSpecial"), 1u);
	EXPECT_TRUE(m_oScene.HaveAnySpecialComboUnlocked(false));
	EXPECT_FALSE(m_oScene.HaveAnySpecialComboUnlocked(true));
	// Every combo from 6 to 13 is locked, not just the one unlocked above, so none is left to hold
	// the gauge up.
	for (unsigned combo = 6; combo <= 13; ++combo)
		m_oScene.SetFightingUpgradeUnlocked(combo, false, false, true);
	EXPECT_FALSE(m_oScene.GetFightingUpgradeUnlocked(oSK7FightingUpgrades::SpecialComboGauge));
	EXPECT_FALSE(hud.IsComboGaugeShown());

	// The stone's upgrades show the HUD's stone state and set its fragments.
	oCK7EntityCpntDolmarControllerSettings* dolmarSettings = oNewStoneSettings();
	oCEntity* stone = Spawn(Template({dolmarSettings}, {dolmarSettings}));
	auto& dolmar = *Find<oCK7EntityCpntDolmarController>(*stone);
	K7StoneTap magneticFragment(dolmar, oCK7EntityCpntDolmarController::MagneticFragmentSignal);
	struct Row
	{
		unsigned m_uUpgrade;
		char const* m_szState;
	};
	for (Row const& row : {Row{2, "HUD_DOLMAR_STATE_ROCK"}, Row{3, "HUD_DOLMAR_STATE_ICE"}, Row{4, "HUD_DOLMAR_STATE_MAGNETIC"},
			 Row{5, "HUD_DOLMAR_STATE_FIRE"}})
	{
		oCUIWindow* state = hud.GetHolder().FindChildWindowByIdentifierRec(oCTStr<char>(row.m_szState));
		ASSERT_NE(state, nullptr) << row.m_szState;
		// Hidden first, so that finding it visible afterwards can only be the work of the unlock.
		state->_SetVisible(false, true);
		// The scene reaches the stone through this pointer, set by hand here and cleared after the
		// loop.
		m_oScene.m_pDolmarController = &dolmar;
		// Emptied for each row, so the count of 1 below belongs to this unlock alone.
		magneticFragment.Clear();
		m_oScene.SetFightingUpgradeUnlocked(row.m_uUpgrade, true, false, true);
		EXPECT_TRUE(state->IsVisible()) << row.m_uUpgrade;
		ASSERT_EQ(magneticFragment.Count(), 1u) << row.m_uUpgrade << ": the fragments published once";
		// The magnetic fragment is off for upgrades 2 and 3 and on for 4 and 5: the fire upgrade
		// keeps what the magnetic one gave.
		EXPECT_EQ(magneticFragment.Last().GetBool(), row.m_uUpgrade >= 4) << row.m_uUpgrade;
	}
	m_oScene.m_pDolmarController = nullptr;
	EXPECT_FALSE(m_oScene.GetFightingUpgradeUnlocked(1)) << "not used in the game";
}

TEST_F(K7GameSceneSaves, DifficultyKeepsTheLowestPlayed)
{
	std::vector<int> heard;
	struct Listener
	{
		std::vector<int>* m_pHeard;
		void On(oSK7GameDifficulty::EType d) { m_pHeard->push_back(int(d)); }
	} listener{&heard};
	m_oScene.m_oDifficultySignal.Add(&listener, &Listener::On);
	// Easy sits between two Hard settings so that the current difficulty and the lowest played end
	// up different: a lowest value that merely followed the current one would read Hard.
	for (oSK7GameDifficulty::EType d : {oSK7GameDifficulty::Hard, oSK7GameDifficulty::Easy, oSK7GameDifficulty::Hard})
		m_oScene.SetGameDifficulty(d);
	m_oScene.m_oDifficultySignal.Remove(&listener, &Listener::On);
	EXPECT_EQ(m_oScene.GetGameDifficulty(), oSK7GameDifficulty::Hard);
	EXPECT_EQ(m_oScene.GetProgression().m_eLowestDifficulty, oSK7GameDifficulty::Easy);
	// Each of the three calls is signalled with its own value, the return to Hard included, and
	// not with the lowest one.
	EXPECT_EQ(heard, (std::vector<int>{2, 0, 2}));
}

TEST_F(K7GameSceneSaves, SaveRequestsNeedACheckpointAndAQuestThatAllowsSaving)
{
	m_oScene.GameStart();
	unsigned const before = Saves().GetQueuedCount();
	m_oScene.RequestSave();
	EXPECT_EQ(Saves().GetQueuedCount(), before) << "no checkpoint: nothing";

	Saves().m_bRequestsEnabled = true;
	oCK7EntityCpntCheckpoint* checkpoint = SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), false);
	ASSERT_FALSE(checkpoint->IsActivated());
	// Making a checkpoint current asks for a save, and that save activates the checkpoint.
	// Activation in turn tries to make it current, finds that it already is, and so asks for no
	// further save.
	ASSERT_TRUE(m_oScene.SetCurrentCheckpoint(*checkpoint));
	EXPECT_TRUE(checkpoint->IsActivated()) << "the save request activates an inactive current checkpoint";
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), checkpoint) << "its own activation finds it current";
	oCK7EntityCpntQuestControllerSettings forbids;
	// A secondary quest whose settings do not allow saving; that permission is left at its default
	// until later in the test.
	forbids.m_bMainQuest = false;
	oCK7EntityCpntQuestController quest;
	quest.SetSettings(forbids);
	m_oScene.GetQuestContext()->m_pCurrentSecondaryQuest = &quest;
	m_oScene.RequestSave();

	// Order: synchronise (runs at once), then the slot's and the profile's saves.
	std::vector<std::pair<unsigned, unsigned>> order;
	struct Listener
	{
		std::vector<std::pair<unsigned, unsigned>>* m_pOrder;
		void On(oSK7SaveRequest& r) { m_pOrder->push_back({unsigned(r.m_eTarget), unsigned(r.m_eAction)}); }
	} listener{&order};
	Saves().m_oOnRequestStarted.Add(&listener, &Listener::On);
	unsigned const queued = Saves().GetQueuedCount();
	m_oScene.RequestSave();
	EXPECT_EQ(Saves().GetQueuedCount(), queued) << "a quest that forbids saving";
	EXPECT_TRUE(order.empty());
	// The quest refers to these settings and took no copy, so changing the flag here changes its
	// answer without another SetSettings. From now on only the restoring flag holds the save back.
	forbids.m_bSecondaryQuestCanSave = true;
	// A save being restored: the half-restored scene is never written over it.
	m_oScene.m_bSaveRestoring = true;
	m_oScene.RequestSave();
	m_oScene.m_bSaveRestoring = false;
	EXPECT_EQ(Saves().GetQueuedCount(), queued) << "while a save is restored";
	EXPECT_TRUE(order.empty());
	m_oScene.RequestSave();
	// Nothing is current: each runs as it is asked, the slot, then the profile.
	while (Saves().GetQueuedCount() > 0)
		Saves().PreUpdate(m_oTime);
	Saves().m_oOnRequestStarted.Remove(&listener, &Listener::On);
	using P = std::pair<unsigned, unsigned>;
	// Each pair is a target and an action. The synchronise comes first because it brings the
	// scene's state into the slot; were the slot's file written before it, it would hold the
	// former state. The profile is saved last.
	EXPECT_EQ(order, (std::vector<P>{P{2, 3}, P{2, 1}, P{0, 1}}));
	// The quest is a local, so the context must let go of it before the test returns.
	m_oScene.GetQuestContext()->m_pCurrentSecondaryQuest = nullptr;
}

TEST_F(K7GameSceneSaves, TheEndCompletesTheProfilesAchievementsByTheLowestDifficultyAndIsSaved)
{
	m_oScene.GameStart();
	Saves().m_bRequestsEnabled = true;
	oCK7EntityCpntCheckpoint* checkpoint = SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), true);
	ASSERT_TRUE(m_oScene.SetCurrentCheckpoint(*checkpoint));
	// Runs whatever the spawn and the new checkpoint asked for, so the rows below start from an
	// empty queue.
	while (Saves().GetQueuedCount() > 0)
		Saves().PreUpdate(m_oTime);
	struct
	{
		oSK7GameDifficulty::EType m_eLowest;
		bool m_abDone[3]; // Easy, Normal, Hard finished
		char const* m_szWhy;
	} const rows[] = {
		{oSK7GameDifficulty::Easy, {true, false, false}, "played on Easy once: the Easy end only"},
		{oSK7GameDifficulty::Medium, {true, true, false}, "Medium at the lowest: Medium's and Easy's"},
		{oSK7GameDifficulty::Hard, {true, true, true}, "Hard all through: all three"},
	};
	for (auto const& row : rows)
	{
		// An achievement stays won once it is won, so without this reset the later rows would
		// inherit those of the earlier ones.
		Achievements().ResetAllAchievements();
		// Written straight into the field: the setter keeps the lowest difficulty seen, so after
		// the first row it would stay on Easy.
		m_oScene.GrabProgression().m_eLowestDifficulty = row.m_eLowest;
		unsigned const saves = m_oScene.GetSaveRequestCount();
		// The event is handed to the scene's handler directly, so no entity has to send it.
		m_oScene._NamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("END_GAME")));
		// The index serves twice: achievements 0 to 2 are the endings on Easy, Normal and Hard, in
		// the same order as the columns of the table.
		for (unsigned i = 0; i < 3; ++i)
			EXPECT_EQ(Achievements().IsBoolAchieved(i), row.m_abDone[i]) << row.m_szWhy << ", achievement " << i;
		EXPECT_EQ(m_oScene.GetSaveRequestCount(), saves + 1) << row.m_szWhy << ": the end is saved, the profile with it";
		while (Saves().GetQueuedCount() > 0)
			Saves().PreUpdate(m_oTime);
	}
}

TEST_F(K7GameSceneSaves, TheEndMarksEveryChapterPlayedDoneAndSavesIt)
{
	m_oScene.GameStart();
	Saves().m_bRequestsEnabled = true;
	oCK7EntityCpntCheckpoint* checkpoint = SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), true);
	ASSERT_TRUE(m_oScene.SetCurrentCheckpoint(*checkpoint));
	while (Saves().GetQueuedCount() > 0)
		Saves().PreUpdate(m_oTime);
	// The end opens the chapters up to the one it is reached in, plus the last. In each row the
	// done chapters are the open ones that have a later one open: with "110001" the first two are
	// done and the last is not. Chapter 6 lies past the six that exist, so it adds nothing but the
	// last chapter.
	struct
	{
		unsigned m_uChapter;        // where the end is reached
		char const* m_szOpenBefore; // chapters open before it, '1' each
		char const* m_szOpen;       // after it
		char const* m_szDone;       // done after it
		char const* m_szWhy;
	} const rows[] = {
		{1, "110000", "110001", "110000", "the second chapter's end after the first: both done"},
		{1, "100000", "110001", "110000", "reached without the unlock on the way (a chapter's own start): both still open and done"},
		{0, "100000", "100001", "100000", "an end in the first chapter: it alone done"},
		{6, "100000", "100001", "100000", "outside any chapter: only the last opens, the first done"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCK7PlayerProgression& live = m_oScene.GrabProgression();
		// Every chapter flag is rewritten for each row, so what the former end opened does not
		// leak into the next case.
		for (unsigned i = 0; i < oCK7PlayerProgression::c_uChapterCount; ++i)
			live.m_abChapterUnlocked[i] = row.m_szOpenBefore[i] == '1';
		EXPECT_FALSE(live.IsChapterDone(1)) << "nothing past the second chapter yet";
		m_oScene.m_uChapter = row.m_uChapter;
		m_oScene._NamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("END_GAME")));
		while (Saves().GetQueuedCount() > 0)
			Saves().PreUpdate(m_oTime);
		// What the slot holds is what a restart shows.
		oCK7PlayerProgression const& saved = m_oScene.GetGameSave()->m_oPlayerProgression;
		std::string open, done;
		for (unsigned i = 0; i < oCK7PlayerProgression::c_uChapterCount; ++i)
		{
			open += saved.m_abChapterUnlocked[i] ? '1' : '0';
			done += saved.IsChapterDone(i) ? '1' : '0';
		}
		EXPECT_EQ(open, row.m_szOpen);
		EXPECT_EQ(done, row.m_szDone);
	}
	// Put back to "no chapter", since the last row leaves a number that stands for none.
	m_oScene.m_uChapter = oCK7GameScene::c_uNoChapter;
}

TEST_F(K7GameSceneSaves, SaveOperationsShowTheIconAndMoveTheProgression)
{
	// Pushed before any save operation, as the root is what receives and records the calls for the
	// icon.
	oCK7RootGs& root = PushRoot();
	m_oScene.GameStart();
	SpawnHeroes();
	oCK7EntityCpntCheckpoint* checkpoint = SpawnCheckpoint(oCVec3(5.f, 0.f, 0.f), true);
	// The level is written into the settings only once the checkpoint is current, since a
	// checkpoint that names an absent level is refused.
	auto& settings = const_cast<oCK7EntityCpntCheckpointSettings&>(checkpoint->GetSettingsAs<oCK7EntityCpntCheckpointSettings>());
	settings.m_oLevel = oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Forest.level.ot"));
	Saves().m_bRequestsEnabled = true;

	// Start and end of a load, a save and a delete: the icon up, then down.
	root.m_oNowSavingCalls.Clear();
	Saves().LoadProfile();
	// LoadProfile only asks; the update runs the request from start to end, so both icon calls are
	// there after a single one.
	Saves().PreUpdate(m_oTime);
	ASSERT_EQ(root.m_oNowSavingCalls.GetCalls().GetLength(), 2u);
	EXPECT_EQ(root.m_oNowSavingCalls.GetCalls()[0].m_fValue, 1.f);
	EXPECT_EQ(root.m_oNowSavingCalls.GetCalls()[1].m_fValue, 0.f);

	// A loaded settings profile is applied in order (here the defaults: there
	// is no file yet), the icon hidden too.
	oCK7SettingsProfile& profile = *m_oScene.GetSettingsProfile();
	profile.m_oApplied.Clear();
	Saves().LoadSettings();
	Saves().PreUpdate(m_oTime);
	std::vector<std::string> applied;
	for (oSK7Call const& call : profile.m_oApplied.GetCalls())
		applied.push_back(call.m_sName);
	// The order is part of the expectation, not just the set of calls.
	EXPECT_EQ(applied, (std::vector<std::string>{"ApplyAudioSettings", "ApplyLanguageSettings", "ApplyVibrationSetting", "ApplyGraphicsSettings",
						   "ApplyAudioDriverSettings"}));
	// Two calls from the profile and two from the settings make 4, so the last one, at index 3,
	// must be the hide.
	EXPECT_EQ(root.m_oNowSavingCalls.GetCalls().GetLength(), 4u);
	EXPECT_EQ(root.m_oNowSavingCalls.GetCalls()[3].m_fValue, 0.f) << "the settings load hides its icon";

	// Synchronise: the save takes the scene's levels (no master here), the
	// checkpoint's level goes in the last entry, the progression is copied.
	oCK7GameSave& save = *m_oScene.GetGameSave();
	// An outdated level is put in first. Finding exactly one entry afterwards, the checkpoint's,
	// shows that the list was replaced and not added to.
	save.GrabLevels().AddCopy(oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Old.level.ot")));
	m_oScene.AddBadges(42);
	Saves().SynchroniseProgressionSlotWithGameScene(0);
	ASSERT_EQ(save.GetLevels().GetLength(), 1u);
	EXPECT_EQ(save.GetLevels()[0], settings.m_oLevel);
	EXPECT_EQ(save.m_oPlayerProgression.m_uBadges, 42u);
	EXPECT_EQ(root.m_oNowSavingCalls.GetCalls().GetLength(), 4u) << "a synchronise shows nothing";

	// Apply: requests off while it runs, the progression back, heroes at the
	// checkpoint, requests on again.
	bool enabledDuring = true;
	struct Listener
	{
		oCK7SavesSceneContext* m_pSaves;
		bool* m_pEnabled;
		void On(oSK7SaveRequest&) { *m_pEnabled = m_pSaves->m_bRequestsEnabled; }
	} listener{&Saves(), &enabledDuring};
	Saves().m_oOnRequestStarted.Add(&listener, &Listener::On);
	// The save now says 7 and the scene 42, which makes the direction of the copy visible; the
	// hero is likewise moved away from the checkpoint at 5.
	save.m_oPlayerProgression.m_uBadges = 7;
	m_oHero1.m_pEntity->Teleport(oCVec3(-9.f, 0.f, 0.f), m_oHero1.m_pEntity->GetOrientation());
	Saves().ApplyProgressionSlotToGameScene(0, true);
	Saves().m_oOnRequestStarted.Remove(&listener, &Listener::On);
	EXPECT_FALSE(enabledDuring);
	EXPECT_TRUE(Saves().m_bRequestsEnabled);
	EXPECT_EQ(m_oScene.GetProgression().m_uBadges, 7u);
	EXPECT_NEAR(m_oHero1.m_pEntity->GetPosition().m_fX, 5.f, 1e-4f) << "teleported to the checkpoint";
	// The progression was overwritten as a whole, but it must still point to its own scene.
	EXPECT_EQ(m_oScene.GetProgression().GetScene(), &m_oScene);
}

TEST_F(K7GameSceneSaves, LevelChangesDespawnAbortSynchroniseAndApply)
{
	m_oScene.GameStart();
	SpawnHeroes();
	SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), true);
	oCK7EntityCpntQuestControllerSettings forbids;
	forbids.m_bMainQuest = false;
	oCK7EntityCpntQuestController quest;
	quest.SetSettings(forbids);
	m_oScene.GetQuestContext()->m_pCurrentSecondaryQuest = &quest;
	Saves().m_bRequestsEnabled = true;
	oCResourceRef const level(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Next.level.ot"));
	// One signal does all the leaving: the quest that forbids saving is dropped, requests go off
	// and the entities despawn. Requests stay off until the matching "changed" signal, so nothing
	// half unloaded gets saved.
	m_oScene.m_oMasterLevelChanging.Call(level);
	EXPECT_EQ(m_oScene.GetQuestContext()->m_pCurrentSecondaryQuest, nullptr) << "the quest forbids saving: aborted";
	EXPECT_FALSE(Saves().m_bRequestsEnabled);
	EXPECT_FALSE(m_oScene.GrabBrannic().IsRegistered()) << "everything despawned, the heroes too";

	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), nullptr) << "the despawned checkpoint is forgotten";

	// This has to exist before the "changed" signal, because a save request without a current
	// checkpoint does nothing.
	SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), true); // the new level's
	unsigned const saves = m_oScene.GetSaveRequestCount();
	// A value the running progression does not have, so reading 11 afterwards proves that the save
	// was applied on arrival.
	m_oScene.GetGameSave()->m_oPlayerProgression.m_uBadges = 11;
	m_oScene.m_oMasterLevelChanged.Call(level);
	EXPECT_TRUE(Saves().m_bRequestsEnabled);
	EXPECT_EQ(m_oScene.GetProgression().m_uBadges, 11u) << "the save applied";
	EXPECT_EQ(m_oScene.GetSaveRequestCount(), saves + 1) << "a save requested";
}

// A level change into the master level itself (a checkpoint of the level,
// as a camp's entry) reads no object again: the save, older than the level
// as it runs, is not applied; into another level it is.
TEST_F(K7GameSceneSaves, ALevelChangeIntoTheLevelItselfAppliesNoSave)
{
	oCResourceRef const quarry(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry.level.ot"));
	oCResourceRef const arena(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Arena.level.ot"));
	struct Row
	{
		char const* m_szWhy;
		oCResourceRef const* m_pTarget;
		unsigned m_uBadges;
	} const rows[] = {
		{"into the level itself: the running level's badges stay", &quarry, 7u},
		{"into another level: the save applies", &arena, 11u},
	};
	m_oScene.GameStart();
	SpawnHeroes();
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// In both rows the streamer says that the quarry is running, so only the target of the
		// change differs.
		m_oScene.GrabStreamer().SetMasterLevels(oCTBuffer<oCResourceRef const>(&quarry, 1));
		SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), true);
		// 7 in the running game against 11 in the save: the number left at the end tells whether
		// the save was applied.
		m_oScene.GrabProgression().m_uBadges = 7;
		m_oScene.GetGameSave()->m_oPlayerProgression.m_uBadges = 11;
		m_oScene.m_oMasterLevelChanging.Call(*row.m_pTarget);
		// The "changing" signal despawned the heroes and the checkpoint, so both are spawned again
		// as the arriving level would do before the change is completed.
		SpawnHeroes();
		SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), true);
		m_oScene.m_oMasterLevelChanged.Call(*row.m_pTarget);
		EXPECT_EQ(m_oScene.GetProgression().m_uBadges, row.m_uBadges);
		EXPECT_TRUE(Saves().m_bRequestsEnabled);
	}
	// The streamer was given a buffer over a local reference, so it gets an empty one before that
	// local goes.
	m_oScene.GrabStreamer().SetMasterLevels(oCTBuffer<oCResourceRef const>());
}

TEST_F(K7GameSceneSaves, InitializePlayerProfileStartsFresh)
{
	m_oScene.GameStart();
	SpawnHeroes();
	oCK7CampAreaGo camp;
	// The score and the badges are made non-zero first, otherwise the zeros below would prove
	// nothing.
	camp.m_uHighScore = 500;
	m_oScene.RegisterCampArea(camp);
	m_oScene.AddBadges(9);
	m_oScene.InitializePlayerProfile();
	EXPECT_EQ(camp.m_uHighScore, 0u) << "camps reset";
	EXPECT_EQ(m_oScene.GetProgression().m_uBadges, 0u);
	// A fresh profile is not an empty one: the stone and its rock upgrade are there from the
	// start, and the slot receives this same state.
	EXPECT_TRUE(m_oScene.GetFightingUpgradeUnlocked(oSK7FightingUpgrades::RockDolmar));
	EXPECT_TRUE(m_oScene.IsDolmarAvailable());
	EXPECT_TRUE(m_oScene.GetProgression().m_bDolmarAvailable);
	EXPECT_EQ(m_oScene.GetProgression().GetScene(), &m_oScene);
	EXPECT_TRUE(m_oScene.GetGameSave()->m_oPlayerProgression == m_oScene.GetProgression()) << "copied into the slot";
}

TEST_F(K7GameSceneSaves, ProgressionThroughAGameSaveIsBitForBitEqual)
{
	oCK7PlayerProgression& p = m_oScene.GrabProgression();
	p.m_bBrannicPlayer1 = false;
	p.SetGameDifficulty(oSK7GameDifficulty::Easy);
	// Values are put at the far end of the tables, such as the last chapter and the last kind, so
	// a loop that stops one short loses something the comparison notices. The two costumes differ
	// so that a swap shows as well.
	p.m_auCollectibles[5][2] = 17;
	p.m_abFightingUpgrades[9] = true;
	p.m_abTechnicPurchasable[20] = p.m_abTechnicOwned[3] = true;
	p.m_abUpgradePurchasable[19] = p.m_abUpgradeOwned[18] = true;
	p.m_abChapterUnlocked[4] = true;
	p.m_auSecondaryQuests[2] = 2;
	p.m_uBadges = 123456;
	p.m_eGorvaldCostume = oSK7PlayerCostume::Viking;
	p.m_eBrannicCostume = oSK7PlayerCostume::Trooper;
	p.m_bDolmarAvailable = p.m_bFullProgressionMode = true;
	for (bool binary : {false, true})
	{
		oCK7GameSave written;
		written.m_oPlayerProgression = p;
		std::string const data = oTestSaveObject(written, binary);
		oCK7GameSave read;
		ASSERT_TRUE(oTestLoadObject(read, data, binary)) << binary;
		EXPECT_TRUE(read.m_oPlayerProgression == p) << (binary ? "binary" : "text");
		// Equality only covers the fields its operator looks at; comparing the second writing with
		// the first covers whatever the format itself holds.
		EXPECT_EQ(oTestSaveObject(read, binary), data) << "written again the same";

		// A truncated payload fails and the scene's progression stays.
		oCK7GameSave cut;
		// Three quarters of the data: enough to begin reading, not enough to finish. The load must
		// report that rather than accept the part it got.
		EXPECT_FALSE(oTestLoadObject(cut, data.substr(0, data.size() * 3 / 4), binary)) << binary;
	}
}

TEST_F(K7GameSceneSaves, SaveToLoadStaysInsideTheResourceRoot)
{
	oCK7GameSave& save = *m_oScene.GetGameSave();
	save.m_oPlayerProgression.m_uBadges = 5;
	struct Row
	{
		char const* m_sArchive;
		char const* m_sPath;
		char const* m_sWhy;
	};
	// The reference is refused whether it is the path or the archive name that leads out of the
	// root, and also when it is empty or names no file. In each case the save keeps its 5 badges
	// and has no level to go to.
	for (Row const& row : {Row{"Saves", "../../etc/passwd", "a parent folder"}, Row{"Saves", "/etc/passwd", "an absolute path"},
			 Row{"..", "x.ob", "an archive above the root"}, Row{"", "", "no reference"}, Row{"Saves", "Missing.ob", "no such file"}})
	{
		EXPECT_FALSE(m_oScene.SetSaveToLoad(oCResourceRef(oCTStr<char>(row.m_sArchive), oCTStr<char>(row.m_sPath)))) << row.m_sWhy;
		EXPECT_TRUE(save.GetLevels().IsEmpty()) << row.m_sWhy;
		EXPECT_EQ(save.m_oPlayerProgression.m_uBadges, 5u) << row.m_sWhy;
	}
}

TEST_F(K7GameSceneSaves, SaveToLoadReadsAWholeSaveAndRefusesADamagedOne)
{
	// A resource root with one archive of saves: a good save and the same cut short.
	oCTestTempDir dir;
	// The path ends with a separator, which is why names are appended to it directly here and
	// below.
	std::string const root = dir.Path();
	std::filesystem::create_directories(root + "Saves");
	std::ofstream(root + "EngineSettings.ini") << "[Debug]\nUseRscCache = 0\n";
	std::ofstream(root + "Saves/Archive.ini") << "[Updates]\nWatchUpdates = 0\nLoadOnDemand = 1\n";
	oCK7GameSave written;
	written.m_oPlayerProgression.m_uBadges = 77;
	written.GrabLevels().AddCopy(oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Forest.level.ot")));
	// The bare object, without the envelope that the saver puts around it; the developer stream
	// test covers the other form.
	std::string const data = oTestSaveObject(written, true);
	// Binary mode matters: a text stream may translate line ends and change the bytes.
	std::ofstream(root + "Saves/Good.ob", std::ios::binary) << data;
	std::ofstream(root + "Saves/Cut.ob", std::ios::binary) << data.substr(0, data.size() / 2);
	ASSERT_TRUE(oOpenResourceRoot(root.c_str()));

	oCK7GameSave& save = *m_oScene.GetGameSave();
	EXPECT_TRUE(m_oScene.SetSaveToLoad(oCResourceRef(oCTStrLiteral<char>("Saves"), oCTStrLiteral<char>("Good.ob"))));
	EXPECT_EQ(save.m_oPlayerProgression.m_uBadges, 77u);
	EXPECT_EQ(save.GetLevels().GetLength(), 1u);
	// Loading a save fills the scene's save object, not the progression being played, so this copy
	// must still match after the refused load.
	oCK7PlayerProgression const working = m_oScene.GetProgression();

	EXPECT_FALSE(m_oScene.SetSaveToLoad(oCResourceRef(oCTStrLiteral<char>("Saves"), oCTStrLiteral<char>("Cut.ob")))) << "a damaged payload";
	// The two halves of the save behave differently on failure: the levels are emptied, so there
	// is nothing to continue into, while the 77 badges of the last good read stay.
	EXPECT_TRUE(save.GetLevels().IsEmpty()) << "nothing half-read is kept";
	EXPECT_EQ(save.m_oPlayerProgression.m_uBadges, 77u) << "the progression as it was";
	EXPECT_TRUE(m_oScene.GetProgression() == working) << "the working progression untouched";
	// Both managers are global and would carry this root into the next test, although its folder
	// is removed along with the temporary directory.
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();
}

TEST_F(K7GameSceneSaves, ADeveloperStreamIsReadThroughItsEnvelope)
{
	// The developers' folders hold streams written through the saver: the
	// envelope's CRC is checked before the save is touched.
	oCTestTempDir dir;
	std::string const root = dir.Path();
	std::filesystem::create_directories(root + "_DebugSaves");
	std::ofstream(root + "EngineSettings.ini") << "[Debug]\nUseRscCache = 0\n";
	oCK7GameSave written;
	written.m_oPlayerProgression.m_uBadges = 41;
	written.GrabLevels().AddCopy(oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot")));
	oCMemoryBinaryStream enveloped;
	ASSERT_TRUE(oCSaveHelper::SaveObjectToBinaryStream(written, enveloped));
	// Built with an explicit length, since the stream is binary and a zero byte would otherwise
	// end the string early.
	std::string const data(reinterpret_cast<char const*>(enveloped.GetContent().GetData()), enveloped.GetLength());
	std::string damaged = data;
	// One bit changes and the length does not, so this is not a case of a stream cut short: it
	// takes the checksum to notice it.
	damaged[damaged.size() - 2] ^= 0x10;
	std::ofstream(root + "_DebugSaves/Good.ob", std::ios::binary) << data;
	std::ofstream(root + "_DebugSaves/Damaged.ob", std::ios::binary) << damaged;
	// The fixture's root (the cooked resources) ships a "_DebugSaves" folder of
	// its own: its archive must not stand for this root's.
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();
	ASSERT_TRUE(oOpenResourceRoot(root.c_str()));

	oCK7GameSave& save = *m_oScene.GetGameSave();
	EXPECT_TRUE(m_oScene.SetSaveToLoad(oCResourceRef(oCTStrLiteral<char>("_DebugSaves"), oCTStrLiteral<char>("Good.ob"))));
	EXPECT_EQ(save.m_oPlayerProgression.m_uBadges, 41u);
	ASSERT_EQ(save.GetLevels().GetLength(), 1u);
	EXPECT_EQ(oTestStr(save.GetLevels()[0].GetPath()), "Road/Road.level.ot");
	// Reading replaces the contents of the save but must not lose its link to the scene.
	EXPECT_EQ(save.GetScene(), &m_oScene) << "the save stays bound to its scene";

	EXPECT_FALSE(m_oScene.SetSaveToLoad(oCResourceRef(oCTStrLiteral<char>("_DebugSaves"), oCTStrLiteral<char>("Damaged.ob")))) << "CRC";
	EXPECT_TRUE(save.GetLevels().IsEmpty()) << "nothing of the damaged stream is kept";
	// The 41 badges come from the good stream read just before; the damaged one takes away the
	// levels and leaves this part alone.
	EXPECT_EQ(save.m_oPlayerProgression.m_uBadges, 41u) << "the progression as it was";
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();
}

// The way into a new level: its checkpoint comes while the level loads,
// with requests off, so its own save request is dropped; the level's
// arrival saves it. The file then names the new level, and a fresh read of
// it (as a new process does before Continue) gives that level back.
TEST_F(K7GameSceneSaves, TheArrivalInANewLevelIsSavedToItsFileAndReadsBack)
{
	m_oScene.GameStart();
	SpawnHeroes();
	oCResourceRef const road(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road.level.ot"));
	oCResourceRef const arena(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Arena.level.ot"));
	auto levelOf = [](oCK7EntityCpntCheckpoint* checkpoint, oCResourceRef const& level) {
		const_cast<oCK7EntityCpntCheckpointSettings&>(checkpoint->GetSettingsAs<oCK7EntityCpntCheckpointSettings>()).m_oLevel = level;
	};
	std::string const path = Saves().GetSlotSaveFilePath(0).GetPtr();
	// Reads the file into a new object each time, so it reports what is on disk and not what the
	// scene's save holds in memory. A file that cannot be read and a save without levels give
	// different texts, so a failed comparison says which it was. The last entry is the one
	// returned, as that is where the checkpoint's level goes.
	auto levelOnDisk = [&]() -> std::string {
		oCK7GameSave read;
		oCMemoryBinaryStream stream;
		if (!stream.ReadFileContent(oCTString<char>(path.c_str()), false) || !oCSaveHelper::LoadObjectFromBinaryStream(read, stream))
			return "no save";
		return read.GetLevels().IsEmpty() ? "no level" : read.GetLevels().GetLast().GetPath().GetPtr();
	};
	Saves().m_bRequestsEnabled = true;
	// No master level streams here: the levels are named once the
	// checkpoints are current (a checkpoint of an absent level refuses).
	levelOf(SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), true), road);
	// No update is needed before looking at the disk: with no other request current, the save runs
	// within the call.
	m_oScene.RequestSave();
	EXPECT_EQ(levelOnDisk(), "Road.level.ot");

	m_oScene.m_oMasterLevelChanging.Call(arena);
	ASSERT_FALSE(Saves().m_bRequestsEnabled);
	oCK7EntityCpntCheckpoint* entrance = SpawnCheckpoint(oCVec3(-3.f, 0.f, -5.f), true);
	// The entrance becomes current although requests are off. Only its save is dropped, which is
	// why the arrival has to ask for one itself.
	ASSERT_EQ(m_oScene.GetCurrentCheckpoint(), entrance);
	levelOf(entrance, arena);
	m_oScene.RequestSave();
	EXPECT_EQ(levelOnDisk(), "Road.level.ot") << "requests are off while the level loads";
	// The arrival turns requests on again and saves. Nothing may be left queued or running after
	// it, so that leaving the game right away loses nothing.
	m_oScene.m_oMasterLevelChanged.Call(arena);
	EXPECT_EQ(Saves().GetQueuedCount(), 0u);
	EXPECT_FALSE(Saves().HasCurrentRequest());
	EXPECT_EQ(levelOnDisk(), "Arena.level.ot") << "the arrival is on disk, not only in memory";

	Saves().m_bRequestsEnabled = true;
	// Empties the saves in memory, and the assertion below confirms it, so the level read
	// afterwards has to come from the file.
	Saves().ClearAllSave();
	ASSERT_TRUE(m_oScene.GetGameSave()->GetLevels().IsEmpty());
	Saves().LoadAllProgressionSlot();
	ASSERT_FALSE(m_oScene.GetGameSave()->GetLevels().IsEmpty());
	EXPECT_EQ(m_oScene.GetGameSave()->GetLevels().GetLast(), arena) << "read back whole";
}

TEST_F(K7GameSceneSaves, SlotFileIsWrittenReadBackAndADamagedOneLeavesTheSlotReset)
{
	m_oScene.GameStart();
	SpawnHeroes();
	// A checkpoint that names no level: the save keeps the scene's level
	// (none here) rather than an empty entry.
	SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), true);
	Saves().m_bRequestsEnabled = true;
	std::string const path = Saves().GetSlotSaveFilePath(0).GetPtr();
	EXPECT_FALSE(Saves().IsSlotSaveFileExist(0));
	m_oScene.AddBadges(12);
	m_oScene.RequestSave();
	// Limited to 4 frames: a request that never finishes then shows up as a failed check further
	// down instead of an endless loop.
	for (unsigned frame = 0; frame < 4 && (Saves().GetQueuedCount() > 0 || Saves().HasCurrentRequest()); ++frame)
		Saves().PreUpdate(m_oTime);
	// With no level at all the loop has nothing to check and passes; what must not appear is an
	// entry that names nothing.
	for (oCResourceRef const& level : m_oScene.GetGameSave()->GetLevels())
		EXPECT_FALSE(level.IsEmpty()) << "no empty level to continue";
	ASSERT_TRUE(std::filesystem::exists(path)) << path;
	EXPECT_TRUE(Saves().IsSlotSaveFileExist(0));

	// Read back into a cleared slot.
	m_oScene.GetGameSave()->m_oPlayerProgression.Reset();
	Saves().LoadAllProgressionSlot();
	Saves().PreUpdate(m_oTime);
	EXPECT_EQ(m_oScene.GetGameSave()->m_oPlayerProgression.m_uBadges, 12u);
	EXPECT_TRUE(Saves().IsSlotSaveFileExist(0));

	// The same file damaged: the load fails and leaves the slot reset, the
	// file as it is, and no save to continue.
	std::string bytes = oTestReadFile(path);
	ASSERT_GT(bytes.size(), 40u);
	// A single bit in the middle is flipped, so the file keeps its length and only its contents
	// are wrong. The size check before it makes sure there is enough data to damage.
	bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
	std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
	bool result = true;
	struct Listener
	{
		bool* m_pResult;
		void On(oSK7SaveRequest& request) { *m_pResult = request.m_bResult; }
	} listener{&result};
	// Listens to the end of the request, since its result is known only then; `result` starts as
	// true so that a missing call fails the check.
	Saves().m_oOnRequestEnded.Add(&listener, &Listener::On);
	Saves().LoadAllProgressionSlot();
	Saves().PreUpdate(m_oTime);
	Saves().m_oOnRequestEnded.Remove(&listener, &Listener::On);
	EXPECT_FALSE(result);
	// The file is still on disk, but the answer is no: this tells whether the slot has a save to
	// continue, not merely whether a file is there.
	EXPECT_FALSE(Saves().IsSlotSaveFileExist(0));
	// Unlike a refused SetSaveToLoad, which keeps the former progression, a failed slot load goes
	// back to 0 from the 12 badges read before.
	EXPECT_EQ(m_oScene.GetGameSave()->m_oPlayerProgression.m_uBadges, 0u) << "nothing half read";
	EXPECT_TRUE(m_oScene.GetGameSave()->GetLevels().IsEmpty());
	// Compared byte for byte: a failed load must neither rewrite nor remove the file.
	EXPECT_EQ(oTestReadFile(path), bytes);
}

// The root points the system messages at its scene and windows; once it is
// gone a message has nothing to build on, not a freed scene.
TEST_F(K7GameSceneSaves, TheRootTakesTheSystemMessagesBackWhenItGoes)
{
	PushRoot();
	EXPECT_TRUE(oCModalSystemMessageGs::IsConfigured()) << "set up on entry";
	// Popping makes the root leave, and leaving is what must clear the configuration. It is
	// static, so it would otherwise outlast both the root and the scene.
	m_oGame.GetStateStack().PopAll(m_oTime);
	EXPECT_FALSE(oCModalSystemMessageGs::IsConfigured()) << "taken back on exit";
}
