// The dead zone: its water level, enemies killed (drowned in water), the
// heroes brought back or swimming, other entities despawned once. The
// detector's contact records are typed by hand: one per touched owner.

#include "../K7GameSceneFixture.h"
#include "../LegacyForms.h"

#include "Basis/oGameReport.h"
#include "Enemies/K7EnemyFight.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Logic/oEntityCpntStates.h"
#include "Support/TestReflection.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntDamage.h"
#include "Tarn/World/oK7EntityCpntCollectible.h"
#include "Tarn/World/oK7EntityCpntDolmarController.h"
#include "Tarn/World/Zones/oK7EntityCpntDeadZone.h"

#include <string>
#include <vector>

namespace
{
	template <class T>
	T* oDeadZoneNew(char const* name)
	{
		// Created through the class registry, like the objects the engine makes itself, and
		// returned as a bare pointer that the tests pass on to Template.
		T* s = oCTRegisterClass<T>::MetaClass()->template CreateObjectPtrT<T>();
		s->SetName(oCTStr<char>(name));
		return s;
	}

	// The record the detector hands over for a touched component.
	oCCollisionData oTouch(oIEntityCpnt& owner)
	{
		// The owner pointer doesn't tell its own type, so the class goes with it. The two must
		// agree, as the zone decides from the class whether the owner is a component.
		oCCollisionData data;
		data.m_pOwner = &owner;
		data.m_pOwnerMetaClass = owner.GetMetaClass();
		return data;
	}

	struct oSDeadZoneValues
	{
		// Values are stored as copies and in order, so a test can count the splashes and read the
		// first one after the calls.
		std::vector<oCEntityValueUnion> m_a;
		void On(oCEntityValueUnion const& v) { m_a.push_back(v); }
	};

	class K7DeadZone : public K7GameSceneFixture
	{
	protected:
		void SetUp() override
		{
			K7GameSceneFixture::SetUp();
			if (HasFatalFailure())
				return;
			m_oScene.GameStart();
		}
		struct oSZone
		{
			// The defaults give a dry zone that kills heroes, with a volume and a damage. Tests
			// name only what differs, in the order of declaration, as designated initializers
			// require.
			bool m_bWater = false, m_bKillHero = true, m_bIgnoreOthers = false;
			bool m_bVolume = true, m_bDamage = true;
		};
		// A zone entity at the height: a box volume 4 high (off: only its
		// bounds are read), a kill damage, the zone.
		oCK7EntityCpntDeadZone* SpawnZone(oSZone const& z, float height = 10.f)
		{
			auto* zone = oDeadZoneNew<oCK7EntityCpntDeadZoneSettings>("Zone");
			zone->m_bIsWater = z.m_bWater;
			zone->m_bKillHero = z.m_bKillHero;
			zone->m_bIgnoreOtherEntities = z.m_bIgnoreOthers;
			// The first list holds every component of the entity, the second those that are not to
			// start with it.
			std::vector<oIEntityCpntSettings*> cpnts = {zone}, inactive;
			if (z.m_bVolume)
			{
				auto* volume = oDeadZoneNew<oCEntityCpntCollisionVolumeSettings>("Volume");
				// Half sizes: 2 in y makes the box 4 high, so at the default height of 10 its top,
				// the water level, is 12.
				volume->m_oExtent.SetBox(oCVec3(3.f, 2.f, 3.f));
				volume->m_bGhost = true;
				cpnts.push_back(volume);
				inactive.push_back(volume);
			}
			if (z.m_bDamage)
			{
				auto* damage = oDeadZoneNew<oCK7EntityCpntDamageSettings>("Kill");
				// Far more than any hit points used here, so one hit is enough to kill.
				damage->m_oAmount.GrabDefaultValue().SetValue(1000.f);
				cpnts.push_back(damage);
			}
			oCEntity* entity = Spawn(Template(cpnts, inactive));
			// The entity is moved after it was spawned, so the zone has to take its level from the
			// move as well as from the start.
			entity->SetPosition(oCVec3(0.f, height, 0.f));
			return Find<oCK7EntityCpntDeadZone>(*entity);
		}
		// A plain spawned entity (a crate, a coin): one state.
		oCEntity* SpawnThing()
		{
			auto* look = oDeadZoneNew<oCEntityCpntStateSettings>("Look");
			return Spawn(Template({look}));
		}
		// Takes the first component there is, so the entity must have at least one.
		static oIEntityCpnt& AnyCpnt(oCEntity& e) { return *e.GetComponents()[0]; }
	};
} // namespace

