/*
 * Runs one camp challenge from entry to payout. Registration ties the object to the game scene and
 * to a per-frame step; that step adds time only while the in-camp flag is set and a player drives
 * a hero. Entering, leaving and loading a state change the flag together with the scene's current
 * camp, while points gather in the categories, found by their type as index. The score calls read
 * those counts, and showing the scoring first writes the elapsed time as a count, so the total it
 * compares with the best score includes it.
 */
#include "Tarn/World/oK7CampAreaGo.h"

#include "GameEntity/oEntity.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Engine/App/oGame.h"
#include "Engine/Scene/oGameStream.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/FrontEnd/Menus/oK7CampScoringGs.h"
#include "Tarn/FrontEnd/oK7GameCalls.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"
#include "Threading/oScheduler.h"

namespace
{
	// Join and Leave must name this same step type, so it is spelled once here for registration,
	// unregistration and the destructor.
	typedef oCTGameAtomArrayScheduleStep<oCK7CampAreaGo, &oCK7CampAreaGo::GameUpdate, oCK7CampAreaGo::c_iStepPriority, oCK7CampAreaGo::c_uClassId, false>
		oTCampAreaStep;

	bool oK7IsPlayerDriven(oSK7HeroSlot const& hero)
	{
		// A hero slot may have no controller, so the pointer is tested before its members are
		// read.
		return hero.m_pController && hero.m_pController->m_iInputActivation >= 1 && !hero.m_pController->m_bLurking;
	}
} // namespace

void oCK7CampAreaGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetLabel(oCTStrLiteral<char>("Tarn CampArea GO"));
}
oREGISTER_CLASS(oCK7CampAreaGo)

oCK7CampAreaGo::~oCK7CampAreaGo() { m_oSeat.Leave<oTCampAreaStep>(*this); }

bool oCK7CampAreaGo::Serialize(oISerializer& s)
{
	if (!oIImmaterialGo::Serialize(s))
		return false;
	// Saving takes the current minor, so each "minor >= n" block below is written. Loading takes
	// the stored minor, and a field newer than the data keeps its default: with minor 3, the
	// scores stay 1000, 2000 and 3000.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!m_oAreaName.Serialize(s, nullptr))
		return false;
	// The dropped values must still be consumed, or the reads after them would start at the wrong
	// place. Minor 0 holds one reference, minor 1 two references and two strings.
	if (!s.IsSaving() && minor <= 1)
	{
		// Levels of the camp that no longer have a meaning: read and dropped.
		oCTResourceRef<oCGameStream> level;
		if (!oSTSerialize<oCTResourceRef<oCGameStream>>::Serialize(s, level, nullptr))
			return false;
		if (minor == 1)
		{
			oCTResourceRef<oCGameStream> second;
			oCTString<char> a, b;
			if (!oSTSerialize<oCTResourceRef<oCGameStream>>::Serialize(s, second, nullptr) || !s.Serialize(a, nullptr) || !s.Serialize(b, nullptr))
				return false;
		}
	}
	// The order of reads is the stored format: the alternative exit comes before the exit.
	if (minor >= 2 && (!m_oAltExitSpawner.Serialize(s, nullptr) || !m_oExitSpawner.Serialize(s, nullptr)))
		return false;
	if (minor >= 3 && (!oSTSerialize<oCTVector<oCK7CampScoringCategory>>::Serialize(s, m_aCategories, nullptr) || !m_oEntrySpawner.Serialize(s, nullptr)))
		return false;
	if (minor >= 4 && (!s.Serialize(m_uBronzeScore, nullptr) || !s.Serialize(m_uBronzeReward, nullptr) || !s.Serialize(m_uSilverScore, nullptr) ||
						  !s.Serialize(m_uSilverReward, nullptr) || !s.Serialize(m_uGoldScore, nullptr) || !s.Serialize(m_uGoldReward, nullptr)))
		return false;
	if (minor >= 5 && !oSerializeEnumInRange(s, m_eChapter, nullptr, 0, int(oSK7LevelSettingsItems::Count)))
		return false;
	// Data older than minor 6 succeeds here without a read, and the flag stays as it was.
	return minor < 6 || s.Serialize(m_bAltExitOnceScored, nullptr);
}

oCK7GameScene* oCK7CampAreaGo::_GetGameScene() const { return oK7KindCast<oCK7GameScene>(GetScene()); }

