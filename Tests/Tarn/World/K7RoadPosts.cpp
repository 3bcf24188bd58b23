// The training posts of the cooked first play level: Brannic, on the keys,
// strikes his three-blow chain on a post from either side; each blow lands
// on the post's game hittable (its element signals called once a blow, the
// combo handed back to him), and the post, which holds no hit points and no
// physics, neither dies nor moves. The partner leaves a post alone while
// the courtyard is calm and strikes it once the scene is in combat (which a
// player's landed blow makes it): it attacks what its detectors find.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "Heroes/K7DogFixture.h"
#include "Input/oInputModule.h"
#include "K7HazardTaps.h"
#include "K7OnLevel.h"
#include "Tarn/App/oK7SettingsProfile.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntHittable.h"
#include "Tarn/Heroes/Dog/oK7PipkinController.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Heroes/oK7HeroController.h"

namespace
{
	typedef oCK7EntityCpntHeroController oCHero;
	oCResourceRef const c_rrRoad(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot"));

	// The hits an entity received, by the attacking entity.
	struct oSPostHits
	{
		void On(oCEntityHitData const& hit) { m_apBy.push_back(hit.m_pAttacker ? hit.m_pAttacker->GetEntity() : nullptr); }
		unsigned By(oCEntity const* entity) const { return unsigned(std::count(m_apBy.begin(), m_apBy.end(), entity)); }
		std::vector<oCEntity const*> m_apBy;
	};

	class K7RoadPosts : public K7TOnLevel<K7GameSceneFixture>
	{
	protected:
		K7RoadPosts() : K7TOnLevel(c_rrRoad) {}
		oCEntity* Post(char const* name) const
		{
			auto* spawner = dynamic_cast<oCEntitySpawnerGo*>(m_pLevel->GrabLevel().FindGameObjectByName(oCTStr<char>(name)));
			return spawner ? spawner->GetEntity() : nullptr;
		}
		// One frame with the key held (or none), as the play state reads the keys.
		void Step(bool attack)
		{
			oSInputKey::EType const key = oSInputKey::EType(oSK7KeyboardControl::GetDefaultKeyKeyboard(oSK7KeyboardControl::HeroAttack));
			FramePressing(attack ? key : oSInputKey::None);
		}
	};
} // namespace

TEST_F(K7RoadPosts, BrannicsChainLandsThreeBlowsOnAPostThatNeitherDiesNorMoves)
{
	struct Row
	{
		char const* m_szWhy;
		char const* m_szPost;
		oCVec3 m_v3From; // where Brannic stands from the post, facing it
	};
	Row const rows[] = {
		{"the first post, from the east", "TrainingPost1", oCVec3(1.2f, 0.f, 0.f)},
		{"the first post, from the south-east", "TrainingPost1", oCVec3(0.85f, 0.f, -0.85f)},
		{"the second post, from the north-east", "TrainingPost2", oCVec3(0.9f, 0.f, 0.7f)},
	};
	m_oInput.SetKeyActionSingleActiveFlag(4, true); // play's group, as the play state sets it
	oCHero* brannic = m_oScene.GrabBrannic().m_pController;
	ASSERT_NE(brannic, nullptr);
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCEntity* post = Post(row.m_szPost);
		ASSERT_NE(post, nullptr);
		auto* hittable = Find<oCK7EntityCpntHittable>(*post);
		ASSERT_NE(hittable, nullptr);
		EXPECT_TRUE(hittable->IsActivated());
		EXPECT_EQ(Find<oCEntityCpntHitPoint>(*post), nullptr) << "no hit points: the post never dies";
		auto* node = Find<oCEntityCpntGpn>(*post);
		ASSERT_NE(node, nullptr) << "the heroes' focus finds the post by its node";
		oCVec3 const at = post->GetPosition();
		oCQuaternion const orientation = post->GetOrientation();
		brannic->GetEntity()->Teleport(at + row.m_v3From, oCQuaternion::FromAtAndUp(-row.m_v3From, oCVec3(0.f, 1.f, 0.f)));
		for (int k = 0; k < 60; ++k)
			Step(false);
		ASSERT_TRUE(brannic->IsPlayerState(&oCHero::_PlayerStateMove));
		unsigned const comboBefore = brannic->m_uComboCounter;
		K7HazardTap landed(*hittable, oCK7EntityCpntHittable::c_aiElementSignalIds[4]);
		oSPostHits received;
		post->m_oHitSignal.Add(&received, &oSPostHits::On);
		K7LightChainKeys keys;
		std::vector<int> const& chain = keys.m_aiChain;
		for (unsigned frame = 0; frame < 300 && chain.size() < 3; ++frame)
			Step(keys.Press(*brannic, frame));
		for (int k = 0; k < 90; ++k)
			Step(false);
		post->m_oHitSignal.Remove(&received, &oSPostHits::On);
		EXPECT_EQ(chain, (std::vector<int>{0, 1, 2})) << "three blows chained";
		EXPECT_EQ(received.By(brannic->GetEntity()), 3u) << "each of his blows reached the post once";
		// Gorvald, following, may strike it too: every hit received counts.
		EXPECT_EQ(landed.m_aValues.size(), received.m_apBy.size()) << "every hit the post received landed on its hittable";
		EXPECT_EQ(brannic->m_uComboCounter, comboBefore + 3) << "each landed blow counts in his combo";
		EXPECT_TRUE(m_oScene.PlayerIsInCombat()) << "his landed blows make the courtyard a combat";
		EXPECT_GT(hittable->GetLastHitTime(), 0.f);
		EXPECT_EQ(Post(row.m_szPost), post) << "still standing";
		EXPECT_TRUE(hittable->IsActivated());
		EXPECT_EQ(post->GetPosition(), at) << "never moved by the blows";
		EXPECT_EQ(post->GetOrientation(), orientation);
		EXPECT_TRUE(brannic->IsPlayerState(&oCHero::_PlayerStateMove));
	}
}

