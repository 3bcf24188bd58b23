// The quarry approach's hazards as the cooked level holds them: the
// geyser's column and the wind's box are ghosts (the yard's solid bodies
// stay solid), the geyser lifts a hero over its ledge, the wind blows him
// south but not in its wall stub's lee, and an icicle drops when the hero
// comes under it, lands on the ground its calculator measures, and grows
// back where it hung, shattering in a spray of ice with its sound; the
// sun is a spawned light, which the canopy light over the crate stack
// follows.

#include <gtest/gtest.h>

#include <algorithm>

#include "K7HazardFixture.h"
#include "K7HazardTaps.h"
#include "K7OnLevel.h"
#include "Detour/Flags/oDetourFlags.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Game/Lights/oLightGo.h"
#include "Game/Objects/oPosRotGo.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Physics/oPhysicObject.h"
#include "FModGame/oEntityCpntFModEvent.h"
#include "Game/Vfx/oVfxObjects.h"
#include "GameEntity/Look/oEntityCpntFx.h"
#include "Render/Particles/oVisualEffectParticle.h"
#include "Tarn/App/oK7CommonGame.h"
#include "GameEntity/Look/oEntityCpntLights.h"
#include "Tarn/Heroes/Character/oK7EntityCpntGround.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/World/Hazards/oK7EntityCpntCanopyLight.h"
#include "Tarn/World/Hazards/oK7EntityCpntIcicleController.h"
#include "Tarn/World/oK7EntityCpntWindController.h"
#include "Tarn/World/oK7Geyser.h"

namespace
{
	oCResourceRef const c_rrQuarry(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));
	float const c_fQuarryDt = 1.f / 60.f;

	class K7QuarryHazards : public K7TOnLevel<K7HazardFixture>
	{
	protected:
		K7QuarryHazards() : K7TOnLevel(c_rrQuarry) {}
		oCEntity* Entity(char const* name) const
		{
			auto* spawner = dynamic_cast<oCEntitySpawnerGo*>(m_pLevel->GrabLevel().FindGameObjectByName(oCTStr<char>(name)));
			return spawner ? spawner->GetEntity() : nullptr;
		}
		template <class T>
		T* On(char const* name, char const* cpnt = nullptr) const
		{
			oCEntity* entity = Entity(name);
			if (!entity)
				return nullptr;
			if (!cpnt)
				return Find<T>(*entity);
			return dynamic_cast<T*>(entity->FindFirstEntityCpnt(oCHashId(cpnt), false));
		}
	};
} // namespace

// The volumes are stored in the form with the ghost flag: the hazards'
// trigger volumes are ghosts that gather contacts, the bodies the heroes
// stand on stay solid.
TEST_F(K7QuarryHazards, TheHazardsVolumesAreGhostsTheYardsBodiesStaySolid)
{
	struct Row
	{
		char const* m_szWhy;
		char const* m_szEntity;
		char const* m_szVolume;
		bool m_bGhost;
	};
	Row const rows[] = {
		{"the geyser's column lifts what it touches", "QuarryGeyser", "Column", true},
		{"the wind's box blows what it touches", "QuarryWind", "Box", true},
		{"the metal gate is a block the heroes stand on", "QuarryMagnetGate", "Volume", false},
		{"the crate stack's box is hit, not passed through", "QuarryCrateStack", "Volume", false},
		{"an icicle's box takes the stone's blow", "QuarryIcicle1", "Volume", false},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* volume = On<oCEntityCpntCollisionVolume>(row.m_szEntity, row.m_szVolume);
		ASSERT_NE(volume, nullptr);
		EXPECT_EQ(volume->Settings().m_bGhost, row.m_bGhost);
		ASSERT_NE(volume->GetPhysicObject(), nullptr);
		EXPECT_EQ(volume->GetPhysicObject()->GetKind() == oSPhysicObjectKind::GhostBox, row.m_bGhost);
		EXPECT_FLOAT_EQ(volume->Settings().m_fFriction, 0.5f) << "the form's default, as before";
		EXPECT_TRUE(volume->Settings().m_bSoftExtraction) << "kept from the older form";
	}
}

