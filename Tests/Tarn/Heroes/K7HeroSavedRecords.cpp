// The heroes' records in the game save: a level change and a continued game
// (the slot read back from its file, as a new process does) give the next
// heroes the potion portions, gauges, upgrades and hit points they had; a
// hero saved down comes back with a respawn's health, not at 0. A 1.0 save
// holds no hero and leaves the level's heroes as they are; a damaged save
// is refused whole with an error, and the heroes keep their own values.
#include "K7GameSceneFixture.h"

#include "Support/TestFiles.h"
#include "Support/TestSerialization.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"

#include <cmath>
#include <fstream>
#include <string>

namespace
{
	oCResourceRef const c_rrNext(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Next.level.ot"));

	// What the game save carries of one hero.
	struct oSCarried
	{
		unsigned m_uPortions;
		unsigned m_uPotionMax;
		float m_fCombo;
		float m_fDog;
		float m_fGaugeBonus;
		float m_fRegenBonus;
		float m_fHitPoints;
		float m_fMaxHitPoints;
	};

	void PrintTo(oSCarried const& v, std::ostream* os)
	{
		*os << "portions " << v.m_uPortions << "/" << v.m_uPotionMax << ", combo " << v.m_fCombo << ", dog " << v.m_fDog << ", bonuses "
			<< v.m_fGaugeBonus << " " << v.m_fRegenBonus << ", hit points " << v.m_fHitPoints << "/" << v.m_fMaxHitPoints;
	}

	// The gauges within what one frame refills (a frame may run between
	// the heroes' arrival and the record given to them); the rest exact.
	bool operator==(oSCarried const& a, oSCarried const& b)
	{
		return a.m_uPortions == b.m_uPortions && a.m_uPotionMax == b.m_uPotionMax && std::fabs(a.m_fCombo - b.m_fCombo) < 0.1f &&
			   std::fabs(a.m_fDog - b.m_fDog) < 0.01f && a.m_fGaugeBonus == b.m_fGaugeBonus && a.m_fRegenBonus == b.m_fRegenBonus &&
			   a.m_fHitPoints == b.m_fHitPoints && a.m_fMaxHitPoints == b.m_fMaxHitPoints;
	}

	class K7HeroSavedRecords : public K7GameSceneFixture
	{
	protected:
		void SetUp() override
		{
			K7GameSceneFixture::SetUp();
			if (HasFatalFailure())
				return;
			m_oScene.GameStart();
			Saves().m_bRequestsEnabled = true;
		}

		oCK7SavesSceneContext& Saves() { return *m_oScene.GetSavesContext(); }

		static void Give(oSHero const& hero, oSCarried const& v)
		{
			oCK7EntityCpntHeroController& c = *hero.m_pController;
			c.SetComboGaugeMaxSup(v.m_fGaugeBonus);
			c.SetComboGaugeAutoRegenSup(v.m_fRegenBonus);
			c.SetPotionMax(int(v.m_uPotionMax));
			c.SetPotionPortionCount(v.m_uPortions);
			c.SetComboGauge(v.m_fCombo, false);
			c.SetPipkinGauge(v.m_fDog);
			hero.m_pHitPoint->ResetHitPoint(v.m_fHitPoints, v.m_fMaxHitPoints);
		}
		static oSCarried Read(oSHero const& hero)
		{
			oCK7EntityCpntHeroController const& c = *hero.m_pController;
			return {c.GetPotionPortionCount(), c.GetPotionMax(), c.GetComboGauge(), c.GetPipkinGauge(), c.GetComboGaugeMaxSup(),
				c.GetComboGaugeAutoRegenSup(), hero.m_pHitPoint->GetHitPoint(), hero.m_pHitPoint->GetMaxHitPoint()};
		}

		// Fresh heroes of a level, and a current checkpoint, as a level brings them.
		void NewLevelsHeroes()
		{
			SpawnHeroes();
			SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), true);
		}
		// Everything of the former level gone (the scene's own entities).
		void EmptyTheLevel() { m_oScene.GetEntityContext()->DespawnAllOwn(); }