// Rows of zones: the surface is the entity's height plus half the box's
// height times the scale, and follows the entity's moves.
TEST_F(K7DeadZone, TheWaterLevelComesFromTheBoxAndFollowsTheEntity)
{
	oCK7EntityCpntDeadZone* boxed = SpawnZone({});
	oCK7EntityCpntDeadZone* bare = SpawnZone({.m_bVolume = false});
	ASSERT_NE(boxed, nullptr);
	ASSERT_NE(bare, nullptr);
	struct oSRow
	{
		// The level is height + 2 * scale for the box: 10 + 2 = 12, 3 + 2 = 5, and 4 + 2 * 2 = 8.
		// The rows share one boxed zone and run in order, so the scale of 2 is still there after
		// the loop.
		char const* m_szWhy;
		oCK7EntityCpntDeadZone* m_pZone;
		float m_fHeight, m_fScaleY, m_fLevel;
	} const rows[] = {
		{"a box 4 high at height 10: 12", boxed, 10.f, 1.f, 12.f},
		{"moved to 3: 5", boxed, 3.f, 1.f, 5.f},
		{"scaled by 2 in y, moved to 4: half height 4", boxed, 4.f, 2.f, 8.f},
		{"no collision volume: the entity's height", bare, 10.f, 1.f, 10.f},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCEntity& e = row.m_pZone->GrabEntity();
		// The scale is set before the position, so the move finds it in place when the level is
		// worked out.
		e.SetScale(oCVec3(1.f, row.m_fScaleY, 1.f));
		e.SetPosition(oCVec3(0.f, row.m_fHeight, 0.f));
		EXPECT_FLOAT_EQ(row.m_pZone->GetWaterLevel(), row.m_fLevel);
	}
	oIEntityCpnt::SafeDeactivate(boxed);
	boxed->GrabEntity().SetPosition(oCVec3(0.f, 10.f, 0.f));
	// 10 + 2 * 2 = 14: had the zone stopped listening when switched off, the level would still be
	// 8.
	EXPECT_FLOAT_EQ(boxed->GetWaterLevel(), 14.f) << "still following while off (scale 2)";
}

