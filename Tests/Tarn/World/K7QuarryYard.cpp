// The quarry yard's moving things as the cooked level holds them: the
// metal gate moves under the stone's Magnetic hit and under the stone's own
// Magnetic slam when in its reach, the line gate follows its curve a
// segment per push, the shuttle carries a hero over the pit, the turntable
// turns the hero on its slab, and the crane finds its tower, shows the boss
// bar, hunts with its marker under it and ends when the tower's hit points
// run out, and blows on it lying with the stone take the stone back; the
// Magnetic fragment, once a hero runs over it, unlocks the
// stone's Magnetic element and stays taken; on the approach the crate stack breaks crate by crate and the
// tent sends its Grunts out of its door. The quarry's quest counts a gate's
// move and the crane's end.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../K7GameSceneFixture.h"
#include "K7OnLevel.h"
#include "Detour/Flags/oDetourFlags.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Game/Cameras/oCurve3dGo.h"
#include "GameEntity/Look/oEntityCpnt3dGraphicObject.h"
#include "Physics/oPhysicWorld.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Support/TestSerialization.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/World/oK7EntityCpntCollectible.h"
#include "Tarn/World/oK7EntityCpntCraneController.h"
#include "Tarn/World/oK7EntityCpntDolmarController.h"
#include "Tarn/World/oK7EntityCpntMetallicMovableController.h"
#include "Tarn/World/oK7EntityCpntPlatformController.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/World/Hazards/oK7EntityCpntCrateStack.h"
#include "Tarn/World/Hazards/oK7EntityCpntTentController.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestController.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestObjective.h"

namespace
{
	oCResourceRef const c_rrQuarry(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));

	class K7QuarryYard : public K7TOnLevel<K7GameSceneFixture>
	{
	protected:
		K7QuarryYard() : K7TOnLevel(c_rrQuarry) {}
		template <class T>
		T* On(char const* name) const
		{
			auto* spawner = dynamic_cast<oCEntitySpawnerGo*>(m_pLevel->GrabLevel().FindGameObjectByName(oCTStr<char>(name)));
			return spawner && spawner->GetEntity() ? Find<T>(*spawner->GetEntity()) : nullptr;
		}

		// A Magnetic hit on the object from the stone, placed first at the offset.
		void Push(oCK7EntityCpntMetallicMovableController& object, oCVec3 const& offset)
		{
			auto* stone = On<oCK7EntityCpntDolmarController>("QuarryStone");
			ASSERT_NE(stone, nullptr);
			stone->GetEntity()->SetPosition(object.GetEntity()->GetPosition() + offset);
			oCK7Damage damage;
			damage.m_eElement = oSK7Element::Magnetic;
			oCEntityHitData hit;
			hit.m_pDamage = &damage;
			hit.m_pAttacker = stone;
			object.Hit(hit);
		}
		// Heroes far outside the yard, on nobody's board.
		void SpawnHeroesAway()
		{
			SpawnHeroes();
			m_oHero1.m_pEntity->Teleport(oCVec3(60.f, 0.f, 60.f), oCQuaternion::Identity);
			m_oHero2.m_pEntity->Teleport(oCVec3(70.f, 0.f, 60.f), oCQuaternion::Identity);
		}
	};
} // namespace

TEST_F(K7QuarryYard, ItsMoversRunAndTheCraneHasItsTower)
{
	auto* gate = On<oCK7EntityCpntMetallicMovableController>("QuarryMagnetGate");
	auto* shuttle = On<oCK7EntityCpntPlatformController>("QuarryShuttle");
	auto* turntable = On<oCK7EntityCpntPlatformController>("QuarryTurntable");
	auto* crane = On<oCK7EntityCpntCraneController>("QuarryCrane");
	auto* stone = On<oCK7EntityCpntDolmarController>("QuarryStone");
	ASSERT_NE(gate, nullptr);
	ASSERT_NE(shuttle, nullptr);
	ASSERT_NE(turntable, nullptr);
	ASSERT_NE(crane, nullptr);
	ASSERT_NE(stone, nullptr);
	EXPECT_TRUE(gate->IsActivated());
	EXPECT_EQ(turntable->Settings().m_eKind, oSK7EntityCpntPlatformKind::Rotating);
	ASSERT_NE(crane->GetTower(), nullptr) << "QuarryTower";
	EXPECT_EQ(crane->GetState(), oCK7EntityCpntCraneController::Idle);
	EXPECT_EQ(m_oScene.GrabHud().m_oCalls.Count("ShowBossBar"), 1u);

	oCVec3 const shuttleFrom = shuttle->GetEntity()->GetPosition();
	for (int i = 0; i < 60; ++i)
		Frame(0.05f);
	EXPECT_LT(shuttle->GetEntity()->GetPosition().m_fX, shuttleFrom.m_fX - 0.5f) << "west after its pause";
	EXPECT_NE(turntable->GetAngle(), 0.f);

	oCK7Damage damage;
	damage.m_eElement = oSK7Element::Magnetic;
	oCEntityHitData hit;
	hit.m_pDamage = &damage;
	hit.m_pAttacker = stone;
	stone->GetEntity()->SetPosition(gate->GetEntity()->GetPosition() + oCVec3(3.f, 0.f, 0.f));
	oCVec3 const gateFrom = gate->GetEntity()->GetPosition();
	gate->Hit(hit);
	EXPECT_TRUE(gate->IsMoving());
	Frame(0.05f);
	EXPECT_GT(gate->GetEntity()->GetPosition().m_fX, gateFrom.m_fX) << "towards its end, east";
}