		// The slot written to its file, and read back into a cleared save.
		void SaveToDiskAndReadBack()
		{
			m_oScene.RequestSave();
			ASSERT_TRUE(Saves().IsSlotSaveFileExist(0));
			m_oScene.GetGameSave()->Clear();
			ASSERT_FALSE(m_oScene.GetGameSave()->m_aoHeroes[0].m_bHeld) << "a cleared save holds no hero";
			Saves().LoadAllProgressionSlot();
			Saves().PreUpdate(m_oTime);
		}
	};
} // namespace

// Each hero's values, through each way to the next heroes. The default
// difficulty (medium) gives a respawn 80 % of the maximum, whole points.
TEST_F(K7HeroSavedRecords, LevelChangesAndContinueCarryTheHeroes)
{
	struct Row
	{
		char const* m_szWhy;
		oSCarried m_oBrannic, m_oGorvald;
		float m_fBrannicArrives, m_fGorvaldArrives; // hit points
	} const rows[] = {
		{"hurt, a portion drunk, gauges part full", {2, 3, 35.f, 1.f, 0.f, 0.f, 5.f, 20.f}, {3, 3, 0.f, 0.33f, 0.f, 0.f, 12.5f, 20.f}, 5.f,
			12.5f},
		{"upgraded: more portions, a longer gauge, more hit points", {4, 4, 130.f, 1.f, 20.f, 20.f, 23.f, 24.f},
			{1, 5, 60.f, 0.f, 40.f, 0.f, 24.f, 24.f}, 23.f, 24.f},
		{"saved down (0 hit points): back with a respawn's health", {0, 3, 0.f, 1.f, 0.f, 0.f, 0.f, 20.f}, {1, 3, 10.f, 0.66f, 0.f, 0.f, 0.f, 15.f},
			16.f, 12.f},
	};
	enum EWay
	{
		LevelChange,
		LevelChangeHeroesAfter,
		Continue
	};
	char const* const ways[] = {"a level change", "a level change, its heroes activated after it", "Continue (the slot read back from its file)"};
	for (Row const& row : rows)
		for (EWay way : {LevelChange, LevelChangeHeroesAfter, Continue})
		{
			SCOPED_TRACE(std::string(row.m_szWhy) + ", through " + ways[way]);
			EmptyTheLevel();
			NewLevelsHeroes();
			Give(m_oHero1, row.m_oBrannic);
			Give(m_oHero2, row.m_oGorvald);
			if (way == Continue)
			{
				ASSERT_NO_FATAL_FAILURE(SaveToDiskAndReadBack());
				// As Continue plays it: the save applied, the saved level's
				// heroes come, the level change ends it.
				EmptyTheLevel();
				m_oScene.ApplySaveToCurrentScene();
				NewLevelsHeroes();
				Frame();
				m_oScene.m_oMasterLevelChanged.Call(c_rrNext);
			}
			else
			{
				m_oScene.m_oMasterLevelChanging.Call(c_rrNext);
				ASSERT_FALSE(m_oScene.GrabBrannic().IsRegistered()) << "the former heroes despawned";
				if (way == LevelChange)
					NewLevelsHeroes();
				else
					SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), true);
				m_oScene.m_oMasterLevelChanged.Call(c_rrNext);
				if (way == LevelChangeHeroesAfter)
				{
					NewLevelsHeroes();
					Frame();
				}
			}
			oSCarried brannic = row.m_oBrannic, gorvald = row.m_oGorvald;
			brannic.m_fHitPoints = row.m_fBrannicArrives;
			gorvald.m_fHitPoints = row.m_fGorvaldArrives;
			EXPECT_EQ(Read(m_oHero1), brannic);
			EXPECT_EQ(Read(m_oHero2), gorvald);
			EXPECT_FALSE(m_oHero1.m_pController->IsDeadOrDown());
			EXPECT_FALSE(m_oHero2.m_pController->IsDeadOrDown());
			// The next save holds what the heroes now have.
			m_oScene.RequestSave();
			oSK7SavedHero const& saved = m_oScene.GetGameSave()->m_aoHeroes[0];
			EXPECT_TRUE(saved.m_bHeld);
			EXPECT_EQ(saved.m_oController.m_uPotionPortionCount, brannic.m_uPortions);
			EXPECT_EQ(saved.m_oHitPoints.m_fCurrentHitPoint, brannic.m_fHitPoints);
		}
}

