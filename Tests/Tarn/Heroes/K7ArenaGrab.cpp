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
// deaths pass it by), and at the release throws it along his facing: it
// goes through the two Grunts ahead, striking each (they flinch and settle
// on the floor), bounces off the corner's wall and back across the ring, and
// ends stunned at its fourth bounce; Brannic is back on his feet.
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
	// The two others in a line ahead, out of reach while he holds it (they
	// walk to him meanwhile: they are put back before the throw).
	auto others = [&] {
		grunts[1]->Teleport(at + ahead * 6.f, Facing(ahead * -1.f));
		grunts[2]->Teleport(at + ahead * 3.5f, Facing(ahead * -1.f));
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
	std::vector<float> bounces; // where each bounce turned it (x)
	int moving = -1;            // the first frame Brannic moves again
	for (int k = 0; k < 900 && enemy->IsStateThrowed(); ++k)
	{
		if (moving < 0 && hero->IsPlayerState(&oCHero::_PlayerStateMove))
			moving = k;
		Frame();
		for (oCEntity* other : {grunts[1], grunts[2]})
			if (Enemy(other) && Enemy(other)->IsStateHitted())
				knocked.insert(other);
		if (enemy->GetBounceCount() > bounces.size())
			bounces.push_back(held->GetPosition().m_fX);
		if (bounces.empty())
		{
			EXPECT_LT(held->GetPosition().m_fX, 5.8f) << "never into the corner's wall, frame " << k;
		}
	}
	EXPECT_EQ(knocked.size(), 2u) << "both Grunts ahead struck by the thrown one";
	EXPECT_FALSE(enemy->IsStateThrowed()) << "the throw is over within 15 s";
	ASSERT_EQ(bounces.size(), 4u) << "the fourth bounce ends it (at most 3)";
	EXPECT_GT(bounces[0], 4.f) << "on through the two, off the corner's wall";
	EXPECT_LT(bounces[0], 5.8f);
	EXPECT_LT(bounces[1], -12.f) << "back across the ring, off its west wall";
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
