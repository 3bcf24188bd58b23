// The quarry's camp as the cooked level holds it: its wave brings one Grunt
// from each of its three points, each Grunt's fall counts one raider beaten
// while the camp runs, and the last one's shows the scoring.

#include "K7OnLevel.h"

#include "Game/Objects/oPosRotGo.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/World/oK7CampAreaGo.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
	oCResourceRef const c_rrCampQuarry(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));

	class K7QuarryCamp : public K7TOnLevel<K7GameSceneFixture>
	{
	protected:
		K7QuarryCamp() : K7TOnLevel(c_rrCampQuarry) {}
		oCGameObject* Named(char const* name) const { return m_pLevel->GrabLevel().FindGameObjectByName(oCTStr<char>(name)); }
		oCK7EntityCpntEnemyWave* CampWave() const
		{
			auto* entry = dynamic_cast<oCEntitySpawnerGo*>(Named("CampEntry"));
			oCEntity* entity = entry ? entry->GetEntity() : nullptr;
			return entity ? static_cast<oCK7EntityCpntEnemyWave*>(entity->FindFirstEntityCpnt(oCHashId("Wave"), false)) : nullptr;
		}
		void Frames(int n)
		{
			for (int i = 0; i < n; ++i)
				Frame();
		}
	};
} // namespace

// The camp running (as its entry leaves it), its wave switched on: three
// Grunts, one at each point; the kills count one by one, the wave's end
// after the last shows the scoring once, the last kill counted by then.
TEST_F(K7QuarryCamp, TheCampsWaveCountsEachKillOneByOne)
{
	auto* camp = dynamic_cast<oCK7CampAreaGo*>(Named("QuarryCamp"));
	ASSERT_NE(camp, nullptr);
	oCK7EntityCpntEnemyWave* wave = CampWave();
	ASSERT_NE(wave, nullptr);
	EXPECT_FALSE(wave->IsActivated()) << "off until the entry's clock";
	oCK7CampScoringCategory const* kills = camp->FindCategory(oSK7CampScoringCategoryType::RaiderKill);
	ASSERT_NE(kills, nullptr);
	camp->m_bInCamp = true;
	m_oScene.SetCurrentCampArea(camp);
	oIEntityCpnt::SafeActivate(wave);
	Frames(2);
	ASSERT_EQ(wave->GetAlive().GetLength(), 3u) << "one burst of three";
	for (unsigned k = 0; k < 3; ++k)
	{
		auto* point = dynamic_cast<oCDummyGo*>(Named(("CampPoint" + std::to_string(k + 1)).c_str()));
		ASSERT_NE(point, nullptr);
		oCVec3 const at = wave->GetAlive()[k]->GetPosition();
		oCVec3 const p = point->GetPos();
		EXPECT_LT(std::hypot(at.m_fX - p.m_fX, at.m_fZ - p.m_fZ), 0.5f) << "Grunt " << k << " at its point";
	}
	EXPECT_EQ(kills->GetTotalCount(), 0u);
	std::vector<oCEntity*> const grunts(wave->GetAlive().begin(), wave->GetAlive().end());
	// The kills the scoring finds when it shows (the best score is taken then).
	struct oSAtScoring
	{
		oCK7CampScoringCategory const* m_pKills = nullptr;
		int m_iKills = -1;
		void On(oIEntityCpnt&) { m_iKills = int(m_pKills->GetTotalCount()); }
	} atScoring;
	atScoring.m_pKills = kills;
	oIEntityCpnt* scoring = wave->GrabEntity().FindFirstEntityCpnt(oCHashId("Scoring"), false);
	ASSERT_NE(scoring, nullptr);
	scoring->m_oActivatedSignal.Add(&atScoring, &oSAtScoring::On);
	struct oSRow
	{
		unsigned m_uCount;
		unsigned m_uScorings;
		char const* m_sWhy;
	} const rows[] = {
		{1u, 0u, "the first falls: one raider beaten"},
		{2u, 0u, "the second: two, the wave still on"},
		{3u, 1u, "the last: three, and the wave's end shows the scoring"},
	};
	for (unsigned k = 0; k < 3; ++k)
	{
		SCOPED_TRACE(rows[k].m_sWhy);
		auto* hp = static_cast<oCEntityCpntHitPoint*>(
			grunts[k]->FindFirstEntityCpnt(*oCTRegisterClass<oCEntityCpntHitPoint>::MetaClass(), oCHashId(), false));
		ASSERT_NE(hp, nullptr);
		hp->LoseHitPoints(1000.f);
		Frames(10);
		EXPECT_EQ(kills->GetTotalCount(), rows[k].m_uCount);
		EXPECT_EQ(camp->m_oCalls.Count("ShowCampScoring"), rows[k].m_uScorings);
	}
	EXPECT_EQ(atScoring.m_iKills, 3) << "the last fall counted before the scoring shows";
	Frames(60);
	EXPECT_EQ(kills->GetTotalCount(), 3u) << "a body going is no second kill";
	EXPECT_EQ(camp->m_oCalls.Count("ShowCampScoring"), 1u);
}
