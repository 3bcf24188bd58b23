// The Slinger in the cooked quarry: a ranged enemy ("enemies:SlingerSettings")
// that keeps its post on its rock over the yard and, when a hero comes
// within its reach, turns to him and throws: its throw clip raises
// "SLING_LAUNCH" at its launch frame, which lets "Sling" go, one stone
// ("SlingStoneSettings") along the line to the hero. The stone takes the
// Slinger's damage to a hero it meets, flies on through what does not take
// it (an enemy: the damage is for heroes), never hits the Slinger itself
// and stops at a wall.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../World/K7OnLevel.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/Combat/oEntityCpntProjectile.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Tarn/Enemies/oK7AggroAttacker.h"
#include "Tarn/Enemies/oK7EnemyBehavior.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7EnemyProjectile.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"

namespace
{
	oCResourceRef const c_rrQuarry(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));
	// The controller's direction and distance to its target, which the
	// sling launches along and at (per second).
	int const c_iTargetDirectionSignal = 282493647, c_iTargetDistanceSignal = 282493648;

	// Counts a component's activations.
	struct oSSlingShots
	{
		unsigned m_uCount = 0;
		void On(oIEntityCpnt&) { ++m_uCount; }
	};

	class K7Slinger : public K7TOnLevel<K7GameSceneFixture>
	{
	protected:
		K7Slinger() : K7TOnLevel(c_rrQuarry) {}

		template <class T = oIEntityCpnt>
		static T* Named(oCEntity& e, char const* name)
		{
			return static_cast<T*>(e.FindFirstEntityCpnt(oCHashId(name), false));
		}
		oCEntity* LevelEntity(char const* name) const
		{
			auto* spawner = static_cast<oCEntitySpawnerGo*>(m_oScene.FindGameObjectByNameAndType(oCTStr<char>(name), oCEntitySpawnerGo::c_uClassId));
			return spawner ? spawner->GetEntity() : nullptr;
		}
		// The Slinger the quarry placed on its rock.
		oCEntity* RockSlinger() const
		{
			oCEntity* post = LevelEntity("QuarrySlinger");
			auto* spawn = post ? Named<oCK7EntityCpntEnemySpawner>(*post, "Spawn") : nullptr;
			return spawn && spawn->GetSpawned().GetLength() == 1 ? spawn->GetSpawned()[0] : nullptr;
		}
		// An enemy of the enemies level's template, placed as a spawner does.
		oCEntity* SpawnEnemy(char const* name, oCVec3 const& at, oCVec3 const& facing)
		{
			oCStreamedGameLevel* enemies = m_oScene.GrabStreamer().FindLevelFromShortName(oCTStrLiteral<char>("enemies"));
			auto* go = enemies ? dynamic_cast<oCEntitySettingsGo*>(enemies->GrabLevel().FindGameObjectByName(oCTStr<char>(name))) : nullptr;
			if (!go)
				return nullptr;
			oCEntitySceneContext& context = *m_oScene.GetEntityContext();
			oCEntity* entity = context.CreateNewEntity(go->GrabEntitySettings());
			oCEntitySpawnData data;
			data.m_v3Position = at;
			data.m_qOrientation = oCQuaternion::FromAtAndUp(facing, oCVec3(0.f, 1.f, 0.f));
			context.GrabOwnSpawner().AddSpawnableObject(*entity, data);
			return entity;
		}
		// The stone in flight, or null.
		oCEntity* Stone() const
		{
			auto const& spawned = m_oScene.GetEntityContext()->GrabOwnSpawner().GetSpawnedObjects();
			for (oCSpawnable* s = spawned.GetFirst(); s; s = spawned.GetNext(s))
				if (Find<oCK7EntityCpntProjectile>(*static_cast<oCEntity*>(s)))
					return static_cast<oCEntity*>(s);
			return nullptr;
		}
		static float HitPoints(oCEntity& entity)
		{
			auto* hp = Find<oCEntityCpntHitPoint>(entity);
			return hp ? hp->GetHitPoint() : -1.f;
		}
		void Frames(int n)
		{
			for (int i = 0; i < n; ++i)
				Frame();
		}
	};
} // namespace