void oCK7CampAreaGo::OnGameRegister()
{
	oIImmaterialGo::OnGameRegister();
	m_oAreaName.OnGameRegister(oCRscRequest::Default);
	m_oEntrySpawner._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_oExitSpawner._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_oAltExitSpawner._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	if (oCK7GameScene* scene = _GetGameScene())
		scene->RegisterCampArea(*this);
	m_oSeat.Join<oTCampAreaStep>(GetScene(), *this);
}

void oCK7CampAreaGo::OnPostGameRegister()
{
	oIImmaterialGo::OnPostGameRegister();
	m_oEntrySpawner.SceneChanged();
	m_oExitSpawner.SceneChanged();
	m_oAltExitSpawner.SceneChanged();
	// Extra entries stay in the array, but FindCategory never returns them, so they add nothing to
	// a score.
	if (m_aCategories.GetLength() > unsigned(oSK7CampScoringCategoryType::Count))
		oReportError("Tarn", "camp %s: %u scoring categories, only the first five count", GetGoName().GetPtr(), m_aCategories.GetLength());
	// FindCategory uses the type as an index, so each added entry takes its own position as type:
	// with three stored, the loop adds types 3 and 4.
	while (m_aCategories.GetLength() < unsigned(oSK7CampScoringCategoryType::Count))
		m_aCategories.AddCopy(oCK7CampScoringCategory(oSK7CampScoringCategoryType::EType(m_aCategories.GetLength())));
}

void oCK7CampAreaGo::OnGameUnregister()
{
	// The step is left first, so the timer no longer runs while the scene link and the spawners
	// are released. The destructor leaves it as well.
	m_oSeat.Leave<oTCampAreaStep>(*this);
	if (oCK7GameScene* scene = _GetGameScene())
		scene->UnregisterCampArea(*this);
	m_oAreaName.OnGameUnregister();
	m_oEntrySpawner.Unresolve();
	m_oExitSpawner.Unresolve();
	m_oAltExitSpawner.Unresolve();
	oIImmaterialGo::OnGameUnregister();
}

bool oCK7CampAreaGo::_IsTimerRunning() const
{
	oCK7GameScene* scene = _GetGameScene();
	if (!m_bInCamp || !scene || scene->IsPaused() || scene->IsLostFocusPaused())
		return false;
	oSK7HeroSlot const& brannic = scene->GrabBrannic();
	oSK7HeroSlot const& gorvald = scene->GrabGorvald();
	// Both heroes must be registered, yet one driven hero is enough below: the clock stops only
	// when neither is driven.
	if (!brannic.IsRegistered() || !gorvald.IsRegistered())
		return false;
	return oK7IsPlayerDriven(brannic) || oK7IsPlayerDriven(gorvald);
}

void oCK7CampAreaGo::GameUpdate(oSTime const& time)
{
	if (_IsTimerRunning())
		m_fElapsedTime += time.m_fDelta;
}

oIMetaType const* oCK7CampAreaGo::GetGoStateType() const { return oCTRegisterClass<oCK7CampAreaGoState>::MetaClass(); }

void oCK7CampAreaGo::SaveGoState(oIGoState& state) const
{
	oCK7CampAreaGoState& out = static_cast<oCK7CampAreaGoState&>(state);
	out.m_uHighScore = m_uHighScore;
	out.m_bInCamp = m_bInCamp;
}

void oCK7CampAreaGo::LoadGoState(oIGoState const& state)
{
	oCK7CampAreaGoState const& in = static_cast<oCK7CampAreaGoState const&>(state);
	m_uHighScore = in.m_uHighScore;
	m_bInCamp = in.m_bInCamp;
	// Counts and time are not in the state, so a camp resumed inside starts from zero and must be
	// made the scene's current one again.
	if (!m_bInCamp)
		return;
	ClearRun();
	if (oCK7GameScene* scene = _GetGameScene())
		scene->SetCurrentCampArea(this);
}

// --- entering and leaving --------------------------------------------------------------------

namespace
{
	// The spawner's checkpoint made current behind a level change, without
	// a save; false when there is nothing to go through.
	bool oK7GoThroughCheckpoint(oCK7GameScene& scene, oCEntitySpawnerGo const* spawner)
	{
		// True needs both a checkpoint found and a level change that succeeded; callers change
		// their own state only after that.
		oCK7EntityCpntCheckpoint* checkpoint = oCK7EntityCpntCheckpoint::TryFindOn(spawner);
		return checkpoint && oCK7LoadLevelGameCall::ExecuteLevelChange(scene, *checkpoint);
	}
} // namespace