// Heroes 1 and 2 ride the column up past the ledge's top (1.5 m); beside
// it nothing lifts them.
TEST_F(K7QuarryHazards, TheGeyserLiftsAHeroPastItsLedge)
{
	auto* geyser = On<oCK7EntityCpntGeyserController>("QuarryGeyser");
	ASSERT_NE(geyser, nullptr);
	EXPECT_TRUE(geyser->IsActivated());
	oCVec3 const column = geyser->GetEntity()->GetPosition();
	struct Row
	{
		char const* m_szWhy;
		bool m_bGorvald;
		float m_fFromColumn; // x from the column's centre
		bool m_bLifted;
	};
	Row const rows[] = {
		{"hero 1 in the column", false, 0.f, true},
		{"hero 2 too: the quarry's geyser lifts him", true, 0.f, true},
		{"hero 1 a metre west of the column's edge", false, -2.2f, false},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCEntity* hero = Character(column + oCVec3(row.m_fFromColumn, 0.f, 0.f), true, row.m_bGorvald);
		ASSERT_NE(hero, nullptr);
		float highest = 0.f;
		for (int i = 0; i < 90; ++i)
		{
			Frame(c_fQuarryDt);
			highest = std::max(highest, hero->GetPosition().m_fY);
		}
		EXPECT_EQ(highest > 1.5f, row.m_bLifted) << highest;
		if (!row.m_bLifted)
		{
			EXPECT_FLOAT_EQ(highest, 0.f);
		}
		Remove(*hero);
		Frame(0.f);
	}
}

// Brannic on his own character physics rides the column: his physic keeps
// the water's rise rather than snapping him back to the floor each frame. He
// comes up past the ledge to the column's top (2.5 m) and hovers there;
// beside the column he stays on the floor; once the geyser stops he comes
// back down and his in-geyser flag is cleared.
TEST_F(K7QuarryHazards, TheGeyserCarriesBrannicUpAndLetsHimDownWhenItStops)
{
	for (int i = 0; i < 10 && !m_oScene.GrabBrannic().m_pEntity; ++i)
		Frame(c_fQuarryDt);
	oSK7HeroSlot& brannic = m_oScene.GrabBrannic();
	ASSERT_NE(brannic.m_pEntity, nullptr);
	ASSERT_NE(brannic.m_pController, nullptr);
	oCEntity& hero = *brannic.m_pEntity;
	auto* physic = Find<oCK7EntityCpntPhysic>(hero);
	ASSERT_NE(physic, nullptr);
	ASSERT_TRUE(physic->IsActivated()) << "his own physic, not a stand-in's";
	auto* geyser = On<oCK7EntityCpntGeyserController>("QuarryGeyser");
	ASSERT_NE(geyser, nullptr);
	oCVec3 const column = geyser->GetEntity()->GetPosition();
	float const top = column.m_fY + 2.5f;
	struct Row
	{
		char const* m_szWhy;
		float m_fFromColumn; // x from the column's centre
		bool m_bCarried;
	};
	Row const rows[] = {
		{"a metre west of the column's edge", -1.7f, false},
		{"in the column", 0.f, true},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		hero.Teleport(column + oCVec3(row.m_fFromColumn, 0.f, 0.f), oCQuaternion::Identity);
		float highest = 0.f;
		bool flagged = false;
		for (int i = 0; i < 180; ++i)
		{
			Frame(c_fQuarryDt);
			highest = std::max(highest, hero.GetPosition().m_fY);
			flagged = flagged || brannic.m_pController->IsInGeyser();
		}
		EXPECT_EQ(flagged, row.m_bCarried);
		if (!row.m_bCarried)
		{
			EXPECT_LT(highest, 0.05f) << "on the floor";
			continue;
		}
		EXPECT_GT(highest, 2.f) << "past the 1.5 m ledge";
		EXPECT_LT(highest, top + 0.6f) << "not flung past the column's top";
		EXPECT_GT(hero.GetPosition().m_fY, 1.5f) << "still up there after 3 s";
		oIEntityCpnt::SafeDeactivate(geyser);
		Frames(120, c_fQuarryDt);
		EXPECT_LT(hero.GetPosition().m_fY, 0.05f) << "back on the floor";
		EXPECT_TRUE(physic->m_bOnGround);
		EXPECT_FALSE(brannic.m_pController->IsInGeyser());
		oIEntityCpnt::SafeActivate(geyser);
	}
}