TEST_F(K7QuarryYard, TheStonesMagneticSlamMovesTheMetalInItsReach)
{
	auto* stone = On<oCK7EntityCpntDolmarController>("QuarryStone");
	auto* gate = On<oCK7EntityCpntMetallicMovableController>("QuarryMagnetGate");
	auto* line = On<oCK7EntityCpntMetallicMovableController>("QuarryLineGate");
	ASSERT_NE(stone, nullptr);
	ASSERT_NE(gate, nullptr);
	ASSERT_NE(line, nullptr);
	EXPECT_EQ(m_oScene.m_pDolmarController, stone) << "the scene's one stone, which the stone-state block and the heroes change";
	// The upgrades the player would have bought; the stone back in play.
	for (oSK7DolmarElementalState::EType e : {oSK7DolmarElementalState::Rock, oSK7DolmarElementalState::Magnetic})
		m_oScene.SetFightingUpgradeUnlocked(oSK7DolmarElementalState::GetUpgrade(e), true, false, true);
	m_oScene.SetDolmarAvailable(true, true);
	ASSERT_EQ(stone->GetHandleState(), oSK7DolmarHandleState::Carried);
	oCVec3 const gateHome = gate->GetEntity()->GetPosition();
	oCVec3 const lineHome = line->GetEntity()->GetPosition();

	// Rows: the stone's element, the charge (the quarry's stone: 0.3 to
	// 1.5 s for 2 to 5 m), where it is slammed from the gate, and whether
	// the gate moves.
	struct Row
	{
		oSK7DolmarElementalState::EType m_eElement;
		float m_fCharge;
		float m_fEast;
		bool m_bMoves;
		char const* m_szWhy;
	} const rows[] = {
		{oSK7DolmarElementalState::Magnetic, 1.5f, 3.f, true, "a full Magnetic slam 3 m off: within its 5 m"},
		{oSK7DolmarElementalState::Rock, 1.5f, 3.f, false, "a Rock slam pulls no metal"},
		{oSK7DolmarElementalState::Magnetic, 0.3f, 3.f, false, "the weakest slam reaches 2 m only"},
		{oSK7DolmarElementalState::Magnetic, 0.3f, 1.5f, true, "within the weakest slam's 2 m"},
		{oSK7DolmarElementalState::Magnetic, 0.2f, 1.5f, false, "below the least charge: no slam"},
		{oSK7DolmarElementalState::Magnetic, 1.5f, 5.5f, false, "past the largest radius"},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		for (int i = 0; i < 400 && gate->IsMoving(); ++i)
			Frame(0.05f);
		ASSERT_FALSE(gate->IsMoving()) << "back home from the row before";
		ASSERT_NEAR(gate->GetEntity()->GetPosition().m_fX, gateHome.m_fX, 1e-3f);
		// Hero 2 picks the stone up again and slams it there.
		stone->ChooseHandleStateCarriedOrOnGround(true);
		stone->ChangeElementalState(row.m_eElement);
		ASSERT_EQ(stone->GetElementalState(), row.m_eElement);
		stone->GetEntity()->SetPosition(gateHome + oCVec3(row.m_fEast, 0.f, 0.f));
		stone->ActivateDolmar(row.m_fCharge);
		for (int i = 0; i < 3; ++i)
			Frame(0.05f);
		EXPECT_EQ(gate->IsMoving(), row.m_bMoves);
		if (row.m_bMoves)
			EXPECT_GT(gate->GetEntity()->GetPosition().m_fX, gateHome.m_fX + 0.05f) << "towards its end, east, where the stone is";
		else
			EXPECT_NEAR(gate->GetEntity()->GetPosition().m_fX, gateHome.m_fX, 1e-4f);
		EXPECT_FALSE(line->IsMoving()) << "the line gate, far off, is never reached";
	}
	EXPECT_NEAR(line->GetEntity()->GetPosition().m_fZ, lineHome.m_fZ, 1e-4f);
}

