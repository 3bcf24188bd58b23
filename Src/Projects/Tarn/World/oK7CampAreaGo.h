#pragma once
// oCK7CampAreaGo: a camp, the level object of a timed challenge. The heroes
// enter it through the checkpoint of its entry spawner's entity and leave it
// through its exit (or alternative exit) checkpoint; meanwhile its timer
// runs and its five scoring categories (indexed by their type) collect
// points. Showing the scoring pushes the camp scoring screen over play and
// keeps a better total as the best score, paying each medal's badges the
// first time a best score reaches it.
//
//     sign: camp.EnterCamp()            -> level change, checkpoint current
//                                          without a save, a fresh run
//     hero: camp.AddPointToCategory(3, damage, isGorvald)
//     "SHOW_SCORING": camp.ShowCampScoring()
//     screen closed:  camp.ExitCamp(true)
//
// The best score and the in-camp flag are its saved state (a save taken
// inside resumes the camp with a fresh run); counts and time are a run's
// only. A total below zero counts as zero. Leaving without an exit
// checkpoint keeps the heroes in the camp and reports it.
//
// Stored (1.6): the game object, the area name, (1.0-1.1: a level
// reference, 1.1: another and two strings, all discarded), from 1.2 the
// alternative exit and exit spawners, from 1.3 the categories and the entry
// spawner, from 1.4 the three thresholds and rewards, from 1.5 the chapter,
// from 1.6 the alternative-exit-once-scored flag. Main thread only.

#include "Engine/Objects/oImmaterialGo.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Game/Logic/oSceneStepSeat.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Localization/oLocalSentence.h"
#include "Tarn/App/oK7Common.h"
#include "Tarn/Scene/oK7CallRecord.h"
#include "Tarn/World/oK7CampAreaGoState.h"
#include "Tarn/World/oK7CampScoringCategory.h"

class oCK7EntityCpntCheckpoint;
class oCK7GameScene;

class oCK7CampAreaGo : public oIImmaterialGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7CampAreaGo, oIImmaterialGo, 293894337)
public:
	static constexpr unsigned c_uMinor = 6;
	static constexpr int c_iStepPriority = -2147483647 - 1; // after every other step

	oCK7CampAreaGo() = default;
	oCK7CampAreaGo(oCK7CampAreaGo const&) = delete;
	oCK7CampAreaGo& operator=(oCK7CampAreaGo const&) = delete;
	~oCK7CampAreaGo() override;

	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	// Completes the categories to five, the one appended at i of type i.
	void OnPostGameRegister() override;
	void OnGameUnregister() override;
	// The timer: runs while in the camp, the scene unpaused, both heroes
	// present and one of them driven by its player and not lurking.
	void GameUpdate(oSTime const& time) override;
	oIMetaType const* GetGoStateType() const override;
	void SaveGoState(oIGoState& state) const override;
	void LoadGoState(oIGoState const& state) override;

	// Through the entry checkpoint; nothing without a spawner, entity,
	// checkpoint or checkpoint level.
	void EnterCamp();
	// The time written to its category, the scoring screen pushed over the
	// topmost play state, then the best score updated; nothing at all
	// without a play state.
	void ShowCampScoring();
	// Through the exit (or alternative) checkpoint. Without one the heroes
	// stay in the camp: false, and an error reported.
	bool ExitCamp(bool alternative);
	void ExitWithoutChangingLevel();
	// Ignored outside the camp and for a type outside the five.
	void AddPointToCategory(oSK7CampScoringCategoryType::EType type, int points, bool second);
	int32_t ComputeCategoryScore(oSK7CampScoringCategoryType::EType type) const;
	// The sum of the five scores, zero when it is negative.
	uint32_t ComputeTotalScore() const;
	void ComputeCategoryCountString(oSK7CampScoringCategoryType::EType type, oCTString<char>& out) const;
	void ComputeCategoryCountStringForPlayer(oSK7CampScoringCategoryType::EType type, oCTString<char>& out, bool second) const;
	unsigned GetCategoryResult(oSK7CampScoringCategoryType::EType type, int score) const;
	// Each flag: the best score reaches that medal's threshold.
	void ComputeHighScoreMedals(bool& bronze, bool& silver, bool& gold) const;
	void GetMedalScoreAndReward(uint32_t& bronzeScore, uint32_t& bronzeReward, uint32_t& silverScore, uint32_t& silverReward,
		uint32_t& goldScore, uint32_t& goldReward) const;
	oCLocalSentence const& GetAreaName() const { return m_oAreaName; }
	// A new progression: no best score, a fresh run.
	void Reset();
	// Time zero and every count zero.
	void ClearRun();
	// The category of that type, null outside the five (or before the
	// post-registration completed them).
	oCK7CampScoringCategory* FindCategory(oSK7CampScoringCategoryType::EType type);
	oCK7CampScoringCategory const* FindCategory(oSK7CampScoringCategoryType::EType type) const;
	// A total above the best becomes the best score; each medal it reaches
	// first pays its reward (the badges go to the heroes).
	void UpdateHighScore();
	// The badges the last best-score update paid.
	uint32_t GetLastBadges() const { return m_uLastBadges; }

	oCTVector<oCK7CampScoringCategory> m_aCategories;
	uint32_t m_uBronzeScore = 1000;
	uint32_t m_uBronzeReward = 250;
	uint32_t m_uSilverScore = 2000;
	uint32_t m_uSilverReward = 250;
	uint32_t m_uGoldScore = 3000;
	uint32_t m_uGoldReward = 250;
	bool m_bAltExitOnceScored = false;
	oCLocalSentence m_oAreaName;
	oSK7LevelSettingsItems::EType m_eChapter = oSK7LevelSettingsItems::Chapter1;
	oCTGoPtr<oCEntitySpawnerGo> m_oEntrySpawner{*this, oSGoPtrContext::Default};
	oCTGoPtr<oCEntitySpawnerGo> m_oExitSpawner{*this, oSGoPtrContext::Default};
	oCTGoPtr<oCEntitySpawnerGo> m_oAltExitSpawner{*this, oSGoPtrContext::Default};
	float m_fElapsedTime = 0.f; // [Units: s] of the current run
	bool m_bInCamp = false;
	uint32_t m_uHighScore = 0;
	// The scoring and exit requests it was given, in order.
	oCK7CallRecord m_oCalls;

private:
	oCK7GameScene* _GetGameScene() const;
	bool _IsTimerRunning() const;

	oCSceneStepSeat m_oSeat;
	uint32_t m_uLastBadges = 0;
};