// South at 2 m/s down the approach; in the wall stub's lee, or outside the
// box, nothing moves.
TEST_F(K7QuarryHazards, TheWindBlowsSouthButNotInItsWallsLee)
{
	auto* wind = On<oCK7EntityCpntWindController>("QuarryWind");
	ASSERT_NE(wind, nullptr);
	oCVec3 const centre = wind->GetEntity()->GetPosition();
	struct Row
	{
		char const* m_szWhy;
		oCVec3 m_v3At;
		float m_fSouth; // metres south after one second
		bool m_bPushing;
	};
	Row const rows[] = {
		{"on the path, in the open, 2 m short of the far side", oCVec3(0.f, 0.f, centre.m_fZ + 0.8f), 2.f, true},
		{"in the wall stub's lee by the east cliff", oCVec3(2.2f, 0.f, centre.m_fZ), 0.f, false},
		{"south of the gap", oCVec3(0.f, 0.f, centre.m_fZ - 3.5f), 0.f, false},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCEntity* hero = Character(row.m_v3At, true);
		ASSERT_NE(hero, nullptr);
		Frame(c_fQuarryDt); // the contacts of the new body
		oCVec3 const from = hero->GetPosition();
		for (int i = 0; i < 60; ++i)
			Frame(c_fQuarryDt);
		EXPECT_NEAR(from.m_fZ - hero->GetPosition().m_fZ, row.m_fSouth, 0.05f);
		EXPECT_NEAR(hero->GetPosition().m_fX, from.m_fX, 1e-4f) << "along the wind only";
		EXPECT_EQ(wind->IsPushingHero(), row.m_bPushing);
		Remove(*hero);
		Frame(c_fQuarryDt);
	}
}

