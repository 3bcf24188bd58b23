// The combat audio settings object on the game scene, frame by frame: the
// combo intensity from the HUD's last counters, the enemy intensity from the
// attackers engaged on the heroes (at once up, down only after its delay),
// the heroes' health ratio, its link with the scene, and its stored form.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Enemies/K7AggroFixture.h"
#include "Engine/Scene/oGameLevel.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "Support/TestSerialization.h"
#include "Tarn/FrontEnd/oK7AudioSettingsGo.h"

// Fixture for the frame-driven tests: set-up puts one settings object into a level of its own on
// the scene, with hero 1 at the origin. A test then changes its inputs (HUD counters, engaged
// enemies, hit points), runs Frame, directly or through Run and Engage, and reads the result from
// the object's public fields. Nothing is recomputed between frames, so an input changed after the
// last Frame does not show yet.
class K7AudioSettings : public K7AggroFixture
{
protected:
	void SetUp() override
	{
		K7AggroFixture::SetUp();
		if (HasFatalFailure())
			return;
		m_oHero1 = SpawnHeroTarget(false, oCVec3(0.f, 0.f, 0.f));
		// The object is handed to the level by reference, and the fixture keeps a plain pointer
		// that it never deletes.
		m_pAudio = oNew<oCK7AudioSettingsGo>();
		m_oLevel.AddGameObject(*m_pAudio);
		m_oScene.AddLevel(m_oLevel, true);
	}
	void TearDown() override
	{
		// The level is a member of this class and the scene belongs to the base, so the level has
		// to leave the scene before the base tears down.
		m_oScene.RemoveLevel(m_oLevel);
		K7AggroFixture::TearDown();
	}
	// Frames for about that many seconds.
	void Run(float seconds)
	{
		// Rounding matters: 1.9 s times 60 may land just below 114 in float, and a plain cast
		// would then run 113 frames.
		for (int i = 0; i < int(std::lround(seconds * 60.f)); ++i)
			Frame();
	}
	// Spawns the enemies and runs one frame, so that callers can check the attacker count and the
	// pressure directly afterwards.
	std::vector<oSEnemy> Engage(unsigned count)
	{
		std::vector<oSEnemy> out;
		for (unsigned i = 0; i < count; ++i)
		{
			// Spreads the enemies on a circle of radius 3 around hero 1, 0.6 radians apart: the
			// first at (0, 0, 3), the second at about (1.69, 0, 2.48), so no two share a place.
			float const a = 0.6f * float(i);
			out.push_back(SpawnEnemy(oEK7AttackerType::Melee, oCVec3(3.f * std::sin(a), 0.f, 3.f * std::cos(a))));
		}
		Frame();
		return out;
	}
	// Deactivates the attacker components and leaves the entities where they are. It runs no
	// frame, so the pressure reacts from the caller's next Frame on.
	static void Leave(std::vector<oSEnemy> const& enemies)
	{
		for (oSEnemy const& e : enemies)
			oIEntityCpnt::SafeDeactivate(e.m_pAttacker);
	}

	static oCEntityCpntHitPoint* HitPoint(oCEntity& hero) { return Find<oCEntityCpntHitPoint>(hero); }

	oCGameLevel m_oLevel;
	oSHeroTarget m_oHero1;
	oCK7AudioSettingsGo* m_pAudio = nullptr;
};

// The intensity is the sum of both players' counters times the factor: (8 + 4) * 0.25 = 3. The
// last row keeps the counters and spoils the factor, so its 0 can only come from the check for a
// value that is not a number.
TEST_F(K7AudioSettings, ComboIntensityIsTheHudsLastCountersTimesTheFactor)
{
	ASSERT_EQ(m_oScene.GetAudioSettings(), m_pAudio) << "registered, it is the scene's";
	struct Row
	{
		char const* m_szWhy;
		unsigned m_uP1, m_uP2;
		float m_fFactor, m_fIntensity;
	};
	Row const rows[] = {
		{"8 and 4 at the default factor", 8, 4, 0.25f, 3.f},
		{"no combo", 0, 0, 0.25f, 0.f},
		{"a factor that is not a number gives 0", 8, 4, std::numeric_limits<float>::quiet_NaN(), 0.f},
	};
	for (Row const& row : rows)
	{
		m_oScene.GrabHud().UpdateComboCounter(true, row.m_uP1);
		m_oScene.GrabHud().UpdateComboCounter(false, row.m_uP2);
		m_pAudio->m_fComboFactor = row.m_fFactor;
		Frame();
		EXPECT_FLOAT_EQ(m_pAudio->m_fCombatIntensity, row.m_fIntensity) << row.m_szWhy;
	}
}