// Enemies: the zone's damage kills; water only below the drowning depth,
// with the ordinary death type and one splash on the surface (a body left
// touching the zone is not dealt with again).
TEST(K7DeadZoneEnemies, EnemiesAreKilledDrownedOrLeftByDepth)
{
	struct oSRow
	{
		char const* m_szWhy;
		bool m_bWater, m_bDamage;
		float m_fEnemyY;
		bool m_bDead;
		oSEntityCpntEnemyDeathType::EType m_eType;
		unsigned m_uSplashes;
	} const rows[] = {
		{"water, 11.6: 11.6 + 0.5 is above 12, survives", true, true, 11.6f, false, oSEntityCpntEnemyDeathType::Normal, 0u},
		{"water, 11.4: drowns, an ordinary death", true, true, 11.4f, true, oSEntityCpntEnemyDeathType::Normal, 1u},
		{"a dry pit: the dead-zone death at any height", false, true, 11.9f, true, oSEntityCpntEnemyDeathType::DeadZone, 1u},
		{"no damage component: nobody is killed (the splash still plays)", false, false, 11.f, false, oSEntityCpntEnemyDeathType::Normal, 1u},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Each row gets a fighter and world of its own, since a killed enemy can't serve for the
		// next row.
		K7Fighter f;
		oCEntitySettingsGo& zoneModel = f.m_oWorld.AddModel("Zone");
		auto& zoneSettings = f.m_oWorld.Add<oCK7EntityCpntDeadZoneSettings>(zoneModel, "Zone");
		zoneSettings.SetActivateOnStart(true);
		zoneSettings.m_bIsWater = row.m_bWater;
		zoneSettings.m_oWaterFxCpnt.SetCpntName(oCTStrLiteral<char>("Splash"));
		f.m_oWorld.Add<oCEntityCpntCollisionVolumeSettings>(zoneModel, "Volume").m_oExtent.SetBox(oCVec3(3.f, 2.f, 3.f));
		if (row.m_bDamage)
		{
			auto& kill = f.m_oWorld.Add<oCK7EntityCpntDamageSettings>(zoneModel, "Kill");
			kill.m_oAmount.GrabDefaultValue().SetValue(1000.f);
			// The filter starts out shorter than the list of kinds, so it is filled up to Count
			// before the entry for enemies is set.
			kill.m_aFilter.InsertParamN(0, oCTriBool(), oSK7EntityCpntHittableFilter::Count);
			kill.m_aFilter[oSK7EntityCpntHittableFilter::Enemy] = oCTriBool(true);
			kill.SetActivateOnStart(true);
		}
		// The enemy answers damages aimed at enemies, as the game's templates do.
		f.m_pSettings->m_aoHittableFilter[oSK7EntityCpntHittableFilter::Enemy].GrabDefaultValue().SetValue(true);
		f.Spawn();
		oCEntity& zoneEntity = f.m_oWorld.Spawn(zoneModel, oCVec3(0.f, 10.f, 0.f));
		auto* zone = K7EnemyWorld::Find<oCK7EntityCpntDeadZone>(zoneEntity, "Zone");
		ASSERT_NE(zone, nullptr);
		ASSERT_FLOAT_EQ(zone->GetWaterLevel(), 12.f);
		oSDeadZoneValues splashes;
		zone->m_oSplashSignal.Add(&splashes, &oSDeadZoneValues::On);
		f.Frames(60); // past the hittable's least time between hits
		// x and z differ from the zone's own 0, which lets the splash checks tell the enemy's
		// place from the zone's.
		f.m_pEntity->SetPosition(oCVec3(2.f, row.m_fEnemyY, 1.f));
		zone->OnContact(oTouch(*f.m_pBrain));
		EXPECT_EQ(f.m_pBrain->GetState() == oSK7EnemyState::Dead, row.m_bDead) << f.Log();
		// The body keeps touching the zone: nothing more happens to it.
		zone->OnContact(oTouch(*f.m_pBrain));
		// The rows that survive carry a death type only to fill the column; it is not compared for
		// them.
		if (row.m_bDead)
		{
			EXPECT_EQ(f.m_pBrain->GetDeathType(), row.m_eType);
		}
		ASSERT_EQ(splashes.m_a.size(), row.m_uSplashes);
		if (row.m_uSplashes)
		{
			oCVec3 const at = splashes.m_a[0].GetVec3();
			// x and z come from the enemy and y from the water level, not from the height of the
			// body.
			EXPECT_FLOAT_EQ(at.m_fX, 2.f);
			EXPECT_FLOAT_EQ(at.m_fY, 12.f) << "on the surface";
			EXPECT_FLOAT_EQ(at.m_fZ, 1.f);
		}
		// splashes is declared after the fighter and so destroyed before it, while the zone lives
		// on in the fighter's world. It must be disconnected first, or the signal would keep a
		// pointer to a dead object.
		zone->m_oSplashSignal.Remove(&splashes, &oSDeadZoneValues::On);
	}
}

// A body that died elsewhere (a throw ending over the water) and sinks into
// the zone: not killed again, one splash however long it lies there.
TEST(K7DeadZoneEnemies, ABodyFallingInSplashesOnce)
{
	K7Fighter f;
	oCEntitySettingsGo& zoneModel = f.m_oWorld.AddModel("Zone");
	auto& zoneSettings = f.m_oWorld.Add<oCK7EntityCpntDeadZoneSettings>(zoneModel, "Zone");
	zoneSettings.SetActivateOnStart(true);
	zoneSettings.m_bIsWater = true;
	f.m_oWorld.Add<oCEntityCpntCollisionVolumeSettings>(zoneModel, "Volume").m_oExtent.SetBox(oCVec3(3.f, 2.f, 3.f));
	f.Spawn();
	oCEntity& zoneEntity = f.m_oWorld.Spawn(zoneModel, oCVec3(0.f, 10.f, 0.f));
	auto* zone = K7EnemyWorld::Find<oCK7EntityCpntDeadZone>(zoneEntity, "Zone");
	ASSERT_NE(zone, nullptr);
	oSDeadZoneValues splashes;
	zone->m_oSplashSignal.Add(&splashes, &oSDeadZoneValues::On);
	// The enemy is killed before it touches the zone, and the zone has no damage component, so its
	// death type can't come from the zone.
	f.m_pBrain->SetStateAsDead(oSEntityCpntEnemyDeathType::Normal);
	// 11.8 + 0.5 = 12.3 is above the surface at 12. The first height in the loop, 11.4 + 0.5 =
	// 11.9, is below it, so the one splash belongs there.
	f.m_pEntity->SetPosition(oCVec3(1.f, 11.8f, 0.f));
	zone->OnContact(oTouch(*f.m_pBrain));
	EXPECT_TRUE(splashes.m_a.empty()) << "not yet under the drowning depth";
	// The last height comes twice: a body at rest keeps reporting contacts without moving.
	for (float y : {11.4f, 11.f, 10.5f, 10.5f})
	{
		f.m_pEntity->SetPosition(oCVec3(1.f, y, 0.f));
		zone->OnContact(oTouch(*f.m_pBrain));
	}
	EXPECT_EQ(f.m_pBrain->GetDeathType(), oSEntityCpntEnemyDeathType::Normal) << "its own death kept";
	ASSERT_EQ(splashes.m_a.size(), 1u) << "one splash as it went under";
	EXPECT_FLOAT_EQ(splashes.m_a[0].GetVec3().m_fY, 12.f);
	zone->m_oSplashSignal.Remove(&splashes, &oSDeadZoneValues::On);
}