// A hero activated again inside a level (no level change since) keeps what
// he has: the save's older record is not given twice.
TEST_F(K7HeroSavedRecords, AHeroReactivatedInTheLevelKeepsHisValues)
{
	NewLevelsHeroes();
	Give(m_oHero1, {2, 3, 35.f, 1.f, 0.f, 0.f, 5.f, 20.f});
	m_oScene.m_oMasterLevelChanging.Call(c_rrNext);
	NewLevelsHeroes();
	m_oScene.m_oMasterLevelChanged.Call(c_rrNext);
	ASSERT_EQ(m_oHero1.m_pController->GetPotionPortionCount(), 2u);
	m_oHero1.m_pController->SetPotionPortionCount(1);
	oIEntityCpnt::SafeDeactivate(m_oHero1.m_pController);
	oIEntityCpnt::SafeActivate(m_oHero1.m_pController);
	EXPECT_EQ(m_oHero1.m_pController->GetPotionPortionCount(), 1u);
}

// A save of version 1.0, typed from its stored form: the engine's game save
// (no state, one level), a progression of minor 1 (upgrades and badges).
// It reads, holds no hero, and a game continued from it keeps the level's
// heroes as they are.
TEST_F(K7HeroSavedRecords, AOneZeroSaveLoadsWithTheLevelsOwnHeroes)
{
	std::string const text = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=5\n"
							 "*Class0=oISerializable[1941868](1.0)\n"
							 "*Class1=oCStateSave[112052840](1.2)<[1941868]\n"
							 "*Class2=oCGameSave[199100135](1.0)<[1941868]\n"
							 "*Class3=oCK7PlayerProgression[294503419](1.1)<[1941868]\n"
							 "*Class4=oCK7GameSave[294582398](1.0)<[199100135]\n"
							 "*Objects=0\nObject=C4\n{\n"
							 "m_oStateSave=C1\n{\nu|Vector.Length=0\nu|Vector.Length=0\n}\n"
							 "u|Vector.Length=1\ns|(null)=Levels\ns|(null)=Arena.level.ot\n"
							 "m_oPlayerProgression=C3\n{\nu|Array.Length=15\n"
							 "b|=0\nb|=0\nb|=0\nb|=0\nb|=0\nb|=0\nb|=0\nb|=0\nb|=0\nb|=0\nb|=0\nb|=0\nb|=0\nb|=0\nb|=1\n"
							 "u|m_uBadges=42\n}\n}\n";
	NewLevelsHeroes();
	oSCarried const own = Read(m_oHero1);
	oCK7GameSave& save = *m_oScene.GetGameSave();
	ASSERT_TRUE(save.m_aoHeroes[0].m_bHeld) << "the checkpoint's save took the heroes";
	ASSERT_TRUE(oTestLoadObject(save, text, false));
	EXPECT_EQ(save.m_oPlayerProgression.m_uBadges, 42u);
	EXPECT_TRUE(save.m_oPlayerProgression.m_abFightingUpgrades[14]);
	ASSERT_EQ(save.GetLevels().GetLength(), 1u);
	EXPECT_FALSE(save.m_aoHeroes[0].m_bHeld) << "a read replaces what the save held";
	EXPECT_FALSE(save.m_aoHeroes[1].m_bHeld);

	m_oScene.m_oMasterLevelChanged.Call(c_rrNext);
	EXPECT_EQ(m_oScene.GetProgression().m_uBadges, 42u) << "the save applied";
	EXPECT_EQ(Read(m_oHero1), own);

	// Written again (the arrival saved), it is a 1.1 save with both heroes.
	std::string const again = oTestSaveObject(save, false);
	EXPECT_NE(again.find("oCK7GameSave[294582398](1.1)"), std::string::npos);
	oCK7GameSave read;
	ASSERT_TRUE(oTestLoadObject(read, again, false));
	EXPECT_TRUE(read.m_aoHeroes[0].m_bHeld && read.m_aoHeroes[1].m_bHeld);
	EXPECT_EQ(read.m_aoHeroes[0].m_oController.m_uPotionPortionCount, own.m_uPortions);
}