// Three attackers give 1.5 and one gives 0.5, so one attacker counts for 0.5 here. The fall timer
// is followed through a pause: 2 s alone, 3 s held by the new attacker, then 1.9 s more make about
// 3.9 s, still short of the default delay of 4 s, and the last 0.2 s passes it.
TEST_F(K7AudioSettings, EnemyIntensityRisesAtOnceAndFallsAfterTheDelay)
{
	std::vector<oSEnemy> three = Engage(3);
	ASSERT_EQ(m_pArbiter->GetTotalAttachedAttackerCount(), 3u);
	EXPECT_FLOAT_EQ(m_pAudio->m_fAttackerPressure, 1.5f) << "three engaged: at once";
	Leave(three);
	Run(2.f);
	EXPECT_FLOAT_EQ(m_pAudio->m_fAttackerPressure, 1.5f) << "2 s without enemies: still up";
	float const waited = m_pAudio->m_fFallTimer;
	EXPECT_NEAR(waited, 2.f, 0.05f);
	// One engaging during the wait: the target 0.5 is above the threshold.
	std::vector<oSEnemy> one = Engage(1);
	Run(3.f);
	EXPECT_FLOAT_EQ(m_pAudio->m_fAttackerPressure, 1.5f) << "one engaged: held";
	// The tolerance is far below one frame of 1/60 s, so even a single frame counted while the
	// enemy was engaged would fail here.
	EXPECT_NEAR(m_pAudio->m_fFallTimer, waited, 1e-3f) << "the timer stopped, not reset";
	Leave(one);
	Run(1.9f);
	EXPECT_FLOAT_EQ(m_pAudio->m_fAttackerPressure, 1.5f) << "the wait goes on where it stopped";
	Run(0.2f);
	EXPECT_FLOAT_EQ(m_pAudio->m_fAttackerPressure, 0.f) << "past 4 s in all: down";
}

// Drives the step function directly, without a scene, with a chosen target and time step. The
// exact comparisons hold because the pressure jumps to its target in one step and does not blend
// towards it.
TEST(K7AudioSettingsStep, EnemyIntensityFallsOnlyToTargetsAtOrBelowTheThreshold)
{
	struct Row
	{
		char const* m_szWhy;
		float m_fThreshold, m_fFrom, m_fTarget;
		float m_fAfterDelay;
	};
	Row const rows[] = {
		{"threshold 1: from 2 to 0.5 after the delay", 1.f, 2.f, 0.5f, 0.5f},
		{"threshold 0: a target of 0.5 holds 2", 0.f, 2.f, 0.5f, 2.f},
		{"a target at the threshold falls", 0.5f, 2.f, 0.5f, 0.5f},
		{"a target that is not a number counts as 0", 0.f, 2.f, std::numeric_limits<float>::quiet_NaN(), 0.f},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCK7AudioSettingsGo audio;
		audio.m_fFallThreshold = row.m_fThreshold;
		// A new object starts below this value, so the first call raises the pressure at once and
		// leaves the fall still to be waited for.
		audio.UpdateEnemyIntensity(row.m_fFrom, 0.1f);
		ASSERT_EQ(audio.m_fAttackerPressure, row.m_fFrom);
		// Forty steps of 0.1 s come to about the 4 s delay without passing it; the single step
		// after the loop is the one that lets the pressure drop.
		for (int i = 0; i < 40; ++i)
			audio.UpdateEnemyIntensity(row.m_fTarget, 0.1f);
		EXPECT_EQ(audio.m_fAttackerPressure, row.m_fFrom) << "4 s: not yet past the delay";
		audio.UpdateEnemyIntensity(row.m_fTarget, 0.1f);
		EXPECT_EQ(audio.m_fAttackerPressure, row.m_fAfterDelay);
	}
}

// The ratio is current over maximum hit points: 15 of 20 gives 0.75 and 5 of 20 gives 0.25. The
// first two rows use the same hit points and differ only in the mode, which shows that the mode
// decides whether hero 2 counts.
TEST_F(K7AudioSettings, HealthRatioFollowsHeroOneAloneOrTheWeakerOfTwo)
{
	oSHeroTarget hero2 = SpawnHeroTarget(true, oCVec3(2.f, 0.f, 0.f));
	struct Row
	{
		char const* m_szWhy;
		bool m_bTwoPlayers;
		float m_fHp1, m_fHp2;
		float m_fRatio;
	};
	Row const rows[] = {
		{"solo: hero 1 only, hero 2 weaker", false, 15.f, 5.f, 0.75f},
		{"two players: the weaker", true, 15.f, 5.f, 0.25f},
		{"two players, hero 1 weaker", true, 10.f, 20.f, 0.5f},
		{"hit points that are not a number give 0", false, std::numeric_limits<float>::quiet_NaN(), 20.f, 0.f},
	};
	for (Row const& row : rows)
	{
		// The mode is read from hero 1's controller, so setting it there is enough to bring hero 2
		// in or leave him out.
		m_oHero1.m_pController->m_bTwoPlayersMode = row.m_bTwoPlayers;
		HitPoint(*m_oHero1.m_pEntity)->ResetHitPoint(row.m_fHp1, 20.f);
		HitPoint(*hero2.m_pEntity)->ResetHitPoint(row.m_fHp2, 20.f);
		Frame();
		EXPECT_FLOAT_EQ(m_pAudio->m_fHealthRatio, row.m_fRatio) << row.m_szWhy;
	}
	m_oHero1.m_pController->m_bTwoPlayersMode = false;
}