// Heroes outside water: the player's hero killed or faded back, the
// computer's partner put back at once.
TEST_F(K7DeadZone, DryZonesBringTheHeroesBack)
{
	SpawnHeroes();
	// This flag is what separates the two heroes for the zone: one played by a person, the other
	// by the computer.
	m_oHero1.m_pController->m_bPlayerMachineActive = true;
	m_oHero2.m_pController->m_bPlayerMachineActive = false;
	oCK7EntityCpntDeadZone* zone = SpawnZone({.m_bKillHero = false});
	// The two places differ, so a hero brought to the other's last valid position would be
	// noticed.
	m_oScene.GrabBrannic().m_v3LastValidPos = oCVec3(3.f, 0.f, 3.f);
	m_oScene.GrabGorvald().m_v3LastValidPos = oCVec3(4.f, 0.f, 4.f);
	m_oHero1.m_pEntity->SetPosition(oCVec3(0.f, 9.f, 0.f));
	m_oHero2.m_pEntity->SetPosition(oCVec3(1.f, 9.f, 0.f));
	zone->OnContact(oTouch(*m_oHero1.m_pController));
	zone->OnContact(oTouch(*m_oHero2.m_pController));
	// For the player the contact only sets this request; the move itself waits, so the height of 9
	// must be unchanged.
	EXPECT_TRUE(m_oScene.GrabBrannic().m_bRespawn) << "the player's hero: faded back";
	EXPECT_FLOAT_EQ(m_oHero1.m_pEntity->GetPosition().m_fY, 9.f) << "not yet: once black";
	EXPECT_FALSE(m_oScene.GrabGorvald().m_bRespawn);
	EXPECT_FLOAT_EQ(m_oHero2.m_pEntity->GetPosition().m_fX, 4.f) << "the partner: at once";
	EXPECT_TRUE(m_oScene.GetTeleportCameraFlag()) << "with the camera snap";

	oCK7EntityCpntDeadZone* killer = SpawnZone({.m_bKillHero = true});
	// The first zone left the request set. It is cleared so that the last check sees only what the
	// killing zone does.
	m_oScene.GrabBrannic().m_bRespawn = false;
	killer->OnContact(oTouch(*m_oHero1.m_pController));
	EXPECT_FALSE(m_oScene.GrabBrannic().m_bRespawn) << "kill-hero: no fade back";
}

