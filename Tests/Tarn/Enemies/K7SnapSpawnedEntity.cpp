// The snap-spawned entity on the headless enemy world: a Brute whose enemy
// spawner ("ShieldSpawn", own spawner, locator 0.5 right and 1 up) brings
// a Shield that the component keeps on the locator, moves with its carrier,
// pauses on sleep, tips over on release, and sends prefixed events to.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Objects/oGameNamedEvent.h"
#include "Enemies/K7EnemyWorld.h"
#include "Tarn/Enemies/oK7SnapSpawnedEntity.h"

namespace
{
	struct K7SnapLevel
	{
		K7EnemyWorld m_oWorld;
		oCEntitySettingsGo* m_pBrute = nullptr;
		oCK7EntityCpntEnemySpawnerSettings* m_pSpawner = nullptr;
		oCK7EntityCpntSnapSpawnedEntitySettings* m_pSnap = nullptr;
		oCEntity* m_pCarrier = nullptr;
		oCK7EntityCpntSnapSpawnedEntity* m_pCpnt = nullptr;
		std::vector<std::string> m_asEvents; // raised on the shield

		K7SnapLevel()
		{
			m_oWorld.Add<oCEntityCpntStateSettings>(m_oWorld.AddModel("Shield"), "Look");
			m_pBrute = &m_oWorld.AddModel("Brute");
			m_pSpawner = &m_oWorld.Add<oCK7EntityCpntEnemySpawnerSettings>(*m_pBrute, "ShieldSpawn");
			m_pSpawner->m_oEntityModel.SetTargetName(oCTStrLiteral<char>("Shield"));
			m_pSpawner->m_bOwnSpawner = true;
			m_pSpawner->m_oSpawnLocator.m_m4Offset = oCMatrix4::Identity;
			m_pSpawner->m_oSpawnLocator.m_m4Offset.SetTranslation(oCVec3(0.5f, 1.f, 0.f));
			m_pSnap = &m_oWorld.Add<oCK7EntityCpntSnapSpawnedEntitySettings>(*m_pBrute, "Snap");
			m_pSnap->m_oSpawnerCpnt.SetCpntName(oCTStrLiteral<char>("ShieldSpawn"));
		}
		void Start()
		{
			m_pCarrier = &m_oWorld.Spawn(*m_pBrute, oCVec3(4.f, 0.f, 4.f));
			m_pCpnt = K7EnemyWorld::Find<oCK7EntityCpntSnapSpawnedEntity>(*m_pCarrier, "Snap");
			if (Shield())
				Shield()->m_oNamedEventSignal.Add(this, &K7SnapLevel::OnEvent);
		}
		void Stop()
		{
			if (Shield())
				Shield()->m_oNamedEventSignal.Remove(this, &K7SnapLevel::OnEvent);
		}
		oCEntity* Shield() const { return m_pCpnt ? m_pCpnt->GetSubEntity() : nullptr; }
		void OnEvent(oCGameNamedEvent const& e) { m_asEvents.push_back(e.GetName().GetPtr()); }
		void Raise(char const* name) { m_pCarrier->TriggerEvent(oCGameNamedEvent(oCTStr<char>(name))); }
	};

	void ExpectSnapNear(oCVec3 const& a, oCVec3 const& b, char const* why)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, 1e-4f) << why;
		EXPECT_NEAR(a.m_fY, b.m_fY, 1e-4f) << why;
		EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-4f) << why;
	}
} // namespace