TEST_F(K7QuarryYard, TheLineGateFollowsItsCurveOneSegmentPerPush)
{
	auto* curve = static_cast<oCCurve3dGo*>(
		m_oScene.FindGameObjectByNameAndType(oCTStrLiteral<char>("QuarryGateLine"), oCCurve3dGo::c_uClassId));
	ASSERT_NE(curve, nullptr) << "the level's curve object";
	ASSERT_EQ(curve->GetControlLine().GetPointsCount(), 3u);
	EXPECT_EQ(curve->GetCurveLine().GetPointsCount(), 20u) << "ten samples on each of its two segments";
	EXPECT_NEAR(curve->GetControlLine().GetTotalLength(), 11.f, 1e-4f) << "6 m north, then 5 m east";
	EXPECT_NEAR(curve->LerpPositionOnCurve(1.f).m_fX, -8.f, 1e-3f) << "the stored samples end on the last point";
	auto* gate = On<oCK7EntityCpntMetallicMovableController>("QuarryLineGate");
	ASSERT_NE(gate, nullptr);
	EXPECT_TRUE(gate->IsActivated()) << "its curve resolved";
	auto where = [&] { return gate->GetEntity()->GetPosition(); };
	EXPECT_NEAR(where().m_fZ, 10.f, 1e-3f) << "on its first point";

	// Rows: where the stone is slammed, the point the gate rests on after.
	struct Row
	{
		oCVec3 m_v3Stone;
		int m_iPoint;
		float m_fX, m_fZ;
		char const* m_szWhy;
	} const rows[] = {
		{oCVec3(0.f, 0.f, -2.f), 0, -13.f, 10.f, "towards the start from the first point: it stays"},
		{oCVec3(0.f, 0.f, 2.f), 1, -13.f, 16.f, "north along the first segment, resting on the corner"},
		{oCVec3(2.f, 0.f, 0.f), 2, -8.f, 16.f, "east from the corner along the second"},
		{oCVec3(-2.f, 0.f, 0.f), 1, -13.f, 16.f, "back west to the corner"},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		Push(*gate, row.m_v3Stone);
		for (int i = 0; i < 200 && gate->IsMoving(); ++i)
			Frame(0.05f);
		EXPECT_FALSE(gate->IsMoving());
		EXPECT_EQ(gate->GetLinePointIndex(), row.m_iPoint);
		EXPECT_NEAR(where().m_fX, row.m_fX, 1e-3f);
		EXPECT_NEAR(where().m_fZ, row.m_fZ, 1e-3f);
	}
}

TEST_F(K7QuarryYard, TheShuttleCarriesAHeroOnBoardOverThePit)
{
	oIPhysicWorld* world = m_oScene.GetPhysicWorld();
	ASSERT_NE(world, nullptr);
	oCPhysicFilter const ground(0xFFFF, 0x203);
	oCVec3 hit;
	ASSERT_TRUE(world->RayCast(ground, oCVec3(6.f, 1.f, 6.f), oCVec3(6.f, -10.f, 6.f), &hit, nullptr, nullptr, false));
	EXPECT_NEAR(hit.m_fY, -4.f, 1e-3f) << "the pit's floor, 4 m down";
	ASSERT_TRUE(world->RayCast(ground, oCVec3(2.f, 1.f, 6.f), oCVec3(2.f, -10.f, 6.f), &hit, nullptr, nullptr, false));
	EXPECT_NEAR(hit.m_fY, 0.f, 1e-3f) << "the west rim";

	auto* shuttle = On<oCK7EntityCpntPlatformController>("QuarryShuttle");
	ASSERT_NE(shuttle, nullptr);
	EXPECT_TRUE(shuttle->Settings().m_bMovingBoardDynamicCollisionMode);
	SpawnHeroesAway();
	oCVec3 const from = shuttle->GetEntity()->GetPosition();
	EXPECT_NEAR(from.m_fX, 10.f, 1e-4f) << "on the east rim";
	oCEntity& rider = *m_oHero2.m_pEntity;
	rider.Teleport(from + oCVec3(0.3f, 0.3f, -0.2f), oCQuaternion::Identity);
	bool near = false;
	auto across = [&] { return shuttle->IsStopped() && shuttle->GetEntity()->GetPosition().m_fX < 2.01f; };
	for (int i = 0; i < 200 && !across(); ++i)
	{
		Frame(0.05f);
		near = near || shuttle->IsHeroNear();
		float const x = rider.GetPosition().m_fX;
		if (x > 4.f && x < 8.f)
		{
			EXPECT_NEAR(rider.GetPosition().m_fX - shuttle->GetEntity()->GetPosition().m_fX, 0.3f, 1e-3f) << "over the pit, on board";
		}
	}
	EXPECT_TRUE(near) << "a hero on board: the sub-stepped ride";
	EXPECT_NEAR(shuttle->GetEntity()->GetPosition().m_fX, 2.f, 1e-3f) << "on the west rim";
	EXPECT_NEAR(rider.GetPosition().m_fX, 2.3f, 1e-3f) << "carried across";
	EXPECT_NEAR(rider.GetPosition().m_fY, 0.3f, 1e-4f);
	EXPECT_NEAR(m_oHero1.m_pEntity->GetPosition().m_fX, 60.f, 1e-4f) << "the hero off board stays";
}