// Brannic stands under each icicle: it drops and falls at 4 m/s. Right
// under it, its spike hits him (2 hit points off) and it shatters on his
// head; a metre short of it, it falls past him to the ground its calculator
// found 4 m below and shatters there. Shattered it is gone (its look off)
// and it is back where it hung two seconds later; with the hero far away
// it stays.
TEST_F(K7QuarryHazards, AnIcicleDropsOnTheHeroLandsOnTheGroundAndGrowsBack)
{
	using EIcicle = oCK7EntityCpntIcicleController::EState;
	// On the approach's floor, out of both icicles' reach (the floor ends
	// south of the entrance: a hero put there falls out of the level).
	oCVec3 const c_v3Away(-3.f, 0.f, -12.f);
	// Brannic, whom the quarry spawns: his body's node is what the icicles watch.
	for (int i = 0; i < 10 && !m_oScene.GrabBrannic().m_pEntity; ++i)
		Frame(c_fQuarryDt);
	oCEntity* hero = m_oScene.GrabBrannic().m_pEntity;
	oCK7EntityCpntHeroController* controller = m_oScene.GrabBrannic().m_pController;
	ASSERT_NE(hero, nullptr);
	ASSERT_NE(controller, nullptr);
	// Brannic alone: Gorvald and the dog follow him, and on their way back
	// to him from one icicle they would pass under the other and drop it.
	if (oCEntity* gorvald = m_oScene.GrabGorvald().m_pEntity)
		Remove(*gorvald);
	if (oCEntity* dog = m_oScene.GetPipkin())
	{
		m_oScene.UnregisterHeroPipkin(*dog);
		dog->Despawn(true);
	}
	// Nor the tent, 5 m off: its Grunts, out at 3 s, would come for him and
	// strike him under the icicles.
	if (oCEntity* tent = Entity("QuarryTent"))
		tent->Despawn(true);
	Frame(c_fQuarryDt);
	struct Row
	{
		char const* m_szWhy;
		char const* m_szIcicle;
		float m_fHeroBelow; // metres south of the icicle (north when negative), on the ground
		bool m_bDrops;
		bool m_bOnHero; // shatters on him rather than on the floor
	};
	Row const rows[] = {
		{"the first icicle, the hero right under it: it hits him", "QuarryIcicle1", 0.f, true, true},
		{"the second, the hero 1 m short of it: it misses him", "QuarryIcicle2", 1.f, true, false},
		{"the first again, the hero 5 m past it", "QuarryIcicle1", -5.f, false, false},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		auto* icicle = On<oCK7EntityCpntIcicleController>(row.m_szIcicle);
		auto* ground = On<oCK7EntityCpntGroundCalculator>(row.m_szIcicle);
		auto* look = On<oIEntityCpnt>(row.m_szIcicle, "Look");
		ASSERT_NE(icicle, nullptr);
		ASSERT_NE(ground, nullptr);
		ASSERT_NE(look, nullptr);
		ASSERT_EQ(icicle->GetState(), EIcicle::WaitingToDrop);
		EXPECT_TRUE(look->IsActivated());
		oCVec3 const hung = icicle->GetEntity()->GetPosition();
		EXPECT_FLOAT_EQ(hung.m_fY, 4.f);
		ASSERT_TRUE(ground->HasGround());
		EXPECT_NEAR(ground->GetGroundPos().m_fY, 0.f, 1e-4f) << "the approach's floor";
		hero->Teleport(oCVec3(hung.m_fX, 0.f, hung.m_fZ - row.m_fHeroBelow), oCQuaternion::Identity);
		float const health = controller->GetCurrentHealth();
		float lowest = hung.m_fY;
		int droppedAt = -1;
		int landedAt = -1;
		bool goneWhileShattered = true;
		for (int i = 0; i < 240; ++i)
		{
			Frame(c_fQuarryDt);
			if (droppedAt < 0 && icicle->GetState() == EIcicle::Dropping)
				droppedAt = i;
			if (landedAt < 0 && icicle->GetState() == EIcicle::Destroyed)
			{
				landedAt = i;
				hero->Teleport(c_v3Away, oCQuaternion::Identity); // so that it is not dropped again
			}
			if (icicle->GetState() == EIcicle::Destroyed)
				goneWhileShattered = goneWhileShattered && !look->IsActivated();
			lowest = std::min(lowest, icicle->GetEntity()->GetPosition().m_fY);
		}
		EXPECT_EQ(droppedAt >= 0, row.m_bDrops);
		EXPECT_FLOAT_EQ(health - controller->GetCurrentHealth(), row.m_bOnHero ? 2.f : 0.f) << "the spike's hit points";
		if (!row.m_bDrops)
		{
			EXPECT_FLOAT_EQ(lowest, hung.m_fY);
			continue;
		}
		ASSERT_GE(landedAt, 0);
		if (row.m_bOnHero)
		{
			EXPECT_GT(lowest, 1.f) << "on his head, not on the floor";
			EXPECT_LT(float(landedAt - droppedAt) * c_fQuarryDt, 0.9f);
		}
		else
		{
			EXPECT_NEAR(float(landedAt - droppedAt) * c_fQuarryDt, 1.f, 2.5f * c_fQuarryDt) << "4 m at 4 m/s";
			EXPECT_NEAR(lowest, 0.f, 1e-3f) << "on the floor";
		}
		EXPECT_TRUE(goneWhileShattered);
		EXPECT_TRUE(look->IsActivated()) << "grown back";
		EXPECT_EQ(icicle->GetState(), EIcicle::WaitingToDrop) << "grown back and armed again";
		EXPECT_FLOAT_EQ(icicle->GetEntity()->GetPosition().m_fY, hung.m_fY);
	}
}

