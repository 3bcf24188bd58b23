// The heroes' grab and throw on the cooked arena, with the heroes and Grunts
// of the game's own templates: the grab lesson at the entrance unlocks both
// heroes' grabs, and a step on the grab's tutorial shows in the HUD;
// Brannic grabs the Grunt in front of him, holds it, and throws it into two
// others, which are knocked over and land, and it bounces off the walls; a
// grab with no Grunt in reach holds nothing and pays nothing.

#include <gtest/gtest.h>

#include "World/K7ArenaLevelFixture.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/World/oK7EntityCpntTutorialTrigger.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/Heroes/oK7HeroController.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace
{
	typedef oCK7EntityCpntHeroController oCHero;

	constexpr unsigned c_uBrannicGrab = 7, c_uGorvaldGrab = 11;
	// The entrance, where the heroes come in and the lesson stands, and the
	// grab's tutorial a step north of it.
	oCVec3 const c_v3Lesson(-3.f, 0.f, -5.f);
	oCVec3 const c_v3GrabTuto(-3.f, 0.f, 1.5f);

	class K7ArenaGrab : public K7ArenaLevelFixture
	{
	protected:
		// The first wave's three Grunts, three frames after its start.
		std::vector<oCEntity*> FirstWave()
		{
			oCEntity* waves = EntityOf("GruntSpawner");
			auto* wave = waves ? static_cast<oCK7EntityCpntEnemyWave*>(Named(*waves, "Wave")) : nullptr;
			oIEntityCpnt::SafeActivate(wave);
			Frames(3);
			return wave ? std::vector<oCEntity*>(wave->GetAlive().begin(), wave->GetAlive().end()) : std::vector<oCEntity*>();
		}
		static oCK7EntityCpntCrazyEnemyController* Enemy(oCEntity* e) { return e ? Find<oCK7EntityCpntCrazyEnemyController>(*e) : nullptr; }
		static oCQuaternion Facing(oCVec3 const& at) { return oCQuaternion::FromAtAndUp(at, oCVec3(0.f, 1.f, 0.f)); }
		// Brannic, the level's own, where the lesson unlocked his grab.
		oCHero* Learnt()
		{
			oCHero* hero = m_oScene.GrabBrannic().m_pController;
			if (!hero)
				return nullptr;
			hero->GetEntity()->Teleport(c_v3Lesson, Facing(oCVec3(0.f, 0.f, 1.f)));
			Frames(3);
			return hero;
		}
		// Waits up to n frames for the condition; true when it held.
		template <class F>
		bool Until(int n, F const& holds)
		{
			for (int k = 0; k < n; ++k)
			{
				if (holds())
					return true;
				Frame();
			}
			return holds();
		}
	};
} // namespace

// Both heroes' carry-enemy upgrades are locked until a hero stands in the
// lesson's box over the entrance; then both unlock at once, and the lesson
// is spent: a hero coming in at the entrance learns it at once. Walking on
// north he meets the grab's tutorial, which the HUD shows with the combo
// mode's and the grab's inputs.
TEST_F(K7ArenaGrab, AHeroComingInAtTheEntranceUnlocksBothGrabsAndSeesTheirTutorial)
{
	oCEntity* lesson = EntityOf("ArenaGrabLesson");
	ASSERT_NE(lesson, nullptr);
	oIEntityCpnt* detector = Named(*lesson, "Lesson");
	ASSERT_NE(detector, nullptr);
	oCHero* hero = m_oScene.GrabBrannic().m_pController;
	ASSERT_NE(hero, nullptr);
	EXPECT_LT((hero->GetEntity()->GetPosition() - c_v3Lesson).GetNorm(), 2.f) << "the hero comes in at the entrance";
	Frames(3);
	EXPECT_TRUE(m_oScene.GetFightingUpgradeUnlocked(c_uBrannicGrab)) << "the heroes start at the entrance, in the lesson";
	EXPECT_TRUE(m_oScene.GetFightingUpgradeUnlocked(c_uGorvaldGrab));
	EXPECT_FALSE(detector->IsActivated()) << "the lesson is given once";
	EXPECT_TRUE(m_oScene.HaveAnySpecialComboUnlocked(false));
	EXPECT_TRUE(m_oScene.HaveAnySpecialComboUnlocked(true));

	oCEntity* tuto = EntityOf("TutoGrab");
	ASSERT_NE(tuto, nullptr);
	auto* trigger = Find<oCK7EntityCpntTutorialTrigger>(*tuto);
	ASSERT_NE(trigger, nullptr);
	EXPECT_FALSE(trigger->IsPanelVisible()) << "the grab's tutorial is north of the entrance";
	EXPECT_TRUE(trigger->CanShow()) << "no hero has passed it yet";
	// Both heroes walk on (the attack's tutorial shows while either stands
	// at the entrance).
	for (oCHero* h : {hero, m_oScene.GrabGorvald().m_pController})
		if (h)
			h->GetEntity()->Teleport(c_v3GrabTuto, oCQuaternion::Identity);
	Frames(2);
	EXPECT_TRUE(trigger->IsPanelVisible());
	oCK7BasicHud& hud = m_oScene.GrabHud();
	EXPECT_STREQ(hud.m_asTuto[0].GetPtr(), "Grab and throw");
	EXPECT_STREQ(hud.m_asTuto[2].GetPtr(), "Hero Combo Mode");
	EXPECT_STREQ(hud.m_asTuto[3].GetPtr(), "Hero Combo Grab Enemy");
}