TEST_F(K7QuarryYard, TheTurntableTurnsTheHeroOnItsSlab)
{
	auto* turntable = On<oCK7EntityCpntPlatformController>("QuarryTurntable");
	ASSERT_NE(turntable, nullptr);
	EXPECT_TRUE(turntable->Settings().m_bMovingBoardDynamicCollisionMode);
	SpawnHeroesAway();
	oCVec3 const centre = turntable->GetEntity()->GetPosition();
	oCEntity& rider = *m_oHero2.m_pEntity;
	// On the slab's top, 1.2 m east of its centre, facing north; the hero
	// beside the slab (2.5 m west) is off board.
	rider.Teleport(centre + oCVec3(1.2f, 0.3f, 0.f), oCQuaternion::Identity);
	m_oHero1.m_pEntity->Teleport(centre + oCVec3(-2.5f, 0.f, 0.f), oCQuaternion::Identity);
	bool turned = false;
	for (int i = 0; i < 200 && !(turned && turntable->IsStopped()); ++i)
	{
		Frame(0.05f);
		turned = turned || !turntable->IsStopped();
	}
	ASSERT_TRUE(turned && turntable->IsStopped()) << "one quarter turn after its pause";
	EXPECT_NEAR(turntable->GetAngle(), -1.5707964f, 1e-5f);
	// -π/2 about +Y: east goes north, north goes west.
	oCVec3 const at = rider.GetPosition() - centre;
	EXPECT_NEAR(at.m_fX, 0.f, 1e-3f) << "carried round";
	EXPECT_NEAR(at.m_fY, 0.3f, 1e-4f);
	EXPECT_NEAR(at.m_fZ, 1.2f, 1e-3f);
	EXPECT_NEAR(rider.GetOrientation().ComputeAt().m_fX, -1.f, 1e-3f) << "facing west, turned with the slab";
	EXPECT_NEAR(m_oHero1.m_pEntity->GetPosition().m_fX, centre.m_fX - 2.5f, 1e-4f) << "the hero beside it stays";
	EXPECT_NEAR(m_oHero1.m_pEntity->GetPosition().m_fZ, centre.m_fZ, 1e-4f);
}

TEST_F(K7QuarryYard, TheCraneHuntsWithItsMarkerAndEndsWithItsTower)
{
	auto* crane = On<oCK7EntityCpntCraneController>("QuarryCrane");
	ASSERT_NE(crane, nullptr);
	auto* marker = dynamic_cast<oCEntityCpnt3dGraphicObject*>(crane->GetTargetMarker());
	ASSERT_NE(marker, nullptr) << "the crane's Marker look";
	EXPECT_FALSE(marker->IsActivated()) << "hidden until the hunt";
	EXPECT_FALSE(marker->IsVisible());
	SpawnHeroesAway();
	for (int i = 0; i < 400 && crane->GetState() != oCK7EntityCpntCraneController::SearchTarget; ++i)
		Frame(0.05f);
	ASSERT_EQ(crane->GetState(), oCK7EntityCpntCraneController::SearchTarget);
	Frame(0.05f);
	ASSERT_NE(crane->GetTarget(), nullptr);
	EXPECT_TRUE(marker->IsActivated());
	ASSERT_NE(marker->GetAttachNode(), nullptr);
	float const below = crane->GetTarget()->GetPosition().m_fY + 0.1f - crane->GetEntity()->GetPosition().m_fY;
	EXPECT_NEAR(marker->GetAttachNode()->GetTranslation().m_fY, below, 1e-4f) << "on the hunted hero's ground";
	EXPECT_NEAR(marker->GetAttachNode()->GetTranslation().m_fX, 0.f, 1e-5f) << "straight under the crane";
	EXPECT_NEAR(marker->GetAttachNode()->GetTranslation().m_fZ, 0.f, 1e-5f);

	auto* tower = On<oCEntityCpntHitPoint>("QuarryTower");
	ASSERT_NE(tower, nullptr);
	tower->LoseHitPoints(29.f);
	Frame(0.05f);
	EXPECT_NE(crane->GetState(), oCK7EntityCpntCraneController::Death) << "one point left";
	EXPECT_EQ(m_oScene.GrabHud().m_oCalls.Count("HideBossBar"), 0u) << "the boss bar up while the tower stands";
	tower->LoseHitPoints(1.f);
	Frame(0.05f);
	EXPECT_EQ(crane->GetState(), oCK7EntityCpntCraneController::Death) << "the tower's end sent \"BOSS_DESTROYED\"";
	EXPECT_FALSE(marker->IsActivated());
	EXPECT_EQ(m_oScene.GrabHud().m_oCalls.Count("HideBossBar"), 1u) << "and the bar left with the crane";
}

