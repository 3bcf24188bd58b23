// The arena's waves as the cooked level holds them: the second wave's
// calling Grunt brings the wave's Brute, which only notices the hero close
// by, on its call; the ring's wave watch counts the enemies the waves spawn.

#include <gtest/gtest.h>

#include "K7ArenaLevelFixture.h"
#include "Tarn/Enemies/oK7AlertEnemyController.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/World/Zones/oK7EntityCpntEntityDetector.h"

#include <cmath>
#include <vector>

namespace
{
	float oDistanceXZ(oCVec3 const& a, oCVec3 const& b) { return std::hypot(a.m_fX - b.m_fX, a.m_fZ - b.m_fZ); }

	class K7ArenaWaves : public K7ArenaLevelFixture
	{
	protected:
		oCK7EntityCpntEnemyWave* Wave(char const* name)
		{
			oCEntity* waves = EntityOf("GruntSpawner");
			return waves ? Named<oCK7EntityCpntEnemyWave>(*waves, name) : nullptr;
		}
		// The first wave off and its Grunts gone, so that what follows is
		// the second wave's alone.
		void ClearFirstWave()
		{
			oCK7EntityCpntEnemyWave* first = Wave("Wave");
			ASSERT_NE(first, nullptr);
			oIEntityCpnt::SafeDeactivate(first);
			for (int i = 0; i < 600 && !first->GetAlive().IsEmpty(); ++i)
			{
				first->GetAlive()[0]->Despawn(false);
				Frame();
			}
			ASSERT_TRUE(first->GetAlive().IsEmpty());
		}

	public:
		// Puts each calling Grunt in the ring's far north-west as a wave
		// keeps it, before its first frame.
		void OnSpawned(oCEntity& e)
		{
			if (m_bCallersAway && dynamic_cast<oCK7EntityCpntAlertEnemyController*>(Named<oCK7EntityCpntCrazyEnemyController>(e, "Brain")))
				e.SetPosition(c_vFarAway);
		}

		static inline oCVec3 const c_vFarAway = oCVec3(-9.f, 0.f, 8.f);
		bool m_bCallersAway = false;
	};
} // namespace