// A damaged save is refused whole: the error names it and nothing of it is
// kept (no hero half read). The slot's file damaged, a game continued plays
// with the level's heroes as they are.
TEST_F(K7HeroSavedRecords, ADamagedHeroRecordIsRefusedAndTheHeroesKeepTheirOwn)
{
	NewLevelsHeroes();
	Give(m_oHero1, {2, 3, 35.f, 1.f, 0.f, 0.f, 5.f, 20.f});
	m_oScene.RequestSave();
	std::string const path = Saves().GetSlotSaveFilePath(0).GetPtr();
	std::string const whole = oTestReadFile(path);
	ASSERT_GT(whole.size(), 100u);

	// The text form with one hero out of range (500 portions).
	std::string text = oTestSaveObject(*m_oScene.GetGameSave(), false);
	std::string const portions = "b|m_bActivated=0\nu|(null)=2\n";
	size_t const at = text.find(portions);
	ASSERT_NE(at, std::string::npos) << text;
	text.replace(at, portions.size(), "b|m_bActivated=0\nu|(null)=500\n");

	struct Row
	{
		char const* m_szWhy;
		std::string m_sBytes;
		bool m_bBinary;
		char const* m_szError;
	} const rows[] = {
		{"cut inside the second hero", whole.substr(0, whole.size() - 12), true, "cannot be read"},
		{"cut at the first hero", whole.substr(0, whole.size() * 9 / 10), true, "cannot be read"},
		{"a record out of range", text, false, "a hero's persistent data out of range: refused"},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCK7GameSave save;
		save.m_aoHeroes[0].m_bHeld = save.m_aoHeroes[1].m_bHeld = true;
		::testing::internal::CaptureStderr();
		bool read = false;
		if (row.m_bBinary)
		{
			oCMemoryBinaryStream stream;
			stream.Write(row.m_sBytes.data(), unsigned(row.m_sBytes.size()));
			read = save.LoadGameSaveFromStream(stream);
		}
		else
			read = oTestLoadObject(save, row.m_sBytes, false);
		std::string const errors = ::testing::internal::GetCapturedStderr();
		EXPECT_FALSE(read);
		EXPECT_NE(errors.find(row.m_szError), std::string::npos) << errors;
		EXPECT_FALSE(save.m_aoHeroes[0].m_bHeld);
		EXPECT_FALSE(save.m_aoHeroes[1].m_bHeld);
	}

	std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() - 12);
	Saves().LoadAllProgressionSlot();
	Saves().PreUpdate(m_oTime);
	EXPECT_FALSE(m_oScene.GetGameSave()->m_aoHeroes[0].m_bHeld) << "the failed load left no hero to give";
	EmptyTheLevel();
	m_oScene.ApplySaveToCurrentScene();
	NewLevelsHeroes();
	oSCarried const own = Read(m_oHero1);
	m_oScene.m_oMasterLevelChanged.Call(c_rrNext);
	EXPECT_EQ(Read(m_oHero1), own) << "the level's hero as he was";
}