void oCK7CampAreaGo::EnterCamp()
{
	oCK7GameScene* scene = _GetGameScene();
	// A failed entry returns before anything changes, so the previous run's counts and time
	// remain.
	if (!scene || !oK7GoThroughCheckpoint(*scene, m_oEntrySpawner.Get()))
		return;
	ClearRun();
	m_bInCamp = true;
	scene->SetCurrentCampArea(this);
}

bool oCK7CampAreaGo::ExitCamp(bool alternative)
{
	// Records the exit as requested, before the best score can turn it into the alternative one,
	// and even if the exit then fails.
	m_oCalls.Add("ExitCamp", alternative ? 1.f : 0.f);
	oCK7GameScene* scene = _GetGameScene();
	// With the flag set, any nonzero best score forces the alternative exit: ExitCamp(false) with
	// a best score of 1200 uses the alternative spawner.
	if (m_bAltExitOnceScored && m_uHighScore != 0)
		alternative = true;
	oCEntitySpawnerGo const* spawner = alternative ? m_oAltExitSpawner.Get() : m_oExitSpawner.Get();
	// Leaving to nowhere would strand the heroes inside a camp that no
	// longer counts: they stay in it.
	if (!scene || !oK7GoThroughCheckpoint(*scene, spawner))
	{
		oReportError("Tarn", "camp %s: no %sexit checkpoint with a level: the heroes stay in the camp", GetGoName().GetPtr(), alternative ? "alternative " : "");
		return false;
	}
	m_bInCamp = false;
	scene->UnsetCurrentCampArea(this);
	return true;
}

void oCK7CampAreaGo::ExitWithoutChangingLevel()
{
	// No checkpoint is involved, so unlike ExitCamp this cannot fail, and it is not recorded in
	// the calls.
	m_bInCamp = false;
	if (oCK7GameScene* scene = _GetGameScene())
		scene->UnsetCurrentCampArea(this);
}

void oCK7CampAreaGo::Reset()
{
	m_uHighScore = 0;
	ClearRun();
}

void oCK7CampAreaGo::ClearRun()
{
	m_fElapsedTime = 0.f;
	for (oCK7CampScoringCategory& category : m_aCategories)
		category.ClearCounts();
}

// --- scoring ---------------------------------------------------------------------------------

oCK7CampScoringCategory* oCK7CampAreaGo::FindCategory(oSK7CampScoringCategoryType::EType type)
{
	// A negative type becomes a very large unsigned value, so the one upper bound rejects it too.
	unsigned const index = unsigned(type);
	return index < unsigned(oSK7CampScoringCategoryType::Count) && index < m_aCategories.GetLength() ? &m_aCategories[index] : nullptr;
}

oCK7CampScoringCategory const* oCK7CampAreaGo::FindCategory(oSK7CampScoringCategoryType::EType type) const
{
	// The cast is sound because the other overload only looks the entry up, and the result is
	// const again on return.
	return const_cast<oCK7CampAreaGo*>(this)->FindCategory(type);
}

void oCK7CampAreaGo::AddPointToCategory(oSK7CampScoringCategoryType::EType type, int points, bool second)
{
	if (!m_bInCamp)
		return;
	if (oCK7CampScoringCategory* category = FindCategory(type))
		category->m_aiCounts[second ? 1 : 0] += points;
}

int32_t oCK7CampAreaGo::ComputeCategoryScore(oSK7CampScoringCategoryType::EType type) const
{
	oCK7CampScoringCategory const* category = FindCategory(type);
	return category ? category->ComputeScore() : 0;
}

uint32_t oCK7CampAreaGo::ComputeTotalScore() const
{
	// Summed wide and signed: a run whose penalties outweigh its gains
	// scores zero, never a wrapped total that would win every medal.
	long long total = 0;
	// Categories missing from the array score 0. The wide sum matters upward too: five scores near
	// 2147483647 exceed 32 bits, and the result is then held at 0xFFFFFFFF.
	for (unsigned type = 0; type < unsigned(oSK7CampScoringCategoryType::Count); ++type)
		total += ComputeCategoryScore(oSK7CampScoringCategoryType::EType(type));
	return total <= 0 ? 0u : total >= 0xFFFFFFFFll ? 0xFFFFFFFFu
												   : uint32_t(total);
}