TEST_F(K7RoadPosts, ThePartnerAttacksAtAPostOnlyOnceTheSceneIsInCombat)
{
	oCHero* gorvald = m_oScene.GrabGorvald().m_pController;
	oCHero* brannic = m_oScene.GrabBrannic().m_pController;
	ASSERT_NE(gorvald, nullptr);
	ASSERT_NE(brannic, nullptr);
	ASSERT_FALSE(gorvald->IsPlayerDriven()) << "Gorvald follows as the partner";
	oCEntity* post = Post("TrainingPost1");
	ASSERT_NE(post, nullptr);
	oCVec3 const at = post->GetPosition();
	auto const attacking = [gorvald] {
		return gorvald->GetPartnerState() == &oCHero::_AIStateLightAttack || gorvald->GetPartnerState() == &oCHero::_AIStateLightAttackAutoSnap;
	};
	// Brannic beside the post, Gorvald facing it within a blow's reach.
	brannic->GetEntity()->Teleport(at + oCVec3(1.5f, 0.f, -1.5f), oCQuaternion::Identity);
	gorvald->GetEntity()->Teleport(at + oCVec3(1.2f, 0.f, 0.f), oCQuaternion::FromAtAndUp(oCVec3(-1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f)));
	oSPostHits received;
	post->m_oHitSignal.Add(&received, &oSPostHits::On);
	unsigned calmAttacks = 0;
	for (int k = 0; k < 180; ++k)
	{
		Step(false);
		calmAttacks += attacking() ? 1u : 0u;
	}
	EXPECT_FALSE(m_oScene.PlayerIsInCombat());
	EXPECT_EQ(calmAttacks, 0u) << "no attack while the courtyard is calm";
	EXPECT_EQ(received.By(gorvald->GetEntity()), 0u);
	// What each landed blow of a player does.
	m_oScene.PlayerMadeCombatAction(brannic->HeroSettings().m_fCombatActionDuration);
	bool attacked = false;
	for (int k = 0; k < 180 && !attacked; ++k)
	{
		Step(false);
		attacked = attacking();
	}
	post->m_oHitSignal.Remove(&received, &oSPostHits::On);
	EXPECT_TRUE(m_oScene.PlayerIsInCombat());
	EXPECT_TRUE(attacked) << "in combat the partner attacks what its detectors find: the post's enemy node";
}