// The scene holds one link, overwritten by each registration. An object that leaves may clear it
// only if it still points to that object; otherwise removing the older level would cut off the
// newer settings.
TEST_F(K7AudioSettings, OnlyItsOwnUnregistrationClearsTheScenesLink)
{
	oCGameLevel later;
	auto* second = oNew<oCK7AudioSettingsGo>();
	later.AddGameObject(*second);
	m_oScene.AddLevel(later, true);
	EXPECT_EQ(m_oScene.GetAudioSettings(), second) << "the last registered wins";
	m_oScene.RemoveLevel(m_oLevel);
	EXPECT_EQ(m_oScene.GetAudioSettings(), second) << "the earlier one leaving keeps the winner";
	m_oScene.RemoveLevel(later);
	EXPECT_EQ(m_oScene.GetAudioSettings(), nullptr) << "the winner leaving clears it";
	// Put back because TearDown removes this level again and expects it in the scene.
	m_oScene.AddLevel(m_oLevel, true);
}

// Round trip in both forms. The stored numbers differ from the defaults and are exact in binary,
// so plain equality is enough, and setting just one of the two flags would reveal them being
// swapped.
TEST(K7AudioSettingsForm, StoresItsFieldsAndReadsTheOlderMinor)
{
	oCK7AudioSettingsGo stored;
	stored.m_fListenerWeight = 0.25f;
	stored.m_fListenerHeightOffset = 2.f;
	stored.m_sParamName = oCTStrLiteral<char>("Fight");
	stored.m_fComboFactor = 0.5f;
	stored.m_fAttackerFactor = 0.75f;
	stored.m_bFlag2 = true;
	stored.m_fFallThreshold = 1.f;
	stored.m_fFallDelay = 2.f;
	stored.m_fCombatIntensity = 9.f; // an output: not stored
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		std::string const data = oTestSaveObject(stored, binary);
		oCK7AudioSettingsGo& read = oTestNewRecord<oCK7AudioSettingsGo>();
		ASSERT_TRUE(oTestLoadObject(read, data, binary));
		EXPECT_EQ(read.m_fListenerWeight, 0.25f);
		EXPECT_EQ(read.m_fListenerHeightOffset, 2.f);
		EXPECT_EQ(std::string(read.m_sParamName.GetPtr()), "Fight");
		EXPECT_EQ(read.m_fComboFactor, 0.5f);
		EXPECT_EQ(read.m_fAttackerFactor, 0.75f);
		EXPECT_FALSE(read.m_bFlag1);
		EXPECT_TRUE(read.m_bFlag2);
		EXPECT_EQ(read.m_fFallThreshold, 1.f);
		EXPECT_EQ(read.m_fFallDelay, 2.f);
		EXPECT_EQ(read.m_fCombatIntensity, 0.f);
		// In the binary form 3 bytes are fewer than one float, so the last value is incomplete and
		// the load has to report failure.
		EXPECT_FALSE(oTestLoadObject(read, data.substr(0, data.size() - (binary ? 3 : 12)), binary)) << "cut in its fall delay";
		oDelete(&read);
	}
	// Minor 0, typed: everything up to the two flags; the fall threshold and
	// delay keep their defaults.
	oCK7AudioSettingsGo fresh;
	// The seven lines follow the order in which the object reads its fields: two floats, the name,
	// two floats, two flags. The values carry no field names, so a changed reading order would
	// break data of this form.
	std::string const older = oTestOlderForm(fresh, "oCK7AudioSettingsGo[292334801]", 0, 20,
		"f|(null)=0.5\nf|(null)=3\ns|(null)=Music_Fight\nf|(null)=1\nf|(null)=2\nb|(null)=1\nb|(null)=0\n");
	oCK7AudioSettingsGo& read = oTestNewRecord<oCK7AudioSettingsGo>();
	ASSERT_TRUE(oTestLoadObject(read, older, false)) << older;
	EXPECT_EQ(read.m_fListenerWeight, 0.5f);
	EXPECT_EQ(read.m_fListenerHeightOffset, 3.f);
	EXPECT_EQ(std::string(read.m_sParamName.GetPtr()), "Music_Fight");
	EXPECT_EQ(read.m_fComboFactor, 1.f);
	EXPECT_EQ(read.m_fAttackerFactor, 2.f);
	EXPECT_TRUE(read.m_bFlag1);
	// These two are absent from the older data, so the values seen are the constructor's:
	// threshold 0 and delay 4 s.
	EXPECT_EQ(read.m_fFallThreshold, 0.f);
	EXPECT_EQ(read.m_fFallDelay, 4.f);
	oDelete(&read);
}