// Water: a hero deep enough swims and loses hit points by difficulty, once.
TEST_F(K7DeadZone, HeroesSwimInWaterAndLoseHitPointsByDifficulty)
{
	struct oSRow
	{
		char const* m_szWhy;
		oSK7GameDifficulty::EType m_eDifficulty;
		float m_fHeroY;
		bool m_bSwims;
		float m_fLoss;
	} const rows[] = {
		{"too shallow: 12 is below 11.6 + the swim depth 0.5", oSK7GameDifficulty::Hard, 11.6f, false, 0.f},
		{"Hard: 2", oSK7GameDifficulty::Hard, 11.f, true, 2.f},
		{"Medium: 1", oSK7GameDifficulty::Medium, 11.f, true, 1.f},
		{"Easy: none", oSK7GameDifficulty::Easy, 11.f, true, 0.f},
	};
	SpawnHeroes(20.f);
	m_oHero1.m_pController->m_bPlayerMachineActive = true;
	oCK7EntityCpntDeadZone* zone = SpawnZone({.m_bWater = true});
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// The hero may still be swimming from the row before, and a swimming hero is not hurt
		// again. He is put back to his default state, with a frame to let it take effect.
		m_oHero1.m_pController->ChangeStateToDefault();
		Frame();
		ASSERT_FALSE(m_oHero1.m_pController->IsSwimming());
		m_oScene.SetGameDifficulty(row.m_eDifficulty);
		m_oHero1.m_pHitPoint->ResetHitPoint(20.f, 20.f);
		m_oHero1.m_pEntity->SetPosition(oCVec3(0.f, row.m_fHeroY, 0.f));
		zone->OnContact(oTouch(*m_oHero1.m_pController));
		// The second contact finds him already swimming, which is what keeps the loss from
		// repeating.
		zone->OnContact(oTouch(*m_oHero1.m_pController));
		EXPECT_EQ(m_oHero1.m_pController->IsSwimming(), row.m_bSwims);
		// On Easy there must be no Damage call at all, not one with a value of 0.
		EXPECT_EQ(m_oHero1.m_pController->m_oCalls.Count("Damage"), row.m_fLoss > 0.f ? 1u : 0u) << "once, though touched twice";
		if (row.m_fLoss > 0.f)
		{
			EXPECT_FLOAT_EQ(m_oHero1.m_pController->m_oCalls.Find("Damage")->m_fValue, row.m_fLoss);
		}
		// The call log is shared by the rows, so it is emptied for the next count.
		m_oHero1.m_pController->m_oCalls.Clear();
		if (row.m_bSwims)
		{
			EXPECT_FLOAT_EQ(m_oHero1.m_pController->GetSwimSurface(), 12.f - 0.5f) << "at the water level";
		}
	}
}

// Other entities (a crate, a coin): despawned once though touched on
// several steps; kept with ignore-others; the standing stone never.
TEST_F(K7DeadZone, OtherEntitiesAreDespawnedOnceButNeverTheStone)
{
	oCK7EntityCpntDeadZone* zone = SpawnZone({});
	oCK7EntityCpntDeadZone* ignoring = SpawnZone({.m_bIgnoreOthers = true});
	oCSpawner& spawner = m_oScene.GetEntityContext()->GrabOwnSpawner();
	struct oSRow
	{
		char const* m_szWhy;
		oCK7EntityCpntDeadZone* m_pZone;
		bool m_bStone, m_bCoin;
		unsigned m_uRequests;
	} const rows[] = {
		{"a crate touching on two steps: one request", zone, false, false, 1u},
		{"a coin touching on two steps: one request", zone, false, true, 1u},
		{"ignore-others: stays", ignoring, false, false, 0u},
		{"ignore-others: a coin stays", ignoring, false, true, 0u},
		{"the standing stone: never", zone, true, false, 0u},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCEntity* thing = nullptr;
		oCK7EntityCpntDolmarController* stone = nullptr;
		if (row.m_bStone)
		{
			auto* settings = oDeadZoneNew<oCK7EntityCpntDolmarControllerSettings>("Stone");
			// The settings stand in both lists, so the controller is there but doesn't start.
			thing = Spawn(Template({settings}, {settings}));
			stone = Find<oCK7EntityCpntDolmarController>(*thing);
			ASSERT_NE(stone, nullptr);
			// With its controller off, the stone is made known to the scene by hand.
			m_oScene.RegisterDolmar(*thing, *stone);
		}
		else if (row.m_bCoin)
		{
			auto* coin = oDeadZoneNew<oCK7EntityCpntCollectibleSettings>("Coin");
			thing = Spawn(Template({coin}, {coin}));
			ASSERT_NE(Find<oCK7EntityCpntCollectible>(*thing), nullptr);
		}
		else
			thing = SpawnThing();
		// The spawner's counter runs on through all rows, so each row looks at the difference.
		unsigned const before = spawner.GetDespawnRequestCount();
		row.m_pZone->OnContact(oTouch(AnyCpnt(*thing)));
		// No frame runs between the two contacts, so the entity still exists at the second one,
		// and only the mark that a despawn was already asked prevents another request.
		row.m_pZone->OnContact(oTouch(AnyCpnt(*thing)));
		EXPECT_EQ(spawner.GetDespawnRequestCount() - before, row.m_uRequests);
		EXPECT_EQ(thing->IsDespawnAsked(), row.m_uRequests > 0);
		// Taken back before the next row, so that the scene doesn't keep the stone registered
		// while other things are touched.
		if (stone)
			m_oScene.UnregisterDolmar(*thing);
		// Gives the spawner a frame to carry out the despawn before the next row.
		Frame();
	}
}