namespace
{
	// Each draw 499: the grab rather than the fall (its weight 1 against a
	// draw of 0.998 of 2), no placement or hover offsets to speak of.
	int oYardGrabDraw() { return 499; }
} // namespace

TEST_F(K7QuarryYard, BlowsOnTheCraneLyingWithTheStoneTakeItBack)
{
	auto* crane = On<oCK7EntityCpntCraneController>("QuarryCrane");
	ASSERT_NE(crane, nullptr);
	for (oSK7DolmarElementalState::EType e : {oSK7DolmarElementalState::Rock, oSK7DolmarElementalState::Magnetic})
		m_oScene.SetFightingUpgradeUnlocked(oSK7DolmarElementalState::GetUpgrade(e), true, false, true);
	SpawnHeroesAway();
	m_oScene.SetDolmarAvailable(true, true);
	struct oSDraws
	{
		oTK7RandomSource m_pPrevious = oK7SetRandomSource(&oYardGrabDraw);
		~oSDraws() { oK7SetRandomSource(m_pPrevious); }
	} const draws;
	auto const runTo = [&](unsigned state) {
		for (int i = 0; i < 800 && crane->GetState() != state; ++i)
			Frame(0.05f);
		return crane->GetState() == state;
	};
	ASSERT_TRUE(runTo(oCK7EntityCpntCraneController::GrabAttack));
	EXPECT_EQ(crane->GetTarget(), m_oHero2.m_pEntity) << "the grab goes for the stone's holder";
	ASSERT_TRUE(runTo(oCK7EntityCpntCraneController::Raise));
	ASSERT_TRUE(crane->HoldsDolmar()) << "he stood still: the stone taken";
	EXPECT_FALSE(m_oScene.IsDolmarAvailable());
	ASSERT_TRUE(runTo(oCK7EntityCpntCraneController::OnGroundDolmar)) << "holding it, the crush";

	// A blow a frame, as the heroes strike: each is a try.
	auto* tower = On<oCEntityCpntHitPoint>("QuarryTower");
	ASSERT_NE(tower, nullptr);
	oCK7Damage damage;
	damage.m_fDamage = 5.f;
	oCEntityHitData hit;
	hit.m_pDamage = &damage;
	hit.m_v3Position = crane->GetEntity()->GetPosition();
	for (unsigned i = 1; i < 10; ++i)
	{
		crane->Hit(hit);
		Frame(0.05f);
		EXPECT_EQ(crane->GetTryCount(), i);
	}
	EXPECT_TRUE(crane->HoldsDolmar()) << "nine blows";
	EXPECT_EQ(crane->GetState(), oCK7EntityCpntCraneController::OnGroundDolmar);
	crane->Hit(hit);
	Frame(0.05f);
	EXPECT_FALSE(crane->HoldsDolmar()) << "the tenth takes the stone back";
	EXPECT_TRUE(m_oScene.IsDolmarAvailable()) << "back with the stone's holder";
	EXPECT_EQ(m_oHero2.m_pController->m_oCalls.Count("ChangeStateToGrabDolmar"), 1u);
	EXPECT_EQ(crane->GetState(), oCK7EntityCpntCraneController::Raise);
	EXPECT_EQ(tower->GetHitPoint(), 30.f) << "blows on the crane holding the stone never reach the tower";
}

TEST_F(K7QuarryYard, TheCrateStackBreaksCrateByCrate)
{
	auto* stack = On<oCK7EntityCpntCrateStack>("QuarryCrateStack");
	ASSERT_NE(stack, nullptr);
	ASSERT_EQ(stack->GetCrates().GetLength(), 3u) << "its spawner's three crates";
	EXPECT_FLOAT_EQ(stack->GetBaseHeight(), 0.f);
	EXPECT_FLOAT_EQ(stack->GrabEntity().GetPosition().m_fY, 1.5f) << "centred on three 1 m crates";
	oCEntity* middle = stack->GetCrates()[1].m_pEntity;
	oCEntity* top = stack->GetCrates()[2].m_pEntity;
	EXPECT_FLOAT_EQ(top->GetPosition().m_fY, 2.f);
	EXPECT_FLOAT_EQ(top->GetPosition().m_fX, -2.5f);
	bool middleGone = false;
	struct oSGone
	{
		bool* m_pFlag;
		void On(oCEntity&) { *m_pFlag = true; }
	} gone{&middleGone};
	middle->m_oDestroyedSignal.Add(&gone, &oSGone::On);
	oCK7Damage damage;
	oCEntityHitData hit;
	hit.m_pDamage = &damage;
	hit.m_v3Position = oCVec3(-2.5f, 1.5f, -6.f);
	stack->Hit(hit);
	ASSERT_EQ(stack->GetCrates().GetLength(), 2u);
	for (int i = 0; i < 40; ++i)
		Frame();
	EXPECT_TRUE(middleGone) << "the crate's own listeners break it";
	EXPECT_FALSE(stack->IsFalling());
	EXPECT_FLOAT_EQ(top->GetPosition().m_fY, 1.f) << "the top crate fell into the freed place";
}