// Events named prefix + one character + name reach the sub-entity as name.
TEST(K7SnapSpawnedEntity, RelaysPrefixedEvents)
{
	struct
	{
		char const* m_szEvent;
		char const* m_szArrives; // null: not relayed
		char const* m_szWhy;
	} const rows[] = {
		{"SUB_ATTACK", "ATTACK", "the prefix and its separator go"},
		{"SUB_A", "A", "two characters past the prefix"},
		{"SUB", nullptr, "the prefix alone"},
		{"SUB_", nullptr, "the prefix and one character"},
		{"SUBXHIT", "HIT", "any one separator"},
		{"ATTACK", nullptr, "no prefix"},
		{"sub_ATTACK", nullptr, "the prefix is matched as typed"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		K7SnapLevel level;
		level.Start();
		ASSERT_NE(level.Shield(), nullptr);
		level.Raise(row.m_szEvent);
		std::vector<std::string> const expected = row.m_szArrives ? std::vector<std::string>{row.m_szArrives} : std::vector<std::string>{};
		EXPECT_EQ(level.m_asEvents, expected);
		level.Stop();
	}
}

// Glued to the locator every frame, carried at once by the carrier's moves;
// asleep, it stays where it is but is still carried.
TEST(K7SnapSpawnedEntity, GluedCarriedAndAsleep)
{
	K7SnapLevel level;
	level.Start();
	ASSERT_NE(level.Shield(), nullptr);
	EXPECT_TRUE(level.m_pCpnt->IsConnectedToPostUpdate());
	level.m_oWorld.Frame();
	ExpectSnapNear(level.Shield()->GetPosition(), oCVec3(4.5f, 1.f, 4.f), "on the locator");
	level.m_pCarrier->SetPosition(oCVec3(10.f, 0.f, 4.f));
	ExpectSnapNear(level.Shield()->GetPosition(), oCVec3(10.5f, 1.f, 4.f), "moved with its carrier at once");
	oCQuaternion turn;
	turn.SetFromAxisAngle(oCVec3(0.f, 1.f, 0.f), 3.14159265f);
	level.m_pCarrier->SetOrientation(turn);
	level.m_oWorld.Frame();
	ExpectSnapNear(level.Shield()->GetPosition(), oCVec3(9.5f, 1.f, 4.f), "the turned locator");

	level.Raise("ENTITY_SLEEP");
	EXPECT_TRUE(level.m_pCpnt->IsSleeping());
	level.Shield()->SetPosition(oCVec3(0.f, 5.f, 0.f));
	level.m_oWorld.Frame();
	ExpectSnapNear(level.Shield()->GetPosition(), oCVec3(0.f, 5.f, 0.f), "asleep: not glued");
	level.m_pCarrier->SetPosition(oCVec3(11.f, 0.f, 4.f));
	ExpectSnapNear(level.Shield()->GetPosition(), oCVec3(10.5f, 1.f, 4.f), "asleep: still carried by the last offset");
	level.Raise("ENTITY_WAKE");
	level.m_pCarrier->SetPosition(oCVec3(12.f, 0.f, 4.f));
	level.m_oWorld.Frame();
	ExpectSnapNear(level.Shield()->GetPosition(), oCVec3(11.5f, 1.f, 4.f), "awake: glued again");
	EXPECT_TRUE(level.m_asEvents.empty()) << "sleep and wake are not relayed";
	level.Stop();
}

// Release: an upright sub-entity is tipped about its own Z, a lying one
// keeps its orientation; the next activation links it again, unspawned.
TEST(K7SnapSpawnedEntity, ReleaseTipsTheUprightOne)
{
	for (bool upright : {true, false})
	{
		SCOPED_TRACE(upright ? "upright" : "lying");
		K7SnapLevel level;
		level.Start();
		ASSERT_NE(level.Shield(), nullptr);
		level.m_oWorld.Frame();
		oCEntity* shield = level.Shield();
		if (!upright)
		{
			oCQuaternion lying;
			lying.SetFromAxisAngle(oCVec3(1.f, 0.f, 0.f), 1.5707964f);
			shield->SetOrientation(lying);
		}
		oCQuaternion const before = shield->GetOrientation();
		oIEntityCpnt::SafeDeactivate(level.m_pCpnt);
		oCQuaternion const after = shield->GetOrientation();
		if (upright)
		{
			EXPECT_LT(after.ComputeUp().m_fY, 0.2f) << "tipped over";
			EXPECT_NEAR(after.ComputeAt().m_fZ, before.ComputeAt().m_fZ, 1e-4f) << "about its own Z";
			float const angle = before.ComputeAngleWith(after); // 2 acos of the dot: either way round
			EXPECT_NEAR(std::fmin(angle, 6.2831853f - angle), 1.4159265f, 1e-3f) << "the stored turn, not a right angle";
		}
		else
			EXPECT_EQ(after.Dot(before), before.Dot(before)) << "left as it lay";
		EXPECT_EQ(level.m_asEvents, std::vector<std::string>{"ENTITY_UNLINKED"});
		EXPECT_FALSE(level.m_pCpnt->IsConnectedToPostUpdate());
		level.m_pCarrier->SetPosition(oCVec3(20.f, 0.f, 0.f));
		EXPECT_NE(shield->GetPosition().m_fX, 20.5f) << "released: no longer carried";
		oIEntityCpnt::SafeActivate(level.m_pCpnt);
		EXPECT_EQ(level.Shield(), shield) << "linked again without spawning";
		EXPECT_EQ(level.m_asEvents.back(), "ENTITY_LINKED");
		level.Stop();
	}
}

// No spawner, or a spawner that spawns nothing: no sub-entity, no gluing.
TEST(K7SnapSpawnedEntity, NothingToGlue)
{
	for (bool spawner : {true, false})
	{
		SCOPED_TRACE(spawner ? "the spawner's model is missing" : "no spawner");
		K7SnapLevel level;
		if (spawner)
			level.m_pSpawner->m_oEntityModel.SetTargetName(oCTStrLiteral<char>("Nothing"));
		else
			level.m_pSnap->m_oSpawnerCpnt.SetCpntName(oCTStrLiteral<char>("Nobody"));
		level.Start();
		EXPECT_EQ(level.Shield(), nullptr);
		EXPECT_TRUE(level.m_pCpnt->IsActivated());
		EXPECT_FALSE(level.m_pCpnt->IsConnectedToPostUpdate());
		level.Raise("SUB_ATTACK");
		level.m_pCarrier->SetPosition(oCVec3(1.f, 0.f, 1.f));
		level.m_oWorld.Frame();
	}
}

// Losing the sub-entity deactivates the component; the next activation
// spawns again.
TEST(K7SnapSpawnedEntity, LostSubEntitySpawnsAgain)
{
	K7SnapLevel level;
	level.Start();
	oCEntity* shield = level.Shield();
	ASSERT_NE(shield, nullptr);
	level.Stop();
	shield->DestroyEntity();
	level.m_oWorld.Frame();
	EXPECT_EQ(level.Shield(), nullptr);
	EXPECT_FALSE(level.m_pCpnt->IsActivated());
	oIEntityCpnt::SafeActivate(level.m_pCpnt);
	EXPECT_NE(level.Shield(), nullptr) << "a new one";
}