// Brannic grabs the Grunt before him, holds it on his arm (blows and
// deaths pass it by), and at the release throws it ahead of him: it turns
// toward the nearer of the two Grunts ahead (neither on his line), strikes
// it, turns toward the other and strikes it (they flinch and settle on the
// floor), flies on bouncing about the ring, and ends stunned at its fourth
// bounce; Brannic is back on his feet.
TEST_F(K7ArenaGrab, BrannicThrowsAGruntIntoTwoOthers)
{
	std::vector<oCEntity*> grunts = FirstWave();
	ASSERT_EQ(grunts.size(), 3u);
	oCHero* hero = Learnt();
	ASSERT_NE(hero, nullptr);
	ASSERT_TRUE(m_oScene.GetFightingUpgradeUnlocked(c_uBrannicGrab));
	oCEntity& brannic = *hero->GetEntity();
	// Eastwards across the ring's west half, at the corner's wall.
	oCVec3 const at(-6.f, 0.f, 1.f), ahead(1.f, 0.f, 0.f);
	brannic.Teleport(at, Facing(ahead));
	oCEntity* held = grunts[0];
	oCK7EntityCpntCrazyEnemyController* enemy = Enemy(held);
	ASSERT_NE(enemy, nullptr);
	held->Teleport(at + ahead * 1.2f, Facing(ahead * -1.f));
	// The two others ahead but off his line, one to each side, out of reach
	// while he holds it (they walk to him meanwhile: they are put back
	// before the throw). Thrown straight on it would pass both by.
	oCVec3 const left(0.f, 0.f, 1.f);
	auto others = [&] {
		grunts[1]->Teleport(at + ahead * 6.5f - left * 1.f, Facing(ahead * -1.f));
		grunts[2]->Teleport(at + ahead * 3.5f + left * 1.2f, Facing(ahead * -1.f));
	};
	others();
	Frame();

	float const gauge = hero->GetComboGauge();
	hero->_ToggleSpecialCombosMode();
	ASSERT_TRUE(hero->m_bSpecialCombosMode) << "the gauge holds the mode's cost: " << gauge;
	ASSERT_TRUE(hero->_SpecialComboLaunchGrabEnemy());
	EXPECT_TRUE(hero->IsPlayerState(&oCHero::_PlayerStateSpecialComboBrannicGrabEnemy));
	ASSERT_TRUE(Until(40, [&] { return enemy->IsStateCarried(); })) << "the reach's event grabs the nearest Grunt";
	EXPECT_EQ(hero->GetCarriedEnemy(), enemy);
	EXPECT_LT(hero->GetComboGauge(), gauge - 14.f) << "the mode's cost of 5 and the grab's of 10 paid";
	for (int k = 0; k < 30; ++k)
		Frame();
	EXPECT_TRUE(enemy->IsStateCarried()) << "held while the grab key is";
	EXPECT_GT(held->GetPosition().m_fY, 0.5f) << "on his arm, off the floor";
	enemy->SetStateAsDead(oSEntityCpntEnemyDeathType::Normal);
	EXPECT_TRUE(enemy->IsStateCarried()) << "a held Grunt does not die";

	others();
	hero->_SpecialComboReleaseEnemy(hero->GrabKeyAction(oCHero::ComboGrabEnemy));
	ASSERT_TRUE(Until(30, [&] { return enemy->IsStateThrowed(); })) << "the turn's end, then the throw's swing";
	EXPECT_TRUE(hero->IsPlayerState(&oCHero::_PlayerStateSpecialComboBrannicGrabEnemyEnd));
	EXPECT_EQ(hero->GetCarriedEnemy(), nullptr) << "let go as it flies";

	std::set<oCEntity*> knocked;
	std::vector<oCVec3> bounces;  // where each bounce turned it
	std::vector<oCVec3> headings; // each heading of its flight before the first bounce
	int moving = -1;              // the first frame Brannic moves again
	for (int k = 0; k < 900 && enemy->IsStateThrowed(); ++k)
	{
		if (moving < 0 && hero->IsPlayerState(&oCHero::_PlayerStateMove))
			moving = k;
		Frame();
		for (oCEntity* other : {grunts[1], grunts[2]})
			if (Enemy(other) && Enemy(other)->IsStateHitted())
				knocked.insert(other);
		if (enemy->GetBounceCount() > bounces.size())
			bounces.push_back(held->GetPosition());
		oCVec3 const heading = enemy->GetThrowDirection();
		if (bounces.empty() && (headings.empty() || heading.Dot(headings.back()) < 0.999f))
			headings.push_back(heading);
		EXPECT_LT(std::max(std::fabs(held->GetPosition().m_fX), std::fabs(held->GetPosition().m_fZ)), 14.6f) << "inside the ring, frame " << k;
	}
	EXPECT_EQ(knocked.size(), 2u) << "both Grunts ahead struck by the thrown one";
	EXPECT_FALSE(enemy->IsStateThrowed()) << "the throw is over within 15 s";
	EXPECT_EQ(bounces.size(), 4u) << "the fourth bounce ends it (at most 3)";
	// It leaves toward the nearer Grunt, on his left, not along his facing,
	// and after striking it turns toward the other, on his right (then on
	// toward the patrol's Grunts in the ring's south-east).
	ASSERT_GE(headings.size(), 2u);
	EXPECT_GT(headings[0].m_fZ, 0.1f) << "toward the Grunt on his left";
	EXPECT_GT(headings[0].m_fX, 0.9f) << "still ahead of him";
	EXPECT_LT(headings[1].m_fZ, -0.1f) << "then toward the one on his right";
	EXPECT_GT(headings[1].m_fX, 0.8f);
	Frames(60);
	EXPECT_TRUE(enemy->IsStateStunned() || enemy->IsStateDead()) << "it ends stunned (or dead where it cannot stand)";
	for (oCEntity* other : {grunts[1], grunts[2]})
	{
		EXPECT_FALSE(Enemy(other)->IsStateHitted()) << "up again";
		EXPECT_NEAR(other->GetPosition().m_fY, 0.f, 0.05f) << "on the floor";
	}
	EXPECT_GE(moving, 0) << "the throw's clip over, Brannic moves again";
	EXPECT_LT(moving, 60);
}