TEST_F(K7QuarryYard, TheTentSendsItsGruntsOutOfTheDoor)
{
	auto* tent = On<oCK7EntityCpntTentController>("QuarryTent");
	ASSERT_NE(tent, nullptr);
	EXPECT_EQ(tent->GetMaxEnemies(), 2u);
	for (int i = 0; i < 170; ++i)
		Frame();
	EXPECT_TRUE(tent->GetSpawnedEnemies().IsEmpty()) << "2.8 s: none yet";
	for (int i = 0; i < 20; ++i)
		Frame();
	ASSERT_EQ(tent->GetSpawnedEnemies().GetLength(), 2u) << "3 s: two Grunts";
	for (oCEntity* grunt : tent->GetSpawnedEnemies())
	{
		auto* brain = Find<oCK7EntityCpntCrazyEnemyController>(*grunt);
		ASSERT_NE(brain, nullptr);
		EXPECT_TRUE(brain->IsStateForcedToMove() || grunt->GetPosition().m_fX < 2.8f) << "sent out west, through the door";
	}
}

namespace
{
	// Where the level's heroes stand while the tent's Grunts come out.
	struct TentRow
	{
		oCVec3 m_v3Heroes;
		bool m_bNear;
		char const* m_szWhy;
	};

	class K7QuarryTent : public K7QuarryYard, public ::testing::WithParamInterface<TentRow>
	{
	};

	TentRow const c_aTentRows[] = {
		{oCVec3(0.f, 0.f, -14.f), true, "heroes 3.6 m from the tent: the Grunts come for them"},
		{oCVec3(0.f, 0.f, 60.f), false, "heroes 71 m away: the Grunts sleep where they came out"},
	};
} // namespace

// The tent's door faces west (its local +Z): its Grunts appear in the
// doorway, walk out, and from there are enemies like any other.
TEST_P(K7QuarryTent, ItsGruntsLeaveByTheDoorAndGoOnAsEnemies)
{
	TentRow const& row = GetParam();
	SCOPED_TRACE(row.m_szWhy);
	auto* tent = On<oCK7EntityCpntTentController>("QuarryTent");
	ASSERT_NE(tent, nullptr);
	oCEntity* heroes[] = {m_oScene.GrabBrannic().m_pEntity, m_oScene.GrabGorvald().m_pEntity};
	ASSERT_TRUE(heroes[0] && heroes[1]) << "the level's own heroes";
	heroes[0]->Teleport(row.m_v3Heroes, oCQuaternion::Identity);
	heroes[1]->Teleport(row.m_v3Heroes + oCVec3(-1.f, 0.f, 0.f), oCQuaternion::Identity);
	// The roads' frame: 1/20 s. The Grunts come 3 s after the start.
	int frames = 0;
	while (tent->GetSpawnedEnemies().GetLength() < 2u && frames < 80)
	{
		Frame(0.05f);
		++frames;
	}
	ASSERT_EQ(tent->GetSpawnedEnemies().GetLength(), 2u) << "two Grunts by 4 s";
	std::vector<oCEntity*> const grunts(tent->GetSpawnedEnemies().begin(), tent->GetSpawnedEnemies().end());
	auto brain = [](oCEntity* grunt) { return Find<oCK7EntityCpntCrazyEnemyController>(*grunt); };
	for (oCEntity* grunt : grunts)
		ASSERT_NE(brain(grunt), nullptr);

	// Within 2 s each is done with being sent out, standing clear of the
	// tent's box (x 1.6 to 4.0, z -12.2 to -9.8: its 0.35 m half width west
	// of x 1.6) before the door; near heroes keep it awake, far ones put it
	// to sleep there.
	std::vector<int> left(grunts.size(), -1);
	std::vector<oCVec3> out(grunts.size(), oCVec3(0.f, 0.f, 0.f));
	for (int i = 0; i <= 40; ++i)
	{
		for (size_t k = 0; k < grunts.size(); ++k)
			for (size_t k = 0; k < grunts.size(); ++k)
				if (left[k] < 0 && !brain(grunts[k])->IsStateForcedToMove())
				{
					left[k] = i;
					out[k] = grunts[k]->GetPosition();
				}
		Frame(0.05f);
	}
	for (size_t k = 0; k < grunts.size(); ++k)
	{
		SCOPED_TRACE(k);
		ASSERT_GE(left[k], 0) << "still sent out after 2 s; state " << unsigned(brain(grunts[k])->GetState());
		EXPECT_LT(out[k].m_fX, 1.6f - 0.35f) << "out of the box, west: at " << out[k].m_fX << ", " << out[k].m_fZ;
		EXPECT_LT(std::fabs(out[k].m_fZ + 11.f), 1.2f) << "before the door, not round a side: z " << out[k].m_fZ;
		EXPECT_EQ(brain(grunts[k])->IsStateEntitySleep(), !row.m_bNear) << "state " << unsigned(brain(grunts[k])->GetState());
	}
	if (!row.m_bNear)
		return;

	// Near heroes are found and chased: within 4 s more each Grunt has been
	// in combat and come within its 2.5 m attack range of a hero.
	auto nearest = [&](oCEntity* grunt) {
		float best = 1e9f;
		for (oCEntity* hero : heroes)
		{
			oCVec3 d = hero->GetPosition() - grunt->GetPosition();
			d.m_fY = 0.f;
			best = std::min(best, std::sqrt(d.GetSquareNorm()));
		}
		return best;
	};
	std::vector<bool> fought(grunts.size(), false), reached(grunts.size(), false);
	for (int i = 0; i < 80; ++i)
	{
		Frame(0.05f);
		for (size_t k = 0; k < grunts.size(); ++k)
		{
			auto const* b = brain(grunts[k]);
			fought[k] = fought[k] || b->IsStateAggro() || b->IsStateMoveToAttack() || b->IsStateAttack();
			reached[k] = reached[k] || nearest(grunts[k]) < 2.5f;
		}
	}
	for (size_t k = 0; k < grunts.size(); ++k)
	{
		EXPECT_TRUE(fought[k]) << "Grunt " << k << " in combat; state " << unsigned(brain(grunts[k])->GetState());
		EXPECT_TRUE(reached[k]) << "Grunt " << k << " within reach of a hero; " << nearest(grunts[k]) << " m";
	}
}

