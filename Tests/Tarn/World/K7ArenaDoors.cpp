// The arena's door pair as the cooked level holds it: the level's Brannic
// (the player's hero) stepping into the terrace door's zone is carried to
// the entrance door, Gorvald (his partner) with him in the same detection,
// and the dog put behind Gorvald when his trip ends; the entrance door does
// not take them back while they walk out of it.

#include <gtest/gtest.h>

#include "K7ArenaLevelFixture.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/World/oK7EntityCpntSimpleTeleportDoorController.h"

#include <cmath>
#include <string>

namespace
{
	float oDoorDistanceXZ(oCVec3 const& a, oCVec3 const& b) { return std::hypot(a.m_fX - b.m_fX, a.m_fZ - b.m_fZ); }

	class K7ArenaDoors : public K7ArenaLevelFixture
	{
	protected:
		// The waves ended and their enemies gone: nothing but the doors here.
		void ClearWaves()
		{
			oCEntity* waves = EntityOf("GruntSpawner");
			ASSERT_NE(waves, nullptr);
			oIEntityCpnt::SafeActivate(waves->FindFirstEntityCpnt(oCHashId("Wave3End"), false));
			for (char const* name : {"Wave", "Wave2", "Wave3"})
			{
				auto* wave = Named<oCK7EntityCpntEnemyWave>(*waves, name);
				ASSERT_NE(wave, nullptr);
				oIEntityCpnt::SafeDeactivate(wave);
				for (int i = 0; i < 600 && !wave->GetAlive().IsEmpty(); ++i)
				{
					wave->GetAlive()[0]->Despawn(false);
					Frame();
				}
			}
		}
	};
} // namespace

TEST_F(K7ArenaDoors, TheTerraceDoorCarriesBothHeroesAndTheDogToTheEntrance)
{
	ClearWaves();
	auto* terrace = Find<oCK7EntityCpntSimpleTeleportDoorController>(*EntityOf("ArenaDoorTerrace"));
	auto* entrance = Find<oCK7EntityCpntSimpleTeleportDoorController>(*EntityOf("ArenaDoorEntrance"));
	oSK7HeroSlot& brannic = m_oScene.GrabBrannic();
	oSK7HeroSlot& gorvald = m_oScene.GrabGorvald();
	oCEntity* dog = m_oScene.GetPipkin();
	ASSERT_TRUE(terrace && entrance && brannic.m_pEntity && brannic.m_pController && gorvald.m_pEntity && gorvald.m_pController && dog);
	// The heroes and the dog beside the terrace door, Brannic into its zone.
	oCVec3 const door = terrace->GrabEntity().GetPosition();
	gorvald.m_pEntity->Teleport(door + oCVec3(2.5f, 0.f, -1.f), oCQuaternion::Identity);
	dog->Teleport(door + oCVec3(3.f, 0.f, -2.f), oCQuaternion::Identity);
	Frames(10);
	brannic.m_pEntity->Teleport(door + oCVec3(0.f, 0.f, 0.5f), oCQuaternion::Identity);
	Frame();
	Frame();
	EXPECT_TRUE(terrace->IsInTransit(*brannic.m_pController)) << "Brannic on his trip";
	EXPECT_TRUE(terrace->IsInTransit(*gorvald.m_pController)) << "Gorvald sent with him, in the same detection";

	// Through, and out of the entrance door: each within reach of its point B.
	oCVec3 const out = entrance->m_v3ExitPoint;
	struct
	{
		char const* m_szWho;
		oCEntity* m_pEntity;
		float m_fReach;
	} const rows[] = {
		{"Brannic", brannic.m_pEntity, 0.6f},
		{"Gorvald", gorvald.m_pEntity, 0.6f},
		{"the dog, put behind Gorvald", dog, 1.5f},
	};
	int frames = 0;
	auto arrived = [&] {
		for (auto const& row : rows)
			if (oDoorDistanceXZ(row.m_pEntity->GetPosition(), out) > row.m_fReach)
				return false;
		return !terrace->IsInTransit(*brannic.m_pController) && !terrace->IsInTransit(*gorvald.m_pController);
	};
	for (; frames < 600 && !arrived(); ++frames)
		Frame();
	EXPECT_LT(frames, 600) << "all three out of the entrance door within ten seconds";
	for (auto const& row : rows)
		EXPECT_LT(oDoorDistanceXZ(row.m_pEntity->GetPosition(), out), row.m_fReach) << row.m_szWho;
	EXPECT_FALSE(entrance->IsInTransit(*brannic.m_pController)) << "the trip over: either door usable again";
	// Not taken back: a second later they are still by the entrance.
	Frames(60);
	EXPECT_LT(oDoorDistanceXZ(brannic.m_pEntity->GetPosition(), out), 3.f);
	EXPECT_GT(oDoorDistanceXZ(brannic.m_pEntity->GetPosition(), door), 10.f) << "not back on the terrace";
}