// A Grunt thrown north from the ring's south-west (clear of the patrol in
// the south-east) turns toward the nearest other Grunt within 10 m in the
// 90 degree wedge about its flight as it leaves, strikes it, and turns
// again toward the next one ahead (leaving out the one it struck); one
// beside it, behind it or farther flies by. A Grunt not in a row waits
// behind it, out of every wedge; the ditch, which a throw turns to before
// any enemy, is out of its aim (its node off).
namespace
{
	struct oSAimRow
	{
		char const* m_szReason;
		oCVec3 m_av3Others[2]; // from the thrown one; (0, 0, 0): it waits away
		oCVec3 m_v3Turned;     // the direction it leaves along
		bool m_abStruck[2];
	};
	float const c_fAimC30 = std::cos(0.5236f), c_fAimS30 = std::sin(0.5236f), c_fAimC40 = std::cos(0.6981f), c_fAimS40 = std::sin(0.6981f);
	oSAimRow const c_aAimRows[] = {
		{"5 m ahead, 30 degrees off: toward it", {oCVec3(5.f * c_fAimS30, 0.f, 5.f * c_fAimC30), oCVec3(0.f, 0.f, 0.f)}, oCVec3(c_fAimS30, 0.f, c_fAimC30),
			{true, false}},
		{"5 m away, 60 degrees off: straight on by it", {oCVec3(5.f * c_fAimC30, 0.f, 5.f * c_fAimS30), oCVec3(0.f, 0.f, 0.f)}, oCVec3(0.f, 0.f, 1.f),
			{false, false}},
		{"11 m ahead, 10 degrees off: too far, straight on", {oCVec3(1.91f, 0.f, 10.83f), oCVec3(0.f, 0.f, 0.f)}, oCVec3(0.f, 0.f, 1.f), {false, false}},
		{"4 m behind: straight on", {oCVec3(0.f, 0.f, -4.f), oCVec3(0.f, 0.f, 0.f)}, oCVec3(0.f, 0.f, 1.f), {false, false}},
		{"two ahead: the nearer first, then on to the other", {oCVec3(4.f * c_fAimS40, 0.f, 4.f * c_fAimC40), oCVec3(4.5f, 0.f, 8.f)},
			oCVec3(c_fAimS40, 0.f, c_fAimC40), {true, true}},
	};
	class K7ArenaGrabAim : public K7ArenaGrab, public ::testing::WithParamInterface<oSAimRow>
	{
	};
} // namespace