INSTANTIATE_TEST_SUITE_P(Rows, K7QuarryTent, ::testing::ValuesIn(c_aTentRows),
	[](::testing::TestParamInfo<TentRow> const& info) { return std::string(info.param.m_bNear ? "HeroesNear" : "HeroesFar"); });

TEST_F(K7QuarryYard, TheMagneticFragmentUnlocksTheStonesMagneticElement)
{
	auto* shard = On<oCK7EntityCpntCollectible>("QuarryMagnetShard");
	auto* stone = On<oCK7EntityCpntDolmarController>("QuarryStone");
	ASSERT_NE(shard, nullptr);
	ASSERT_NE(stone, nullptr);
	EXPECT_TRUE(shard->Settings().m_bSaved);
	unsigned const magnetic = oSK7DolmarElementalState::GetUpgrade(oSK7DolmarElementalState::Magnetic);
	// The stone's Rock as a new game has it; the stone back in play.
	m_oScene.SetFightingUpgradeUnlocked(oSK7DolmarElementalState::GetUpgrade(oSK7DolmarElementalState::Rock), true, false, true);
	m_oScene.SetDolmarAvailable(true, true);
	ASSERT_FALSE(m_oScene.GetFightingUpgradeUnlocked(magnetic));
	EXPECT_FALSE(m_oScene.HaveADolmarFragment()) << "no element to choose: the wheel stays shut";
	stone->ChangeElementalState(oSK7DolmarElementalState::Magnetic);
	EXPECT_EQ(stone->GetElementalState(), oSK7DolmarElementalState::Rock) << "locked until the fragment is taken";
	SpawnHeroesAway();
	oCVec3 const at = shard->GrabEntity().GetPosition();
	EXPECT_NEAR(at.m_fY, 0.15f, 1e-4f);

	// Rows: where hero 1's feet stand from the shard (on the yard's floor)
	// and whether that takes it.
	struct Row
	{
		float m_fOffX;
		bool m_bTaken;
		char const* m_szWhy;
	} const rows[] = {
		{0.45f, false, "beyond the pickup's 0.4 m"},
		{0.3f, true, "a hero running over it: feet on the floor within 0.4 m"},
	};
	oCK7CallRecord const& calls = m_oScene.GrabHud().m_oCalls;
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		m_oHero1.m_pEntity->Teleport(oCVec3(at.m_fX + row.m_fOffX, 0.f, at.m_fZ), oCQuaternion::Identity);
		Frame(0.05f);
		EXPECT_EQ(shard->IsCollected(), row.m_bTaken);
		EXPECT_EQ(m_oScene.GetFightingUpgradeUnlocked(magnetic), row.m_bTaken) << "\"UNLOCK_MAGNETIC_DOLMAR\" heard by the scene";
		EXPECT_EQ(calls.Count("ShowFightingUpgradeDiscoveryMessage"), row.m_bTaken ? 1u : 0u) << "with its discovery message";
	}
	EXPECT_TRUE(m_oScene.HaveADolmarFragment()) << "the wheel opens now";
	stone->ChangeElementalState(oSK7DolmarElementalState::Magnetic);
	EXPECT_EQ(stone->GetElementalState(), oSK7DolmarElementalState::Magnetic);

	// Saved: its level's state read back keeps it taken, with no second unlock.
	m_oHero1.m_pEntity->Teleport(oCVec3(60.f, 0.f, 60.f), oCQuaternion::Identity);
	auto* spawner = dynamic_cast<oCEntitySpawnerGo*>(m_pLevel->GrabLevel().FindGameObjectByName(oCTStrLiteral<char>("QuarryMagnetShard")));
	ASSERT_NE(spawner, nullptr);
	oCEntitySpawnerGoState saved, read;
	spawner->SaveGoState(saved);
	ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(saved, true), true));
	spawner->LoadGoState(read);
	auto* again = On<oCK7EntityCpntCollectible>("QuarryMagnetShard");
	ASSERT_NE(again, nullptr);
	EXPECT_TRUE(again->IsCollected());
	Frame(0.05f);
	EXPECT_EQ(calls.Count("ShowFightingUpgradeDiscoveryMessage"), 1u);
}