// Where a trip ends, at either door's point B, the door does not take the
// player's hero back: B lies beyond its zone's reach of his body node.
TEST_F(K7ArenaDoors, NeitherDoorTakesBackAHeroStandingOnItsPointB)
{
	ClearWaves();
	oSK7HeroSlot& brannic = m_oScene.GrabBrannic();
	ASSERT_TRUE(brannic.m_pEntity && brannic.m_pController);
	for (char const* name : {"ArenaDoorTerrace", "ArenaDoorEntrance"})
	{
		SCOPED_TRACE(name);
		auto* door = Find<oCK7EntityCpntSimpleTeleportDoorController>(*EntityOf(name));
		ASSERT_TRUE(door && door->GetTargetDoor());
		brannic.m_pEntity->Teleport(door->m_v3ExitPoint, oCQuaternion::Identity);
		bool taken = false;
		for (int k = 0; k < 30; ++k)
		{
			Frame();
			taken = taken || door->IsInTransit(*brannic.m_pController) || door->GetTargetDoor()->IsInTransit(*brannic.m_pController);
		}
		EXPECT_FALSE(taken) << "standing on B, he is not sent through";
		EXPECT_LT(oDoorDistanceXZ(brannic.m_pEntity->GetPosition(), door->m_v3ExitPoint), 0.5f);
	}
}

// The trip at the frame rates a slow machine runs: the heroes walk out onto
// the entrance door's point B, beyond its zone, and are not sent back,
// whatever the frame time (at 20 frames a second a walk-out that stopped
// within two steps of B ended inside the zone: the pair went to and fro).
TEST_F(K7ArenaDoors, AtAnyFrameRateTheTripEndsOnPointBAndIsNotTakenBack)
{
	ClearWaves();
	for (float const dt : {1.f / 60.f, 1.f / 20.f})
	{
		SCOPED_TRACE(1.f / dt);
		auto* terrace = Find<oCK7EntityCpntSimpleTeleportDoorController>(*EntityOf("ArenaDoorTerrace"));
		auto* entrance = Find<oCK7EntityCpntSimpleTeleportDoorController>(*EntityOf("ArenaDoorEntrance"));
		oSK7HeroSlot& brannic = m_oScene.GrabBrannic();
		oSK7HeroSlot& gorvald = m_oScene.GrabGorvald();
		ASSERT_TRUE(terrace && entrance && brannic.m_pController && gorvald.m_pController);
		oCVec3 const door = terrace->GrabEntity().GetPosition();
		gorvald.m_pEntity->Teleport(door + oCVec3(2.5f, 0.f, -1.f), oCQuaternion::Identity);
		for (int k = 0; k < 10; ++k)
			Frame(dt);
		brannic.m_pEntity->Teleport(door + oCVec3(0.f, 0.f, 0.5f), oCQuaternion::Identity);
		Frame(dt);
		Frame(dt);
		ASSERT_TRUE(terrace->IsInTransit(*brannic.m_pController));
		auto inTransit = [&](oSK7HeroSlot const& hero) { return terrace->IsInTransit(*hero.m_pController) || entrance->IsInTransit(*hero.m_pController); };
		int frames = 0;
		for (; frames < 300 && (inTransit(brannic) || inTransit(gorvald)); ++frames)
			Frame(dt);
		ASSERT_LT(frames, 300) << "both out of their trip";
		oCVec3 const out = entrance->m_v3ExitPoint;
		EXPECT_LT(oDoorDistanceXZ(brannic.m_pEntity->GetPosition(), out), 0.05f) << "Brannic on B";
		EXPECT_LT(oDoorDistanceXZ(gorvald.m_pEntity->GetPosition(), out), 0.5f) << "Gorvald on B, beside him (their bodies keep apart)";
		bool back = false;
		for (int k = 0; k < int(1.f / dt); ++k)
		{
			Frame(dt);
			back = back || inTransit(brannic) || inTransit(gorvald);
		}
		EXPECT_FALSE(back) << "not taken back through either door within a second";
		// Back from the entrance for the next frame rate, out of every zone.
		brannic.m_pEntity->Teleport(oCVec3(0.f, 0.f, 0.f), oCQuaternion::Identity);
		gorvald.m_pEntity->Teleport(oCVec3(1.f, 0.f, 0.f), oCQuaternion::Identity);
		for (int k = 0; k < 10; ++k)
			Frame(dt);
	}
}