// A game over goes back to the last checkpoint: each hero gets what the
// checkpoint's save held of him (portions, gauges, upgrades, maximum), with
// a respawn's health, whether he is the same hero or the reload's fresh one
// arriving after it. Before any save held the heroes they keep what they
// have.
TEST_F(K7HeroSavedRecords, AGameOverGivesBackWhatTheLastCheckpointHeld)
{
	oSCarried const brannicSaved = {2, 3, 35.f, 1.f, 20.f, 0.f, 11.f, 20.f}, gorvaldSaved = {3, 4, 0.f, 0.33f, 0.f, 10.f, 14.f, 15.f};
	oSCarried const brannicLater = {0, 3, 80.f, 0.f, 20.f, 0.f, 0.f, 20.f}, gorvaldLater = {1, 4, 60.f, 1.f, 0.f, 10.f, 3.f, 15.f};
	struct Row
	{
		char const* m_szWhy;
		bool m_bSaved, m_bFresh;
		oSCarried m_oBrannic, m_oGorvald;
	} const rows[] = {
		{"the same heroes", true, false, {2, 3, 35.f, 1.f, 20.f, 0.f, 16.f, 20.f}, {3, 4, 0.f, 0.33f, 0.f, 10.f, 12.f, 15.f}},
		{"the reload's fresh heroes, after it", true, true, {2, 3, 35.f, 1.f, 20.f, 0.f, 16.f, 20.f}, {3, 4, 0.f, 0.33f, 0.f, 10.f, 12.f, 15.f}},
		{"no save held the heroes", false, false, {0, 3, 80.f, 0.f, 20.f, 0.f, 16.f, 20.f}, {1, 4, 60.f, 1.f, 0.f, 10.f, 12.f, 15.f}},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// The former row's black screen faded out.
		for (int k = 0; k < 30; ++k)
			Frame(0.1f);
		EmptyTheLevel();
		NewLevelsHeroes();
		Give(m_oHero1, brannicSaved);
		Give(m_oHero2, gorvaldSaved);
		// The checkpoint's save (its activation saved the level's heroes).
		m_oScene.GetGameSave()->Clear();
		if (row.m_bSaved)
			m_oScene.RequestSave();
		ASSERT_EQ(m_oScene.GetGameSave()->m_aoHeroes[0].m_bHeld, row.m_bSaved);
		// Played on from the checkpoint: a portion drunk, the gauges moved, Brannic down.
		Give(m_oHero1, brannicLater);
		Give(m_oHero2, gorvaldLater);
		::testing::internal::CaptureStderr(); // the fixture's save names no level to reload
		m_oScene.ForceGameOver(oCTStrLiteral<char>("Fallen."));
		// As the reload does: the heroes go, and the level's come with
		// their template's values once it has run.
		if (row.m_bFresh)
			EmptyTheLevel();
		for (int k = 0; k < 300 && m_oScene.IsDead(); ++k)
			Frame();
		::testing::internal::GetCapturedStderr();
		ASSERT_FALSE(m_oScene.IsDead()) << "the fade ended, the heroes back at the checkpoint";
		if (row.m_bFresh)
		{
			NewLevelsHeroes();
			Frame();
		}
		oSCarried brannic = Read(m_oHero1), gorvald = Read(m_oHero2);
		// Without a record the respawn's health is the controller's own
		// (these heroes' hit points are not linked to it).
		if (!row.m_bSaved)
			brannic.m_fHitPoints = row.m_oBrannic.m_fHitPoints, gorvald.m_fHitPoints = row.m_oGorvald.m_fHitPoints;
		EXPECT_EQ(brannic, row.m_oBrannic);
		EXPECT_EQ(gorvald, row.m_oGorvald);
		EXPECT_FALSE(m_oHero1.m_pController->IsDeadOrDown());
		// A level change after it gives the save's health again, not a respawn's.
		if (row.m_bSaved)
		{
			m_oScene.m_oMasterLevelChanging.Call(c_rrNext);
			NewLevelsHeroes();
			m_oScene.m_oMasterLevelChanged.Call(c_rrNext);
			EXPECT_EQ(Read(m_oHero1), row.m_oBrannic) << "the game over's values were stored as he left";
		}
	}
}