void oCK7CampAreaGo::ComputeCategoryCountString(oSK7CampScoringCategoryType::EType type, oCTString<char>& out) const
{
	oCK7CampScoringCategory const* category = FindCategory(type);
	// Both players' counts together; a type without a category gives an empty string, not a
	// formatted zero.
	if (category)
		category->FormatCount(int32_t(category->GetTotalCount()), out);
	else
		out = oCTString<char>();
}

void oCK7CampAreaGo::ComputeCategoryCountStringForPlayer(oSK7CampScoringCategoryType::EType type, oCTString<char>& out, bool second) const
{
	oCK7CampScoringCategory const* category = FindCategory(type);
	if (category)
		category->FormatCount(category->m_aiCounts[second ? 1 : 0], out);
	else
		out = oCTString<char>();
}

unsigned oCK7CampAreaGo::GetCategoryResult(oSK7CampScoringCategoryType::EType type, int score) const
{
	oCK7CampScoringCategory const* category = FindCategory(type);
	return category ? category->GetResult(score) : 0u;
}

void oCK7CampAreaGo::ComputeHighScoreMedals(bool& bronze, bool& silver, bool& gold) const
{
	// Reaching a threshold exactly is enough, and each flag is tested alone: a best score of 2000
	// with the default thresholds gives bronze and silver, not gold.
	bronze = m_uHighScore >= m_uBronzeScore;
	silver = m_uHighScore >= m_uSilverScore;
	gold = m_uHighScore >= m_uGoldScore;
}

void oCK7CampAreaGo::GetMedalScoreAndReward(uint32_t& bronzeScore, uint32_t& bronzeReward, uint32_t& silverScore, uint32_t& silverReward,
	uint32_t& goldScore, uint32_t& goldReward) const
{
	bronzeScore = m_uBronzeScore;
	bronzeReward = m_uBronzeReward;
	silverScore = m_uSilverScore;
	silverReward = m_uSilverReward;
	goldScore = m_uGoldScore;
	goldReward = m_uGoldReward;
}

void oCK7CampAreaGo::ShowCampScoring()
{
	m_oCalls.Add("ShowCampScoring");
	// Assigned, not added, so showing the scoring twice does not count the time twice. The
	// fraction is cut: 95.8 seconds count as 95.
	if (oCK7CampScoringCategory* time = FindCategory(oSK7CampScoringCategoryType::Time))
		time->m_aiCounts[0] = int32_t(m_fElapsedTime);
	oCK7GameScene* scene = _GetGameScene();
	oIGame* game = scene ? scene->GetGame() : nullptr;
	oIGameState* play = game ? game->GetStateStack().FindTopMost(*oCTRegisterClass<oCK7PlayGs>::MetaClass()) : nullptr;
	if (!play)
		return;
	play->AskPushChildState(*oNew<oCK7CampScoringGs>(*scene, *this));
	UpdateHighScore();
}

void oCK7CampAreaGo::UpdateHighScore()
{
	// Cleared before the early return, so a run that does not beat the best score reports zero
	// badges.
	m_uLastBadges = 0;
	uint32_t const total = ComputeTotalScore();
	if (total <= m_uHighScore)
		return;
	oCK7GameScene* scene = _GetGameScene();
	uint32_t const thresholds[3] = {m_uBronzeScore, m_uSilverScore, m_uGoldScore};
	uint32_t const rewards[3] = {m_uBronzeReward, m_uSilverReward, m_uGoldReward};
	// A medal pays when its threshold lies above the old best and not above the new total. With
	// the defaults, going from 1200 to 3100 pays silver and gold, 500 badges; a later 3500 pays
	// none. A threshold of 0 never pays, since no best score is below it.
	for (unsigned medal = 0; medal < 3; ++medal)
		if (total >= thresholds[medal] && m_uHighScore < thresholds[medal])
		{
			m_uLastBadges += rewards[medal];
			if (scene)
				scene->ProgressionUpdated();
		}
	// The scene hears of each medal separately but receives the badges as one sum.
	if (m_uLastBadges != 0 && scene)
		scene->AddBadges(int(m_uLastBadges));
	// Stored last because the loop above compares against the old best; set earlier, no medal
	// would pay.
	m_uHighScore = total;
}