// The rock's Slinger, as the enemies level makes it: a ranged attacker on
// its post, a sling of its own damage that never hits it, its hand's launch
// heard; then, with Brannic in the yard below within its reach, it turns to
// Aggro and throws, the stone leaving at the throw's launch frame, and a
// stone takes a Grunt's blow off Brannic. It stays on its rock.
TEST_F(K7Slinger, TheRocksSlingerThrowsAtAHeroWithinItsReachAndKeepsItsPost)
{
	oCEntity* slinger = RockSlinger();
	ASSERT_NE(slinger, nullptr) << "the quarry's Slinger came at the start";
	oCVec3 const post = slinger->GetPosition();
	EXPECT_NEAR(post.m_fY, 2.5f, 0.05f) << "on its rock";
	auto* brain = Named<oCK7EntityCpntCrazyEnemyController>(*slinger, "Brain");
	ASSERT_NE(brain, nullptr);
	EXPECT_FALSE(brain->IsInert());
	auto* aggro = Named<oCK7EntityCpntAggroAttacker>(*slinger, "Aggro");
	ASSERT_NE(aggro, nullptr);
	EXPECT_EQ(aggro->GetAttackerType(), oEK7AttackerType::Ranged);
	EXPECT_EQ(brain->GetCurrentBehavior(), Named<oIK7EntityCpntEnemyBehavior>(*slinger, "Hold")) << "Base keeps its post";
	EXPECT_FLOAT_EQ(HitPoints(*slinger), 80.f);
	auto* sling = Named<oCEntityCpntProjectileAttack>(*slinger, "Sling");
	ASSERT_NE(sling, nullptr);
	EXPECT_FALSE(sling->Settings().m_bCanHitLauncher);
	EXPECT_NE(sling->GetProjectileEntitySettings(), nullptr) << "enemies:SlingStoneSettings resolves";
	EXPECT_EQ(Named<oIEntityCpnt>(*slinger, "Swing"), nullptr) << "no melee blow";
	ASSERT_NE(Named<oIEntityCpnt>(*slinger, "Launch"), nullptr);
	EXPECT_TRUE(Named<oIEntityCpnt>(*slinger, "Launch")->IsActivated());

	oCEntity* brannic = LevelEntity("Brannic");
	oCEntity* gorvald = LevelEntity("Gorvald");
	ASSERT_NE(brannic, nullptr);
	ASSERT_NE(gorvald, nullptr);
	float const full = HitPoints(*brannic);
	ASSERT_GT(full, 1.f);
	// In the yard's south-west, 9 m from the rock; Gorvald by him, out of the line.
	brannic->Teleport(oCVec3(6.f, 0.f, 1.5f), oCQuaternion::Identity);
	gorvald->Teleport(oCVec3(4.f, 0.f, 1.5f), oCQuaternion::Identity);
	oSSlingShots shots;
	sling->m_oActivatedSignal.Add(&shots, &oSSlingShots::On);
	float attackAt = -1.f, shotAt = -1.f, now = 0.f;
	std::string states;
	for (int i = 0; i < 900 && (shotAt < 0.f || HitPoints(*brannic) >= full); ++i)
	{
		Frame();
		now += 1.f / 60.f;
		if (states.empty() || states.back() != char('A' + int(brain->GetState())))
			states += char('A' + int(brain->GetState()));
		if (attackAt < 0.f && brain->IsStateAttack())
			attackAt = now;
		if (shotAt < 0.f && shots.m_uCount > 0)
			shotAt = now;
	}
	ASSERT_GE(attackAt, 0.f) << "it threw (states " << states << ")";
	ASSERT_GE(shotAt, 0.f) << "the stone left";
	EXPECT_NEAR(shotAt - attackAt, 0.55f, 2.5f / 60.f) << "at the throw's launch frame";
	EXPECT_FLOAT_EQ(HitPoints(*brannic), full - 1.f) << "one stone, a Grunt's blow";
	EXPECT_FLOAT_EQ(HitPoints(*slinger), 80.f);
	oCVec3 const at = slinger->GetPosition();
	EXPECT_LT(std::hypot(at.m_fX - post.m_fX, at.m_fZ - post.m_fZ), 0.3f) << "it kept its post";
	EXPECT_NEAR(at.m_fY, 2.5f, 0.05f);
	sling->m_oActivatedSignal.Remove(&shots, &oSSlingShots::On);
}