// The second wave: three Grunts, a calling Grunt and a Brute. The Brute
// spawns 9.8 m from the heroes, beyond the 6 m it notices them within; the
// calling Grunt notices them from its point 5.8 m away and, entering Alert,
// calls the Brute to its place. Called from 22 m away, the Brute stays in
// Base.
TEST_F(K7ArenaWaves, TheSecondWavesCallingGruntBringsTheBruteOnItsCall)
{
	struct oSRow
	{
		bool m_bCaller;
		char const* m_sWhy;
	} const rows[] = {
		{true, "the calling Grunt calls: the Brute turns to Alert at its place"},
		{false, "the calling Grunt put 22 m off as it comes: its call misses the Brute, which stays in Base"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_sWhy);
		if (m_oScene.IsStarted())
			m_oScene.GameStop();
		m_oScene.GrabStreamer().RemoveAllMasterLevels();
		oCResourceRef const arena(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Arena/Arena.level.ot"));
		ASSERT_TRUE(m_oScene.GrabStreamer().AddMasterLevel(arena, m_pArena, true));
		m_oScene.GameStart();
		Frame();
		ClearFirstWave();
		oCK7EntityCpntEnemyWave* second = Wave("Wave2");
		ASSERT_NE(second, nullptr);
		m_bCallersAway = !row.m_bCaller;
		second->m_oOnEntitySpawned.Add(this, &K7ArenaWaves::OnSpawned);
		oIEntityCpnt::SafeActivate(second);

		oCK7EntityCpntCrazyEnemyController* brute = nullptr;
		oCK7EntityCpntAlertEnemyController* caller = nullptr;
		oCVec3 calledFrom;
		bool callerAlert = false, bruteLeftBase = false;
		oSK7EnemyState::EType bruteFirst = oSK7EnemyState::Base;
		oCVec3 bruteAlertPos;
		for (int i = 0; i < 3 * 60 && !bruteLeftBase; ++i)
		{
			Frame();
			for (oCEntity* enemy : second->GetAlive())
			{
				auto* brain = Named<oCK7EntityCpntCrazyEnemyController>(*enemy, "Brain");
				if (!brain)
					continue;
				if (Named(*enemy, "Hold"))
					brute = brain;
				else if (auto* alert = dynamic_cast<oCK7EntityCpntAlertEnemyController*>(brain))
					caller = alert;
			}
			if (caller && !callerAlert && caller->IsStateAlert())
			{
				callerAlert = true;
				calledFrom = caller->GrabEntity().GetPosition();
			}
			if (brute && !brute->IsStateBase())
			{
				bruteLeftBase = true;
				bruteFirst = brute->GetState();
				bruteAlertPos = brute->GetAlertPos();
			}
		}
		second->m_oOnEntitySpawned.Remove(this, &K7ArenaWaves::OnSpawned);
		ASSERT_NE(brute, nullptr) << "the wave's Brute came";
		for (oSK7HeroSlot* hero : {&m_oScene.GrabBrannic(), &m_oScene.GrabGorvald()})
		{
			ASSERT_NE(hero->m_pEntity, nullptr);
			EXPECT_GT(oDistanceXZ(hero->m_pEntity->GetPosition(), brute->GrabEntity().GetPosition()), 6.f) << "the Brute cannot notice him";
		}
		ASSERT_NE(caller, nullptr) << "the calling Grunt came with the wave";
		ASSERT_TRUE(callerAlert) << "it noticed the heroes";
		if (!row.m_bCaller)
		{
			EXPECT_GT(oDistanceXZ(calledFrom, brute->GrabEntity().GetPosition()), 8.f) << "beyond its call";
			EXPECT_FALSE(bruteLeftBase) << "state " << int(brute->GetState());
			continue;
		}
		EXPECT_LT(oDistanceXZ(calledFrom, brute->GrabEntity().GetPosition()), 8.f) << "within its call";
		ASSERT_TRUE(bruteLeftBase);
		EXPECT_EQ(bruteFirst, oSK7EnemyState::Alert) << "called, not seeing the heroes";
		EXPECT_NEAR(bruteAlertPos.m_fX, calledFrom.m_fX, 0.2f) << "towards the caller";
		EXPECT_NEAR(bruteAlertPos.m_fZ, calledFrom.m_fZ, 0.2f);
	}
}

// The ring's wave watch over the waves' entity: every Grunt the first wave
// spawns (its one burst of three, as the heroes come in) comes in once and
// is counted; one carried out
// of the ring leaves once; one that goes inside is no exit and leaves the
// count.
TEST_F(K7ArenaWaves, TheRingsWaveWatchCountsTheWavesEnemies)
{
	oCEntity* watch = EntityOf("ArenaWaveWatch");
	ASSERT_NE(watch, nullptr);
	auto* detector = Named<oCK7EntityCpntEntityDetector>(*watch, "Watch");
	ASSERT_NE(detector, nullptr);
	oCK7EntityCpntEnemyWave* first = Wave("Wave");
	ASSERT_NE(first, nullptr);
	oSArenaPulses in, out;
	Named(*watch, "WaveEnemyIn")->m_oActivatedSignal.Add(&in, &oSArenaPulses::On);
	Named(*watch, "WaveEnemyOut")->m_oActivatedSignal.Add(&out, &oSArenaPulses::On);
	oSArenaValues count;
	detector->m_oInsideCountSignal.Add(&count, &oSArenaValues::On);
	unsigned const before = first->GetAlive().GetLength();
	EXPECT_EQ(detector->GetSpawnerSlotCount(), 1u) << "the waves' entity";
	// Switched on as the entrance's detector switches it (a no-op when the
	// level's heroes have started it already): one burst of 3.
	oIEntityCpnt::SafeActivate(first);
	for (int i = 0; i < 5 * 60; ++i)
		Frame();
	ASSERT_EQ(first->GetAlive().GetLength(), 3u);
	EXPECT_EQ(detector->GetWatched().GetLength(), 4u) << "the waves' entity and its three Grunts";
	EXPECT_EQ(in.m_uCount, 3u - before) << "one enter per Grunt spawned after the first frame";
	EXPECT_EQ(out.m_uCount, 0u);
	ASSERT_FALSE(count.m_a.empty());
	EXPECT_EQ(count.m_a.back(), 4);

	// One carried out of the ring.
	oCEntity* grunt = first->GetAlive()[0];
	grunt->SetPosition(oCVec3(0.f, 0.f, 40.f));
	count.m_a.clear();
	Frame();
	EXPECT_EQ(out.m_uCount, 1u) << "one exit";
	ASSERT_FALSE(count.m_a.empty());
	EXPECT_EQ(count.m_a.back(), 3);

	// One gone inside: no exit, out of the count and the slots.
	oCEntity* other = first->GetAlive()[1];
	other->Despawn(false);
	Frame();
	Frame();
	EXPECT_EQ(out.m_uCount, 1u) << "a despawn is no exit";
	EXPECT_EQ(detector->GetWatched().GetLength(), 3u);
	for (oCEntity* e : detector->GetWatched())
		EXPECT_NE(e, other);
}