// Where an icicle shatters, its effect starts the level's shatter object
// (one burst of shards, left there while the icicle grows back above) and
// its sound component plays the shatter's event there; neither plays
// before the shatter, and both have ended once it has grown back.
TEST_F(K7QuarryHazards, AnIcicleShattersInASprayOfIceWithItsSound)
{
	using EIcicle = oCK7EntityCpntIcicleController::EState;
	for (int i = 0; i < 10 && !m_oScene.GrabBrannic().m_pEntity; ++i)
		Frame(c_fQuarryDt);
	oCEntity* hero = m_oScene.GrabBrannic().m_pEntity;
	ASSERT_NE(hero, nullptr);
	// Brannic alone, as above.
	if (oCEntity* gorvald = m_oScene.GrabGorvald().m_pEntity)
		Remove(*gorvald);
	if (oCEntity* dog = m_oScene.GetPipkin())
	{
		m_oScene.UnregisterHeroPipkin(*dog);
		dog->Despawn(true);
	}
	auto* vfx = dynamic_cast<oCVFxSettingsGo*>(m_pLevel->GrabLevel().FindGameObjectByName(oCTStrLiteral<char>("QuarryIcicleShatter")));
	ASSERT_NE(vfx, nullptr) << "the level's shatter effect object";
	auto* icicle = On<oCK7EntityCpntIcicleController>("QuarryIcicle2");
	auto* fx = On<oCEntityCpntFx>("QuarryIcicle2", "ShatterFx");
	auto* sound = On<oCEntityCpntFModEvent>("QuarryIcicle2", "ShatterSound");
	ASSERT_NE(icicle, nullptr);
	ASSERT_NE(fx, nullptr);
	ASSERT_NE(sound, nullptr);
	auto const& event = sound->GetSettingsAs<oCEntityCpntFModEventSettings>().m_oEvent;
	EXPECT_STREQ(event.GetEventName().GetPtr(), "sfx/icicle_shatter");
	EXPECT_STREQ(event.GetProject().GetPath().GetPtr(), "Tarn.bankset") << "the game's bank set";
	ASSERT_EQ(fx->GetSetupRts().GetLength(), 1u);
	EXPECT_TRUE(fx->GetSetupRts()[0]->GetSetup().m_bDetached) << "the shards stay where it broke";
	EXPECT_EQ(fx->GetSetupRts()[0]->GetSetup().GetRegisteredVfx(), vfx);
	EXPECT_TRUE(sound->GetSettings()->IsAutoDeactivate()) << "a one-shot: each shatter its own sound";
	K7HazardCount sounded;
	sound->m_oActivatedSignal.Add(&sounded, &K7HazardCount::On);

	// 1 m short of it: it misses him and shatters on the floor.
	oCVec3 const hung = icicle->GetEntity()->GetPosition();
	hero->Teleport(oCVec3(hung.m_fX, 0.f, hung.m_fZ - 1.f), oCQuaternion::Identity);
	int shatteredAt = -1;
	bool playedBefore = false;
	for (int i = 0; i < 120 && shatteredAt < 0; ++i)
	{
		Frame(c_fQuarryDt);
		if (icicle->GetState() == EIcicle::Destroyed)
			shatteredAt = i;
		else
			playedBefore = playedBefore || fx->IsActivated() || sounded.m_uCount;
	}
	ASSERT_GE(shatteredAt, 0);
	EXPECT_FALSE(playedBefore) << "hanging and falling, it plays neither";
	hero->Teleport(oCVec3(-3.f, 0.f, -12.f), oCQuaternion::Identity); // so that it is not dropped again
	oCVec3 const broke = icicle->GetEntity()->GetPosition();
	EXPECT_NEAR(broke.m_fY, 0.f, 1e-3f) << "on the floor";
	EXPECT_TRUE(fx->IsActivated());
	ASSERT_EQ(fx->GetSetupRts()[0]->GetRunning().GetLength(), 1u) << "one shatter effect";
	oCScheduledVfx* shatter = fx->GetSetupRts()[0]->GetRunning()[0];
	oCTVector<oCScheduledVfx*> const& pooled = vfx->GetPool().GetEffects();
	EXPECT_NE(std::find(pooled.begin(), pooled.end(), shatter), pooled.end()) << "from the level object's pool";
	auto* shards = static_cast<oCVisualEffectParticle*>(shatter->FindRuntimeByType(*oCTRegisterClass<oCVisualEffectParticle>::MetaClass()));
	ASSERT_NE(shards, nullptr) << "its particle effect";
	EXPECT_EQ(sounded.m_uCount, 1u) << "the shatter's sound, once";
	EXPECT_NEAR((sound->ComputePosition() - broke).GetNorm(), 0.f, 1e-3f) << "started where it broke";
	Frame(c_fQuarryDt);
	// The node it emits from (its world transform waits for a drawn frame).
	auto const* node = dynamic_cast<oCBasic3dGraphNode const*>(shards->GetEffect().GetEmissionNode());
	ASSERT_NE(node, nullptr);
	EXPECT_NEAR((node->GetTranslation() - broke).GetNorm(), 0.f, 1e-3f) << "emitted where it broke";
	EXPECT_EQ(shards->GetEffect().GetHolder().GetTank().GetParticleCount(), 40u) << "one burst of 40 shards";

	// Grown back (1 s) and armed again: the shards have gone, where they were.
	for (int i = 0; i < 130 && icicle->GetState() != EIcicle::WaitingToDrop; ++i)
		Frame(c_fQuarryDt);
	EXPECT_EQ(icicle->GetState(), EIcicle::WaitingToDrop);
	EXPECT_FALSE(fx->IsActivated()) << "its effect ended";
	EXPECT_TRUE(fx->GetSetupRts()[0]->GetRunning().IsEmpty());
	EXPECT_EQ(sounded.m_uCount, 1u);
	sound->m_oActivatedSignal.Remove(&sounded, &K7HazardCount::On);
}