// Stones from a Slinger on the yard's floor, aimed by hand as its
// controller aims them (a direction and a distance): what each meets. Brannic takes one in its
// path; a Grunt in its path does not take it (the Slinger's damage is for
// heroes), and the stone flies on through it to Brannic behind; the stone
// leaves from inside the Slinger's own box and never hits it; thrown at
// the east cliff, it stops at the wall and goes.
TEST_F(K7Slinger, AStoneHitsAHeroInItsPathFliesThroughWhatTakesNoHitAndStopsAtAWall)
{
	// The rock's Slinger throws nothing of its own during these.
	oCEntity* rock = RockSlinger();
	ASSERT_NE(rock, nullptr);
	oIEntityCpnt::SafeDeactivate(Named(*rock, "Launch"));
	oCVec3 const from(12.f, 0.f, 1.f);
	oCEntity* slinger = SpawnEnemy("SlingerSettings", from, oCVec3(-1.f, 0.f, 0.f));
	ASSERT_NE(slinger, nullptr);
	Frame();
	oIEntityCpnt::SafeDeactivate(Named(*slinger, "Launch"));
	auto* brain = Named<oCK7EntityCpntCrazyEnemyController>(*slinger, "Brain");
	auto* sling = Named<oCEntityCpntProjectileAttack>(*slinger, "Sling");
	ASSERT_NE(brain, nullptr);
	ASSERT_NE(sling, nullptr);
	oCEntity* brannic = LevelEntity("Brannic");
	ASSERT_NE(brannic, nullptr);
	float const slingerFull = HitPoints(*slinger);

	struct oSRow
	{
		char const* m_sWhy;
		float m_fBrannicX; // on the stone's line (z = 1), far away when below 0
		float m_fGruntX;   // a Grunt on the line when above 0
		oCVec3 m_v3Aim;    // from the hand (1.5 m up)
		bool m_bBrannicHit;
		float m_fWallX; // the stone never gets past it, when above 0
	} const rows[] = {
		{"Brannic 5 m west, in its path: hit", 7.f, 0.f, oCVec3(-5.f, 0.f, 0.f), true, 0.f},
		{"a Grunt in its path takes no hit: the stone flies on to Brannic behind", 7.f, 9.5f, oCVec3(-5.f, 0.f, 0.f), true, 0.f},
		{"thrown at the east cliff with nobody there: it stops at the wall", -1.f, 0.f, oCVec3(6.f, 0.f, 0.f), false, 16.f},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_sWhy);
		brannic->Teleport(row.m_fBrannicX > 0.f ? oCVec3(row.m_fBrannicX, 0.f, 1.f) : oCVec3(-10.f, 0.f, 20.f), oCQuaternion::Identity);
		oCEntity* grunt = row.m_fGruntX > 0.f ? SpawnEnemy("GruntSettings", oCVec3(row.m_fGruntX, 0.f, 1.f), oCVec3(1.f, 0.f, 0.f)) : nullptr;
		Frame();
		float const brannicBefore = HitPoints(*brannic);
		float const gruntBefore = grunt ? HitPoints(*grunt) : 0.f;
		// Aimed as the controller aims it, then let go.
		oTEntityValueSignal* direction = brain->GrabValueSignal(c_iTargetDirectionSignal);
		oTEntityValueSignal* distance = brain->GrabValueSignal(c_iTargetDistanceSignal);
		ASSERT_NE(direction, nullptr);
		ASSERT_NE(distance, nullptr);
		float const length = std::sqrt(row.m_v3Aim.GetSquareNorm());
		direction->Call(oCEntityValueUnion(row.m_v3Aim * (1.f / length)));
		distance->Call(oCEntityValueUnion(length));
		ASSERT_EQ(Stone(), nullptr);
		oIEntityCpnt::SafeActivate(sling);
		oCEntity* stone = Stone();
		ASSERT_NE(stone, nullptr) << "one stone per throw";
		EXPECT_NEAR(stone->GetPosition().m_fY - slinger->GetPosition().m_fY, 1.5f, 1e-3f) << "from its hand's height";
		float farthest = stone->GetPosition().m_fX;
		int flown = 0;
		for (; flown < 90 && Stone(); ++flown)
		{
			if (oCEntity* s = Stone())
				farthest = row.m_v3Aim.m_fX > 0.f ? std::max(farthest, s->GetPosition().m_fX) : std::min(farthest, s->GetPosition().m_fX);
			Frame();
		}
		EXPECT_EQ(Stone(), nullptr) << "the stone has gone";
		EXPECT_LT(flown, 60) << "well within its life";
		EXPECT_EQ(HitPoints(*brannic) < brannicBefore, row.m_bBrannicHit) << HitPoints(*brannic) << " of " << brannicBefore;
		if (row.m_bBrannicHit)
		{
			EXPECT_FLOAT_EQ(HitPoints(*brannic), brannicBefore - 1.f);
		}
		if (grunt)
		{
			EXPECT_FLOAT_EQ(HitPoints(*grunt), gruntBefore) << "the Grunt took nothing";
		}
		if (row.m_fWallX > 0.f)
		{
			EXPECT_LE(farthest, row.m_fWallX + 0.1f) << "it stopped at the wall";
		}
		EXPECT_FLOAT_EQ(HitPoints(*slinger), slingerFull) << "never its own Slinger";
		if (grunt)
			grunt->Despawn(false);
		Frames(90);
	}
}