// Gorvald's order to the dog with the heroes beside a post: the post (no
// enemy controller) is nothing the dog can chase, nor is a sleeping enemy,
// so the dog barks and the gauge stays full; an awake test enemy beside the
// post is chased instead and the order paid.
TEST_F(K7RoadPosts, TheDogsOrderBesideAPostChasesOnlyAnEnemy)
{
	typedef oCK7EntityCpntPipkinController oTDog;
	struct Row
	{
		char const* m_szWhy;
		bool m_bEnemy;  // a test enemy 1.5 m north of the post, its node flagged as the post's
		bool m_bAsleep; // the enemy asleep, as a Grunt far from the heroes is
		bool m_bChased;
	};
	Row const rows[] = {
		{"only the post: a bark, the gauge kept", false, false, false},
		{"a test enemy beside the post: chased, the order paid", true, false, true},
		{"an enemy asleep beside the post: a bark, the gauge kept", true, true, false},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCHero* gorvald = m_oScene.GrabGorvald().m_pController;
		oCHero* brannic = m_oScene.GrabBrannic().m_pController;
		oTDog* dog = m_oScene.GetPipkinController();
		ASSERT_NE(gorvald, nullptr);
		ASSERT_NE(brannic, nullptr);
		ASSERT_NE(dog, nullptr);
		oCEntity* post = Post("TrainingPost1");
		ASSERT_NE(post, nullptr);
		oCVec3 const at = post->GetPosition();
		oCQuaternion const west = oCQuaternion::FromAtAndUp(oCVec3(-1.f, 0.f, 0.f), oCVec3(0.f, 1.f, 0.f));
		brannic->GetEntity()->Teleport(at + oCVec3(1.5f, 0.f, -1.5f), west);
		gorvald->GetEntity()->Teleport(at + oCVec3(1.5f, 0.f, 0.f), west);
		dog->GetEntity()->Teleport(at + oCVec3(2.5f, 0.f, 0.f), west);
		oCEntity* enemy = nullptr;
		if (row.m_bEnemy)
		{
			enemy = Spawn(Template(TestEnemyCpnts(&Find<oCEntityCpntGpn>(*post)->Settings()), {}));
			enemy->Teleport(at + oCVec3(0.f, 0.f, 1.5f), oCQuaternion::Identity);
		}
		for (int k = 0; k < 60; ++k)
			Step(false);
		ASSERT_TRUE(dog->IsCurrentState(&oTDog::_AIStateFollow) || dog->IsCurrentState(&oTDog::_AIStateWander))
			<< dog->GetStateName();
		// Asleep at the order: its own update would wake it beside the heroes.
		if (row.m_bAsleep)
			Find<oCK7EntityCpntCrazyEnemyController>(*enemy)->SetStateAsEntitySleep();
		gorvald->SetPipkinGauge(1.f);
		gorvald->_GiveOrderToPipkin();
		if (row.m_bChased)
		{
			EXPECT_EQ(dog->GetTargetEnemy(), Find<oCK7EntityCpntCrazyEnemyController>(*enemy)) << "the enemy, not the post";
			EXPECT_TRUE(dog->IsCurrentState(&oTDog::_AIStateMoveToAttack));
			EXPECT_NEAR(gorvald->GetPipkinGauge(), 2.f / 3.f, 1e-4f) << "one order paid";
		}
		else
		{
			EXPECT_EQ(dog->GetTargetEnemy(), nullptr);
			EXPECT_TRUE(dog->IsCurrentState(&oTDog::_AIStateBark)) << "nothing the dog can chase: a bark";
			EXPECT_EQ(gorvald->GetPipkinGauge(), 1.f) << "the gauge kept";
		}
		// The next row starts from a calm dog.
		if (enemy)
			enemy->DestroyEntity();
		for (int k = 0; k < 120 && !dog->IsCurrentState(&oTDog::_AIStateFollow); ++k)
			Step(false);
	}
}