TEST_P(K7ArenaGrabAim, AThrownGruntTurnsTowardTheNearestGruntAheadOfIt)
{
	oSAimRow const& row = GetParam();
	SCOPED_TRACE(row.m_szReason);
	oCVec3 const from(-5.f, 0.f, -8.f), away(-10.f, 0.f, -12.f);
	std::vector<oCEntity*> const grunts = FirstWave();
	ASSERT_EQ(grunts.size(), 3u);
	oCK7EntityCpntCrazyEnemyController* thrown = Enemy(grunts[0]);
	ASSERT_NE(thrown, nullptr);
	oCEntity* ditch = EntityOf("ArenaDitch");
	ASSERT_NE(ditch, nullptr);
	oIEntityCpnt::SafeDeactivate(Named(*ditch, "Node"));
	grunts[0]->Teleport(from, Facing(oCVec3(0.f, 0.f, 1.f)));
	for (unsigned k = 0; k < 2; ++k)
	{
		bool const waits = row.m_av3Others[k].GetSquareNorm() == 0.f;
		grunts[k + 1]->Teleport(waits ? away + oCVec3(2.f * float(k), 0.f, 0.f) : from + row.m_av3Others[k], Facing(oCVec3(0.f, 0.f, -1.f)));
	}
	Frame();
	// Thrown by Brannic: only a hero's throw turns after each enemy it strikes.
	thrown->SetStateAsThrowed(oCVec3(0.f, 0.f, 1.f), false, m_oScene.GrabBrannic().m_pController);
	ASSERT_TRUE(thrown->IsStateThrowed());
	oCVec3 const leaves = thrown->GetThrowDirection();
	EXPECT_NEAR(leaves.m_fX, row.m_v3Turned.m_fX, 0.02f);
	EXPECT_NEAR(leaves.m_fZ, row.m_v3Turned.m_fZ, 0.02f);
	bool struck[2] = {false, false};
	bool turnedOn = false; // toward the second once it struck the first
	// A second of its flight, short of the ring's north wall.
	for (int k = 0; k < 60 && thrown->IsStateThrowed(); ++k)
	{
		Frame();
		for (unsigned j = 0; j < 2; ++j)
			struck[j] = struck[j] || Enemy(grunts[j + 1])->IsStateHitted();
		if (struck[0] && !struck[1])
		{
			oCVec3 to = grunts[2]->GetPosition() - grunts[0]->GetPosition();
			to.m_fY = 0.f;
			turnedOn = turnedOn || thrown->GetThrowDirection().Dot(to * (1.f / std::sqrt(to.GetSquareNorm()))) > 0.99f;
		}
	}
	for (unsigned j = 0; j < 2; ++j)
		EXPECT_EQ(struck[j], row.m_abStruck[j]) << "Grunt " << j + 1;
	if (row.m_abStruck[1])
	{
		EXPECT_TRUE(turnedOn) << "on toward the second once it struck the first";
	}
}

INSTANTIATE_TEST_SUITE_P(Rows, K7ArenaGrabAim, ::testing::ValuesIn(c_aAimRows));

// A grab with every Grunt out of reach: the reach's event finds nobody, so
// the hero is back to moving at once, holding nothing, the grab's cost kept.
TEST_F(K7ArenaGrab, AGrabWithNoGruntInReachDoesNothing)
{
	std::vector<oCEntity*> grunts = FirstWave();
	ASSERT_EQ(grunts.size(), 3u);
	oCHero* hero = Learnt();
	ASSERT_NE(hero, nullptr);
	oCVec3 const at(0.f, 0.f, -4.f);
	hero->GetEntity()->Teleport(at, Facing(oCVec3(0.f, 0.f, 1.f)));
	for (unsigned k = 0; k < 3; ++k)
		grunts[k]->Teleport(at + oCVec3(-4.f + 4.f * float(k), 0.f, 9.f), oCQuaternion::Identity);
	Frame();
	hero->_ToggleSpecialCombosMode();
	ASSERT_TRUE(hero->_SpecialComboLaunchGrabEnemy());
	float const gauge = hero->GetComboGauge();
	ASSERT_TRUE(Until(40, [&] { return !hero->IsPlayerState(&oCHero::_PlayerStateSpecialComboBrannicGrabEnemy); }));
	EXPECT_TRUE(hero->IsPlayerState(&oCHero::_PlayerStateMove));
	EXPECT_EQ(hero->GetCarriedEnemy(), nullptr);
	EXPECT_GT(hero->GetComboGauge(), gauge - 1.f) << "only the mode's drain, not the grab's cost of 10";
	for (oCEntity* grunt : grunts)
		EXPECT_FALSE(Enemy(grunt)->IsStateCarried());
}