// The quarry's main quest runs from the start; each row's deed completes its
// own objective (either gate's move the gate objective, the tower's end the
// crane's), and the last completes the quest. A save of the quest's state
// read back keeps what was done.
TEST_F(K7QuarryYard, TheQuestCountsAGatesMoveAndTheCranesEnd)
{
	auto* spawner = dynamic_cast<oCEntitySpawnerGo*>(m_pLevel->GrabLevel().FindGameObjectByName(oCTStrLiteral<char>("QuarryQuest")));
	ASSERT_TRUE(spawner && spawner->GetEntity());
	auto quest = [&] { return spawner->GetEntity() ? Find<oCK7EntityCpntQuestController>(*spawner->GetEntity()) : nullptr; };
	auto objective = [&](char const* name) {
		return spawner->GetEntity() ? static_cast<oCK7EntityCpntQuestObjective*>(spawner->GetEntity()->FindFirstEntityCpnt(oCHashId(name), false))
									: nullptr;
	};
	SpawnHeroesAway();
	Frame(0.05f);
	ASSERT_NE(quest(), nullptr);
	EXPECT_TRUE(quest()->IsActivated()) << "on from the start";
	EXPECT_FALSE(quest()->m_bCompleted);
	for (char const* name : {"MoveGate", "Crane"})
	{
		ASSERT_NE(objective(name), nullptr) << name;
		EXPECT_TRUE(objective(name)->IsActivated()) << name;
		EXPECT_FALSE(objective(name)->m_bCompleted) << name;
	}

	auto push = [&](char const* gate, oCVec3 const& offset) {
		auto* block = On<oCK7EntityCpntMetallicMovableController>(gate);
		ASSERT_NE(block, nullptr) << gate;
		Push(*block, offset);
		EXPECT_TRUE(block->IsMoving()) << gate;
	};
	struct Row
	{
		char const* m_szWhy;
		std::function<void()> m_fnDo;
		bool m_bGate, m_bCrane;
	} const rows[] = {
		{"the magnet gate pushed", [&] { push("QuarryMagnetGate", oCVec3(3.f, 0.f, 0.f)); }, true, false},
		{"the line gate pushed: nothing more", [&] { push("QuarryLineGate", oCVec3(0.f, 0.f, 2.f)); }, true, false},
		{"the tower's end", [&] {
			 auto* tower = On<oCEntityCpntHitPoint>("QuarryTower");
			 ASSERT_NE(tower, nullptr);
			 tower->LoseHitPoints(30.f);
		 },
			true, true},
	};
	for (Row const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		row.m_fnDo();
		for (int k = 0; k < 3; ++k)
			Frame(0.05f);
		EXPECT_EQ(objective("MoveGate")->m_bCompleted, row.m_bGate);
		EXPECT_EQ(objective("Crane")->m_bCompleted, row.m_bCrane);
		EXPECT_EQ(quest()->m_bCompleted, row.m_bGate && row.m_bCrane) << "complete with its last objective";

		// Saved and read back (Continue): what was done stays done.
		oCEntitySpawnerGoState saved, read;
		spawner->SaveGoState(saved);
		ASSERT_TRUE(oTestLoadObject(read, oTestSaveObject(saved, true), true));
		spawner->LoadGoState(read);
		Frame(0.05f);
		ASSERT_TRUE(quest() && objective("MoveGate") && objective("Crane"));
		EXPECT_EQ(objective("MoveGate")->m_bCompleted, row.m_bGate) << "read back";
		EXPECT_EQ(objective("Crane")->m_bCompleted, row.m_bCrane) << "read back";
		EXPECT_EQ(quest()->m_bCompleted, row.m_bGate && row.m_bCrane) << "read back";
	}
}