// The sun the level spawns lights the quarry in the copied sun's stead
// (same direction, colour and intensity); the canopy light over the crate
// stack shines from its direction in its colour, in its own box only.
TEST_F(K7QuarryHazards, TheCanopyLightFollowsTheSpawnedSun)
{
	oCEntity* sun = Entity("QuarrySun");
	ASSERT_NE(sun, nullptr);
	auto* light = dynamic_cast<oCEntityCpntDirectionalLight*>(sun->FindFirstEntityCpnt(oCHashId("Light"), false));
	ASSERT_NE(light, nullptr);
	EXPECT_TRUE(light->IsActivated());
	EXPECT_TRUE(light->GetNode().IsVisible());
	EXPECT_EQ(light->GetNode().m_cColor, oCColor(1.f, 0.92f, 0.8f, 1.f)) << "the copied sun's colour";
	EXPECT_FLOAT_EQ(light->GetNode().m_fDiffuseIntensity, 1.4f);
	auto* copied = dynamic_cast<oCBaseLightGo*>(m_pLevel->GrabLevel().FindGameObjectByName(oCTStrLiteral<char>("Sun")));
	ASSERT_NE(copied, nullptr);
	EXPECT_EQ(sun->GetOrientation(), copied->GetInitialRot()) << "the copied sun's direction";

	auto* canopy = On<oCK7EntityCpntCanopyLight>("QuarryCanopy");
	ASSERT_NE(canopy, nullptr);
	EXPECT_TRUE(canopy->IsActivated());
	Frame(c_fQuarryDt);
	EXPECT_EQ(canopy->GetNode().GetRotation(), sun->GetOrientation());
	EXPECT_EQ(canopy->GetNode().m_cColor, light->GetNode().m_cColor);
	EXPECT_TRUE(canopy->GetNode().m_bBounded) << "its own box, not the whole quarry";
	EXPECT_FLOAT_EQ(canopy->GetNode().m_fDiffuseIntensity, 0.6f) << "its own intensity";
}