// A record whose owner is not an entity component is ignored; the level
// check says a zone without damage kills nobody.
TEST_F(K7DeadZone, ForeignContactsAndTheLevelCheck)
{
	oCK7EntityCpntDeadZone* zone = SpawnZone({});
	oCEntity* crate = SpawnThing();
	// The pointer is valid but leads to an entity. Only the class stored beside it shows this, and
	// treating it as a component would read the wrong type.
	oCCollisionData foreign;
	foreign.m_pOwner = crate; // an entity, not a component
	foreign.m_pOwnerMetaClass = crate->GetMetaClass();
	zone->OnContact(foreign);
	// A record with no owner filled in must pass without any effect too.
	zone->OnContact(oCCollisionData());
	EXPECT_FALSE(crate->IsDespawnAsked());

	for (bool damage : {true, false})
	{
		SCOPED_TRACE(damage ? "with damage" : "without");
		oCK7EntityCpntDeadZone* z = SpawnZone({.m_bDamage = damage});
		oCGameReport report;
		z->Settings().GameCheck(oSGameCheck::PreStart, report, z->GrabEntity().GetEntitySettings());
		bool said = false;
		// Any entry of the report may carry the sentence, so the results are gathered over all of
		// them.
		for (unsigned i = 0; i < report.GetEntries().GetLength(); ++i)
			said |= std::string(report.GetEntries()[i]->GetText().GetPtr()).find("kills nobody") != std::string::npos;
		EXPECT_EQ(said, !damage);
	}
}

// Registration and the stored forms typed from the field table.
TEST(K7DeadZoneForms, RegistrationAndStoredForms)
{
	// 1 and 3 are the version, 1.3; the loop below types a file for each minor version up to it.
	oExpectClassRegistration({"oCK7EntityCpntDeadZoneSettings", 275931015, "oIEntityCpntSettings", 1, 3, false});
	oExpectClassRegistration({"oCK7EntityCpntDeadZone", 275931018, "oIEntityCpnt", 1, 0, false});
	oCK7EntityCpntDeadZoneSettings defaults;
	EXPECT_TRUE(defaults.m_bKillHero);
	EXPECT_FALSE(defaults.m_bIsWater);
	EXPECT_FALSE(defaults.m_bIgnoreOtherEntities);
	EXPECT_FALSE(defaults.m_oWaterFxCpnt.IsEmptyFirstFound()) << "no first-found fallback";
	using namespace oLegacyForms;
	for (unsigned minor : {0u, 1u, 2u, 3u})
	{
		SCOPED_TRACE("1." + std::to_string(minor));
		oSLegacyFile f;
		// The minor version is written into the class entry, and the loader goes by it to know
		// which fields follow.
		f.m_aoClasses = {c_oSerializable, c_oCpntSettings, c_oPicker, {"oCK7EntityCpntDeadZoneSettings", 275931015, minor, 207651625}};
		f.m_aoItems = oCpntSettingsItems("Ditch");
		if (minor >= 1)
			f.m_aoItems.push_back({'b', "", "1"});
		// Version 1.2 added kill-hero and then is-water. They are stored as 0 and 1, the opposite
		// of their defaults, so a field that was skipped or swapped can't pass unnoticed.
		if (minor >= 2)
		{
			f.m_aoItems.push_back({'b', "", "0"});
			f.m_aoItems.push_back({'b', "", "1"});
		}
		if (minor >= 3)
			oAddPicker(f.m_aoItems, "", "Splash", "");
		auto& text = oTestNewRecord<oCK7EntityCpntDeadZoneSettings>();
		auto& binary = oTestNewRecord<oCK7EntityCpntDeadZoneSettings>();
		oExpectBothFormats(f, text, binary);
		// The checks by name look at the binary object; the text one is covered by the comparison
		// of both formats.
		oCK7EntityCpntDeadZoneSettings const& s = binary;
		EXPECT_EQ(s.m_bIgnoreOtherEntities, minor >= 1);
		EXPECT_EQ(s.m_bKillHero, minor < 2) << "the default until 1.2";
		EXPECT_EQ(s.m_bIsWater, minor >= 2);
		EXPECT_EQ(oCK7EntityCpntDeadZoneSettings::IsWaterZone(&s), minor >= 2);
		EXPECT_EQ(Name(s.m_oWaterFxCpnt), minor >= 3 ? "Splash" : "");
		oDelete(&text);
		oDelete(&binary);
	}
}
