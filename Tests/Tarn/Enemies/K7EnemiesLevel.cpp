// The enemies' templates live in a level of their own,
// Levels/Enemies/Enemies.level.ot (short id "enemies"), that the arena lists
// as a dependency: the streamer loads it first, the arena's wave names
// "enemies:WaveGruntSettings", and each template carries what a fighting enemy
// needs. Without the enemies level the arena is refused, with the error
// naming the missing level, and nothing of it reaches the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Detour/Flags/oDetourFlags.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/Combat/oEntityDamage.h"
#include "GameEntity/Move/oEntityCpntGoToSteering.h"
#include "GameEntity/Move/oEntityCpntPathfindingProfile.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "K7GameSceneFixture.h"
#include "World/K7ArenaLevelFixture.h"
#include "Math/Geometry/oBox.h"
#include "Resource/oArchive.h"
#include "Resource/oLibrary.h"
#include "Support/TestResourceRoot.h"
#include "Tarn/App/oK7CommonGame.h"
#include "Detour/Mesh/oDetourNavMeshByTiles.h"
#include "Tarn/Enemies/Behaviors/oK7MoveToAggroPositionBehavior.h"
#include "Tarn/Enemies/Behaviors/oK7TargetFoundCaptainBehavior.h"
#include "Tarn/Enemies/oK7AggroAttacker.h"
#include "Tarn/Enemies/oK7AlertEnemyController.h"
#include "Tarn/Enemies/oK7EnemyBehavior.h"
#include "Tarn/Enemies/oK7EnemyController.h"
#include "Tarn/Enemies/oK7EnemySpawner.h"
#include "Tarn/Enemies/oK7EnemyWave.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/Combat/oK7EntityCpntDamage.h"

namespace
{
	oCResourceRef const c_rrArena(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Arena/Arena.level.ot"));

	// The arena's fixture with its navigation flag sets, each test loading
	// the arena (or not) itself.
	class K7EnemiesLevel : public K7ArenaLevelFixture
	{
	protected:
		K7EnemiesLevel() { m_bStartArena = false; }

		// The template's entity, made and spawned at where as a spawner does.
		oCEntity* SpawnTemplate(oCStreamedGameLevel& enemies, char const* name, oCVec3 const& where)
		{
			auto* go = dynamic_cast<oCEntitySettingsGo*>(enemies.GrabLevel().FindGameObjectByName(oCTStr<char>(name)));
			if (!go)
				return nullptr;
			oCEntitySceneContext& context = *m_oScene.GetEntityContext();
			oCEntity* entity = context.CreateNewEntity(go->GrabEntitySettings());
			oCEntitySpawnData data;
			data.m_v3Position = where;
			context.GrabOwnSpawner().AddSpawnableObject(*entity, data);
			return entity;
		}

		// The arena loaded and the game started; its enemies level (null when
		// either failed).
		oCStreamedGameLevel* StartArena()
		{
			if (!m_oScene.GrabStreamer().AddMasterLevel(c_rrArena, m_pArena, true))
				return nullptr;
			oCStreamedGameLevel* enemies = m_oScene.GrabStreamer().FindLevelFromShortName(oCTStrLiteral<char>("enemies"));
			m_oScene.GameStart();
			return enemies;
		}
	};
} // namespace

TEST_F(K7EnemiesLevel, TheArenaLoadsTheEnemiesLevelFirstAndSpawnsFromItsTemplate)
{
	oCGameStreamer& streamer = m_oScene.GrabStreamer();
	oCStreamedGameLevel* arena = nullptr;
	ASSERT_TRUE(streamer.AddMasterLevel(c_rrArena, arena, true));
	ASSERT_NE(arena, nullptr);
	oCStreamedGameLevel* enemies = streamer.FindLevelFromShortName(oCTStrLiteral<char>("enemies"));
	ASSERT_NE(enemies, nullptr) << "the arena's dependency came with it";
	EXPECT_EQ(enemies->GetDependencyCount(), 1u);
	EXPECT_EQ(enemies->GetMasterCount(), 0u) << "held by the arena only";
	// Loaded and handed to the scene before the arena, as the heroes level
	// (its other dependency) is.
	oCStreamedGameLevel* heroes = streamer.FindLevelFromShortName(oCTStrLiteral<char>("heroes"));
	ASSERT_NE(heroes, nullptr);
	ASSERT_EQ(streamer.GetStreamedLevels().GetLength(), 3u);
	EXPECT_EQ(streamer.GetStreamedLevels()[0], enemies);
	EXPECT_EQ(streamer.GetStreamedLevels()[1], heroes);
	EXPECT_EQ(streamer.GetStreamedLevels()[2], arena);
	EXPECT_EQ(enemies->GetLevel().GetScene(), &m_oScene);

	auto* spawnerGo = dynamic_cast<oCEntitySpawnerGo*>(arena->GrabLevel().FindGameObjectByName(oCTStrLiteral<char>("GruntSpawner")));
	ASSERT_NE(spawnerGo, nullptr);
	m_oScene.GameStart();
	Frame();
	ASSERT_NE(spawnerGo->GetEntity(), nullptr);
	auto* wave = Named<oCK7EntityCpntEnemyWave>(*spawnerGo->GetEntity(), "Wave");
	ASSERT_NE(wave, nullptr);
	ASSERT_EQ(wave->Settings().m_apEnemyTypes.GetLength(), 1u);
	oCEntitySettingsGo const* model = wave->Settings().m_apEnemyTypes[0]->m_oEntityModel.Get();
	ASSERT_NE(model, nullptr) << "enemies:WaveGruntSettings resolves";
	EXPECT_EQ(model, enemies->GrabLevel().FindGameObjectByName(oCTStrLiteral<char>("WaveGruntSettings"))) << "the Grunt in its wave's role";
	EXPECT_EQ(model->GetLevel(), &enemies->GetLevel());
	// Switched on as the entrance's detector switches it when the heroes come in.
	oIEntityCpnt::SafeActivate(wave);
	Frame();
	EXPECT_EQ(wave->GetAlive().GetLength(), 3u) << "the first burst, one at each point";
	EXPECT_EQ(arena->GrabLevel().FindGameObjectByName(oCTStrLiteral<char>("GruntSettings")), nullptr) << "the arena keeps no template";
}

// Each template spawned on its own: its controller live (hit points and
// physics found), its collision volume a box of the enemy's height standing
// on its feet, its steering on its path-finding profile and walking in
// Base, its base behaviour, its melee damage.
TEST_F(K7EnemiesLevel, EachTemplateCarriesBodyDamageAndSteering)
{
	struct oSRow
	{
		char const* m_sTemplate;
		float m_fHeight, m_fRadius, m_fDamage, m_fHitPoints;
		oEK7AttackerType::EType m_eAttacker;
		char const* m_sBaseBehavior;
		char const* m_sWhy;
	} const rows[] = {
		{"GruntSettings", 1.7f, 0.35f, 1.f, 100.f, oEK7AttackerType::Melee, "Wander",
			"the Grunt: 1.7 m, melee, wandering, the hit points of Medium (a new game's)"},
		{"BruteSettings", 2.1f, 0.5f, 2.f, 200.f, oEK7AttackerType::StrongMelee, "Hold",
			"the Brute: taller, wider, a harder hit and more hit points, strong melee, holding its post"},
		{"CaptainSettings", 1.7f, 0.35f, 1.f, 135.f, oEK7AttackerType::Leader, "Wander", "the Captain: the Grunt's build, the leader"},
	};
	oCStreamedGameLevel* arena = nullptr;
	ASSERT_TRUE(m_oScene.GrabStreamer().AddMasterLevel(c_rrArena, arena, true));
	oCStreamedGameLevel* enemies = m_oScene.GrabStreamer().FindLevelFromShortName(oCTStrLiteral<char>("enemies"));
	ASSERT_NE(enemies, nullptr);
	m_oScene.GameStart();
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_sWhy);
		// 9 m from the arena's hero body, beyond the 6 m its detector sees:
		// it stays in Base.
		oCEntity* entity = SpawnTemplate(*enemies, row.m_sTemplate, oCVec3(6.f, 0.f, -6.f));
		ASSERT_NE(entity, nullptr);
		Frame();
		auto* brain = Named<oCK7EntityCpntCrazyEnemyController>(*entity, "Brain");
		ASSERT_NE(brain, nullptr);
		EXPECT_FALSE(brain->IsInert());
		EXPECT_TRUE(brain->IsStateBase()) << "state " << int(brain->GetState());
		ASSERT_NE(brain->GetHitPoint(), nullptr);
		EXPECT_FLOAT_EQ(brain->GetHitPoint()->GetHitPoint(), row.m_fHitPoints);
		auto* volume = Named<oCEntityCpntCollisionVolume>(*entity, "Volume");
		ASSERT_NE(volume, nullptr);
		EXPECT_TRUE(volume->IsActivated());
		EXPECT_NE(volume->GetPhysicObject(), nullptr) << "its body is in the physics world";
		oCBox3 box;
		volume->_GetLocalBounds(box);
		EXPECT_NEAR(box.m_v3Min.m_fY, 0.f, 1e-4f) << "on its feet";
		EXPECT_NEAR(box.m_v3Max.m_fY, row.m_fHeight, 1e-4f);
		EXPECT_NEAR(box.m_v3Max.m_fX, row.m_fRadius, 1e-4f);
		auto* go = Named<oCEntityCpntGoToSteering>(*entity, "GoTo");
		ASSERT_NE(go, nullptr);
		EXPECT_TRUE(go->IsActivated()) << "Base walks";
		EXPECT_TRUE(Named<oIEntityCpnt>(*entity, "Move")->IsActivated()) << "so does its character move";
		EXPECT_EQ(brain->GetCurrentBehavior(), Named<oIK7EntityCpntEnemyBehavior>(*entity, row.m_sBaseBehavior)) << "Base's behaviour";
		ASSERT_NE(go->GetProfile(), nullptr);
		EXPECT_EQ(go->GetProfile(), Named<oCEntityCpntPathfindingProfile>(*entity, "Profile"));
		EXPECT_FLOAT_EQ(go->GetProfile()->GetRadius(), row.m_fRadius);
		auto* damage = Named<oCEntityCpntBasicDamage>(*entity, "Damage");
		ASSERT_NE(damage, nullptr);
		EXPECT_FLOAT_EQ(damage->Settings().m_fDamage, row.m_fDamage);
		EXPECT_FALSE(damage->IsActivated());
		// A game damage: an enemy attack, for heroes only.
		auto* game = dynamic_cast<oCK7EntityCpntDamage*>(damage);
		ASSERT_NE(game, nullptr);
		EXPECT_EQ(game->K7Settings().m_eElement, int(oSK7Element::EnemyAttack));
		ASSERT_EQ(game->K7Settings().m_aFilter.GetLength(), 8u);
		EXPECT_TRUE(game->K7Settings().m_aFilter[oSK7EntityCpntHittableFilter::Hero].IsTrue());
		EXPECT_FALSE(game->K7Settings().m_aFilter[oSK7EntityCpntHittableFilter::Enemy].IsTrue()) << "never another enemy";
		// Its aggro attacker on its detector, the controller's attacker.
		auto* aggro = Named<oCK7EntityCpntAggroAttacker>(*entity, "Aggro");
		ASSERT_NE(aggro, nullptr);
		EXPECT_TRUE(aggro->IsActivated());
		EXPECT_EQ(aggro->GetAttackerType(), row.m_eAttacker);
		EXPECT_EQ(brain->GetAggroAttacker(), static_cast<oIK7EnemyAggroAttacker*>(aggro));
		EXPECT_NE(Named<oIEntityCpnt>(*entity, "Node"), nullptr) << "a node the heroes' blows find";
	}
}

// Their bodies walk what their behaviours decide: sent to an alert point
// 4 m away, the Grunt walks there on the arena floor, the Brute keeps its
// post and only turns.
TEST_F(K7EnemiesLevel, AnAlertedGruntWalksToThePointAndTheBruteKeepsItsPost)
{
	struct oSRow
	{
		char const* m_sTemplate;
		oCVec3 m_v3Spawn;
		float m_fMinFromPoint, m_fMaxFromPoint;
		char const* m_sWhy;
	} const rows[] = {
		{"GruntSettings", oCVec3(6.f, 0.f, -6.f), 0.f, 1.2f, "the Grunt: within its reach of the point"},
		{"BruteSettings", oCVec3(10.f, 0.f, -6.f), 3.7f, 4.01f, "the Brute: still at its post, 4 m from it"},
	};
	oCStreamedGameLevel* arena = nullptr;
	ASSERT_TRUE(m_oScene.GrabStreamer().AddMasterLevel(c_rrArena, arena, true));
	oCStreamedGameLevel* enemies = m_oScene.GrabStreamer().FindLevelFromShortName(oCTStrLiteral<char>("enemies"));
	ASSERT_NE(enemies, nullptr);
	m_oScene.GameStart();
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_sWhy);
		oCEntity* entity = SpawnTemplate(*enemies, row.m_sTemplate, row.m_v3Spawn);
		ASSERT_NE(entity, nullptr);
		Frame();
		auto* brain = Named<oCK7EntityCpntCrazyEnemyController>(*entity, "Brain");
		oCVec3 const point = row.m_v3Spawn + oCVec3(0.f, 0.f, 4.f);
		brain->SetStateAsAlert(point, 1.f);
		for (int i = 0; i < 150; ++i)
			Frame();
		ASSERT_TRUE(brain->IsStateAlert()) << "state " << int(brain->GetState());
		oCVec3 const at = entity->GetPosition();
		float const d = std::sqrt((at - point).GetSquareNorm());
		EXPECT_GE(d, row.m_fMinFromPoint);
		EXPECT_LE(d, row.m_fMaxFromPoint);
		EXPECT_NEAR(at.m_fY, 0.f, 0.05f) << "on the floor";
	}
}

// The arena's navigation mesh takes the Grunt around its corner: sent from
// west of the walls into their crook, it walks around the walls' southern
// end (no straight line through them) and gets there.
TEST_F(K7EnemiesLevel, AGruntWalksAroundTheArenaCornerOnTheNavigationMesh)
{
	oCStreamedGameLevel* arena = nullptr;
	ASSERT_TRUE(m_oScene.GrabStreamer().AddMasterLevel(c_rrArena, arena, true));
	oCStreamedGameLevel* enemies = m_oScene.GrabStreamer().FindLevelFromShortName(oCTStrLiteral<char>("enemies"));
	ASSERT_NE(enemies, nullptr);
	m_oScene.GameStart();
	oCEntity* entity = SpawnTemplate(*enemies, "GruntSettings", oCVec3(1.f, 0.f, 5.f));
	ASSERT_NE(entity, nullptr);
	Frame();
	auto* profile = Named<oCEntityCpntPathfindingProfile>(*entity, "Profile");
	ASSERT_NE(profile, nullptr);
	EXPECT_NE(profile->GetNavMesh(), nullptr) << "the arena's navigation mesh";
	auto* brain = Named<oCK7EntityCpntCrazyEnemyController>(*entity, "Brain");
	oCVec3 const crook(9.f, 0.f, 3.f);
	brain->SetStateAsAlert(crook, 1.f);
	float southmost = entity->GetPosition().m_fZ, eastmost = entity->GetPosition().m_fX;
	for (int i = 0; i < 600 && std::hypot(entity->GetPosition().m_fX - crook.m_fX, entity->GetPosition().m_fZ - crook.m_fZ) > 1.2f; ++i)
	{
		Frame();
		southmost = std::min(southmost, entity->GetPosition().m_fZ);
		eastmost = std::max(eastmost, entity->GetPosition().m_fX);
	}
	oCVec3 const at = entity->GetPosition();
	EXPECT_LE(std::hypot(at.m_fX - crook.m_fX, at.m_fZ - crook.m_fZ), 1.2f) << "it got there";
	EXPECT_LT(southmost, -0.2f) << "around the walls' southern end";
	EXPECT_GT(eastmost, 6.2f);
}

namespace
{
	constexpr unsigned c_uWanderSeed = 7u;
}

// A wave's Grunt (or Captain) does not roam: it stands where it came until
// it notices the hero (Brannic), from anywhere on the arena's ground, and then walks
// to him; a free Grunt as far away stays in Base by its point.
TEST_F(K7EnemiesLevel, AWavesGruntWalksToTheHeroFromAcrossTheArenaAFreeOneWandersByItsPoint)
{
	// The free Grunt's points are drawn: the same draws in every run,
	// whatever ran before in the process.
	std::srand(c_uWanderSeed);
	oCStreamedGameLevel* arena = nullptr;
	ASSERT_TRUE(m_oScene.GrabStreamer().AddMasterLevel(c_rrArena, arena, true));
	oCStreamedGameLevel* enemies = m_oScene.GrabStreamer().FindLevelFromShortName(oCTStrLiteral<char>("enemies"));
	ASSERT_NE(enemies, nullptr);
	auto* body = dynamic_cast<oCEntitySpawnerGo*>(arena->GrabLevel().FindGameObjectByName(oCTStrLiteral<char>("Brannic")));
	ASSERT_NE(body, nullptr);
	m_oScene.GameStart();
	Frame();
	ASSERT_NE(body->GetEntity(), nullptr);
	oCVec3 const hero = body->GetEntity()->GetPosition();
	struct oSRow
	{
		char const* m_sTemplate;
		oCVec3 m_v3Spawn;
		bool m_bNotices;
		char const* m_sWhy;
	} const rows[] = {
		{"WaveGruntSettings", oCVec3(-12.f, 0.f, 6.f), true, "the wave's Grunt, 15 m from the hero: it notices him and comes"},
		{"WaveCaptainSettings", oCVec3(-12.f, 0.f, 6.f), true, "the wave's Captain: it comes too, to lead from his ring"},
		{"GruntSettings", oCVec3(-12.f, 0.f, 6.f), false, "a free Grunt as far: beyond its 6 m, it wanders by its point"},
	};
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_sWhy);
		oCEntity* entity = SpawnTemplate(*enemies, row.m_sTemplate, row.m_v3Spawn);
		ASSERT_NE(entity, nullptr);
		Frame();
		auto* brain = Named<oCK7EntityCpntCrazyEnemyController>(*entity, "Brain");
		ASSERT_NE(brain, nullptr);
		EXPECT_EQ(Named<oIEntityCpnt>(*entity, "Wander") == nullptr, row.m_bNotices) << "a wave's enemy has no roaming behaviour";
		float const from = std::hypot(row.m_v3Spawn.m_fX - hero.m_fX, row.m_v3Spawn.m_fZ - hero.m_fZ);
		float farthest = 0.f;
		std::string states;
		for (int i = 0; i < 500; ++i)
		{
			Frame();
			if (states.empty() || states.back() != char('A' + int(brain->GetState())))
				states += char('A' + int(brain->GetState()));
			oCVec3 const at = entity->GetPosition();
			farthest = std::max(farthest, std::hypot(at.m_fX - row.m_v3Spawn.m_fX, at.m_fZ - row.m_v3Spawn.m_fZ));
		}
		oCVec3 const at = entity->GetPosition();
		float const to = std::hypot(at.m_fX - hero.m_fX, at.m_fZ - hero.m_fZ);
		if (row.m_bNotices)
		{
			EXPECT_FALSE(brain->IsStateBase()) << "state " << int(brain->GetState());
			EXPECT_LT(to, 4.5f) << "it came to him (the Captain within his 4 m ring), from " << from << " m (states " << states << ")";
		}
		else
		{
			EXPECT_TRUE(brain->IsStateBase()) << "state " << int(brain->GetState());
			// It stops on the frame it is within its arrival radius, so it
			// may stand up to a frame's walk past it; other draws than this
			// test's have carried it further out (its walk goes on a while
			// after it reached its point). Coming to the hero would take it
			// 15 m.
			EXPECT_LE(farthest, 4.f) << "within its 4 m square around the point (a corner 2.8 m off), its half width, its arrival radius and a frame's walk";
		}
		entity->Despawn(false);
		Frame();
	}
}

// A slot the ring puts inside the arena corner's wall is no goal a Grunt can
// reach: its walk ends at the mesh's nearest point instead; a slot on the
// open floor is taken as it is.
TEST_F(K7EnemiesLevel, ASlotInsideAWallGivesTheNearestPointOfTheMeshAsTheGoal)
{
	oCStreamedGameLevel* arena = nullptr;
	ASSERT_TRUE(m_oScene.GrabStreamer().AddMasterLevel(c_rrArena, arena, true));
	oCStreamedGameLevel* enemies = m_oScene.GrabStreamer().FindLevelFromShortName(oCTStrLiteral<char>("enemies"));
	ASSERT_NE(enemies, nullptr);
	m_oScene.GameStart();
	struct oSRow
	{
		oCVec3 m_v3Slot;
		float m_fMinMove, m_fMaxMove; // how far the goal lies from the slot
		char const* m_sWhy;
	} const rows[] = {
		{oCVec3(6.f, 0.f, 3.f), 0.2f, 1.5f, "in the wall along z (x 5.8 to 6.2): out to its face and the Grunt's radius"},
		{oCVec3(3.f, 0.f, 2.f), 0.f, 0.05f, "on the open floor: the slot itself"},
	};
	// The arena's heroes out of the Grunt's sight: one that notices them goes
	// Alert, whose behaviour holds the controller's slot and refuses this one.
	Frame();
	for (oCEntity* e : std::initializer_list<oCEntity*>{m_oScene.GrabBrannic().m_pEntity, m_oScene.GrabGorvald().m_pEntity, m_oScene.GetPipkin()})
		if (e)
			e->Teleport(e->GetPosition() + oCVec3(-30.f, 0.f, -30.f), e->GetOrientation());
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_sWhy);
		oCEntity* entity = SpawnTemplate(*enemies, "GruntSettings", oCVec3(2.f, 0.f, 3.f));
		ASSERT_NE(entity, nullptr);
		Frame();
		auto* profile = Named<oCEntityCpntPathfindingProfile>(*entity, "Profile");
		ASSERT_TRUE(profile && profile->GetNavMesh());
		auto* aggro = Named<oCK7EntityCpntAggroAttacker>(*entity, "Aggro");
		auto* chase = Named<oCK7EntityCpntMoveToAggroPositionEnemyBehavior>(*entity, "ToSlot");
		ASSERT_TRUE(aggro && chase);
		aggro->SetAggroPosition(row.m_v3Slot);
		// Base's wanderer leaves the controller's behaviour slot to it.
		oIEntityCpnt::SafeDeactivate(Named<oIEntityCpnt>(*entity, "Wander"));
		oIEntityCpnt::SafeActivate(chase);
		Frame();
		ASSERT_EQ(chase->GetAggroAttacker(), aggro);
		oCVec3 const goal = chase->GetAggroGoal();
		float const moved = std::hypot(goal.m_fX - row.m_v3Slot.m_fX, goal.m_fZ - row.m_v3Slot.m_fZ);
		EXPECT_GE(moved, row.m_fMinMove);
		EXPECT_LE(moved, row.m_fMaxMove);
		unsigned ref = 0;
		oCVec3 nearest;
		ASSERT_TRUE(profile->GetNavMesh()->FindPolyRefFromPosition(goal, oCVec3(0.05f, 0.5f, 0.05f), ref, &nearest));
		EXPECT_NE(ref, 0u) << "the goal lies on the mesh";
		entity->Despawn(false);
		Frame();
	}
}

// The arena from a copy of the cooked resources without the enemies level.
TEST_F(K7EnemiesLevel, WithoutTheEnemiesLevelTheArenaIsRefused)
{
	namespace fs = std::filesystem;
	oCTestTempDir root;
	fs::path const to(root.Path());
	fs::copy(TARN_RESOURCES, to, fs::copy_options::recursive);
	fs::remove_all(to / "_LocalData");
	ASSERT_TRUE(fs::remove_all(to / "Levels/Enemies") > 0);
	ASSERT_TRUE(fs::remove_all(to / "_Cooking/Levels/Enemies") > 0);
	g_oLibraryManager.ShutDown();
	g_oArchiveManager.ShutDown();
	ASSERT_TRUE(oOpenResourceRoot((root.Path() + "/").c_str()));

	::testing::internal::CaptureStderr();
	oCStreamedGameLevel* arena = nullptr;
	bool const loaded = m_oScene.GrabStreamer().AddMasterLevel(c_rrArena, arena, true);
	std::string const errors = ::testing::internal::GetCapturedStderr();
	EXPECT_FALSE(loaded);
	EXPECT_EQ(arena, nullptr);
	EXPECT_NE(errors.find("the level [Levels/Enemies/Enemies.level.ot] could not be loaded"), std::string::npos) << "the error names the missing level: " << errors;
	EXPECT_EQ(m_oScene.GrabStreamer().GetStreamedLevels().GetLength(), 0u) << "nothing of the arena stays";
	EXPECT_TRUE(m_oScene.GetLevels().IsEmpty());
	EXPECT_TRUE(m_oScene.GrabStreamer().GetMasterLevels().IsEmpty());
}

// A Grunt's hit points follow the game difficulty, taken when it comes: a
// Grunt that came on Easy keeps its 60 when the player turns to Hard, the
// next one has 140. The Brute's do not follow it.
TEST_F(K7EnemiesLevel, TheGruntsHitPointsFollowTheDifficultyTheyCameOn)
{
	struct oSRow
	{
		char const* m_sTemplate;
		oSK7GameDifficulty::EType m_eDifficulty;
		float m_fHitPoints;
		char const* m_sWhy;
	} const rows[] = {
		{"GruntSettings", oSK7GameDifficulty::Easy, 60.f, "Easy: a Grunt falls sooner"},
		{"GruntSettings", oSK7GameDifficulty::Medium, 100.f, "Medium"},
		{"GruntSettings", oSK7GameDifficulty::Hard, 140.f, "Hard: tougher"},
		{"WaveGruntSettings", oSK7GameDifficulty::Hard, 140.f, "a wave's Grunt as well"},
		{"CallerGruntSettings", oSK7GameDifficulty::Easy, 60.f, "the calling Grunt as well"},
		{"BruteSettings", oSK7GameDifficulty::Easy, 200.f, "the Brute keeps its 200 on Easy"},
		{"BruteSettings", oSK7GameDifficulty::Hard, 200.f, "and on Hard"},
	};
	oCStreamedGameLevel* enemies = StartArena();
	ASSERT_NE(enemies, nullptr);
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_sWhy);
		m_oScene.SetGameDifficulty(row.m_eDifficulty);
		oCEntity* entity = SpawnTemplate(*enemies, row.m_sTemplate, oCVec3(6.f, 0.f, -6.f));
		ASSERT_NE(entity, nullptr);
		Frame();
		auto* brain = Named<oCK7EntityCpntCrazyEnemyController>(*entity, "Brain");
		ASSERT_TRUE(brain && brain->GetHitPoint());
		EXPECT_FLOAT_EQ(brain->GetHitPoint()->GetMaxHitPoint(), row.m_fHitPoints);
		EXPECT_FLOAT_EQ(brain->GetHitPoint()->GetHitPoint(), row.m_fHitPoints) << "full";
		entity->Despawn(false);
		Frame();
	}
	// A switch during its life leaves a living Grunt's points as they came.
	m_oScene.SetGameDifficulty(oSK7GameDifficulty::Easy);
	oCEntity* easy = SpawnTemplate(*enemies, "GruntSettings", oCVec3(6.f, 0.f, -6.f));
	ASSERT_NE(easy, nullptr);
	Frame();
	m_oScene.SetGameDifficulty(oSK7GameDifficulty::Hard);
	Frame();
	auto* brain = Named<oCK7EntityCpntCrazyEnemyController>(*easy, "Brain");
	ASSERT_TRUE(brain && brain->GetHitPoint());
	EXPECT_FLOAT_EQ(brain->GetHitPoint()->GetHitPoint(), 60.f);
	EXPECT_FLOAT_EQ(brain->GetHitPoint()->GetMaxHitPoint(), 60.f);
}

// The calling Grunt, alerted, calls the enemies within its 8 m: a Grunt
// 5 m away in Base turns to Alert towards the caller's place, one 10 m away
// stays in Base. The call is one pass when it enters Alert: a Grunt set back
// to Base while the caller stays in Alert is not called again; the caller's
// next Alert calls it again; one already on its feet only takes the new
// place. The caller's own call (its node is an enemy's) changes nothing of it.
TEST_F(K7EnemiesLevel, ACallingGruntAlertsTheEnemiesWithinItsReachOncePerAlert)
{
	oCStreamedGameLevel* enemies = StartArena();
	ASSERT_NE(enemies, nullptr);
	// In the ring's south, each beyond 6 m of the heroes' start (-3, -5),
	// clear of the corner's walls (x 6, z 0 to 6): the near one 5 m from the
	// caller, the far one 10.8 m.
	oCVec3 const callerAt(7.f, 0.f, -9.f), nearAt(7.f, 0.f, -4.f), farAt(-3.f, 0.f, -13.f);
	oCEntity* caller = SpawnTemplate(*enemies, "CallerGruntSettings", callerAt);
	oCEntity* nearOne = SpawnTemplate(*enemies, "GruntSettings", nearAt);
	oCEntity* farOne = SpawnTemplate(*enemies, "GruntSettings", farAt);
	ASSERT_TRUE(caller && nearOne && farOne);
	Frame();
	auto* callerBrain = Named<oCK7EntityCpntCrazyEnemyController>(*caller, "Brain");
	auto* nearBrain = Named<oCK7EntityCpntCrazyEnemyController>(*nearOne, "Brain");
	auto* farBrain = Named<oCK7EntityCpntCrazyEnemyController>(*farOne, "Brain");
	ASSERT_TRUE(callerBrain && nearBrain && farBrain);
	ASSERT_NE(dynamic_cast<oCK7EntityCpntAlertEnemyController*>(callerBrain), nullptr) << "the alert controller";
	EXPECT_EQ(dynamic_cast<oCK7EntityCpntAlertEnemyController*>(nearBrain), nullptr);
	ASSERT_TRUE(callerBrain->IsStateBase() && nearBrain->IsStateBase() && farBrain->IsStateBase())
		<< "states " << int(callerBrain->GetState()) << " " << int(nearBrain->GetState()) << " " << int(farBrain->GetState());
	float const callerHitPoints = callerBrain->GetHitPoint()->GetHitPoint();

	callerBrain->SetStateAsAlert(callerAt + oCVec3(0.f, 0.f, -2.f), 1.f);
	oCVec3 const calledFrom = caller->GetPosition();
	Frame();
	Frame();
	ASSERT_TRUE(callerBrain->IsStateAlert()) << "state " << int(callerBrain->GetState());
	EXPECT_TRUE(nearBrain->IsStateAlert()) << "5 m: called; state " << int(nearBrain->GetState());
	EXPECT_NEAR(nearBrain->GetAlertPos().m_fX, calledFrom.m_fX, 1e-3f) << "towards the caller";
	EXPECT_NEAR(nearBrain->GetAlertPos().m_fZ, calledFrom.m_fZ, 1e-3f);
	EXPECT_TRUE(farBrain->IsStateBase()) << "10 m: beyond the call; state " << int(farBrain->GetState());
	EXPECT_FLOAT_EQ(callerBrain->GetHitPoint()->GetHitPoint(), callerHitPoints) << "its own call is no blow";
	EXPECT_FLOAT_EQ(nearBrain->GetHitPoint()->GetHitPoint(), nearBrain->GetHitPoint()->GetMaxHitPoint()) << "nor for the called";

	// Not twice: set back to Base, the near Grunt hears nothing more while
	// the caller stays in Alert.
	nearBrain->SetStateAsBase();
	for (int i = 0; i < 60; ++i)
	{
		Frame();
		ASSERT_TRUE(callerBrain->IsStateAlert()) << "frame " << i;
		ASSERT_TRUE(nearBrain->IsStateBase()) << "called again at frame " << i << ": state " << int(nearBrain->GetState());
	}
	EXPECT_TRUE(farBrain->IsStateBase());

	// The caller's next Alert calls again; a Grunt already on its feet only
	// takes the caller's new place.
	callerBrain->SetStateAsBase();
	Frame();
	callerBrain->SetStateAsAlert(callerAt, 1.f);
	oCVec3 const secondFrom = caller->GetPosition();
	Frame();
	Frame();
	EXPECT_TRUE(nearBrain->IsStateAlert()) << "called by the next Alert; state " << int(nearBrain->GetState());
	EXPECT_NEAR(nearBrain->GetAlertPos().m_fX, secondFrom.m_fX, 1e-3f);
	EXPECT_NEAR(nearBrain->GetAlertPos().m_fZ, secondFrom.m_fZ, 1e-3f);
	EXPECT_TRUE(farBrain->IsStateBase());
}

// The arena's third wave in the cooked arena: its Captain comes to the
// hero, takes the lead (its behaviour stays on in TargetFound) and, one buff
// cooldown (5 s) on, buffs an enemy fighting beside it when its gesture
// ends: the draws choose the buff, health (twice its hit points, filled) or
// speed (1.5 times), and the buffed enemy is listed once.
TEST_F(K7EnemiesLevel, TheThirdWavesCaptainBuffsTheBrutesFightingBesideIt)
{
	struct oSRow
	{
		int m_iDraw;
		bool m_bHealth;
		char const* m_sWhy;
	} const rows[] = {
		{0, true, "draws 0: the health buff"},
		{1, false, "draws 1: the speed buff"},
	};
	static int s_iDraw = 0;
	for (oSRow const& row : rows)
	{
		SCOPED_TRACE(row.m_sWhy);
		if (m_oScene.IsStarted())
			m_oScene.GameStop();
		m_oScene.GrabStreamer().RemoveAllMasterLevels();
		oCStreamedGameLevel* arena = nullptr;
		ASSERT_TRUE(m_oScene.GrabStreamer().AddMasterLevel(c_rrArena, arena, true));
		auto* spawnerGo = dynamic_cast<oCEntitySpawnerGo*>(arena->GrabLevel().FindGameObjectByName(oCTStrLiteral<char>("GruntSpawner")));
		ASSERT_NE(spawnerGo, nullptr);
		s_iDraw = row.m_iDraw;
		oTK7RandomSource const before = oK7SetRandomSource([]() { return s_iDraw; });
		m_oScene.GameStart();
		Frame();
		ASSERT_NE(spawnerGo->GetEntity(), nullptr);
		oCEntity& waves = *spawnerGo->GetEntity();
		// Straight to the third wave: the first one's Grunts gone.
		auto* first = Named<oCK7EntityCpntEnemyWave>(waves, "Wave");
		auto* third = Named<oCK7EntityCpntEnemyWave>(waves, "Wave3");
		ASSERT_TRUE(first && third);
		oIEntityCpnt::SafeDeactivate(first);
		while (!first->GetAlive().IsEmpty())
		{
			first->GetAlive()[0]->Despawn(false);
			Frame();
		}
		oIEntityCpnt::SafeActivate(third);
		float const dt = 1.f / 30.f;
		oCK7EntityCpntTargetFoundCaptainBehavior* lead = nullptr;
		float ledAt = -1.f, buffedAt = -1.f, time = 0.f;
		for (int i = 0; i < 40 * 30 && buffedAt < 0.f; ++i, time += dt)
		{
			Frame(dt);
			for (oCEntity* enemy : third->GetAlive())
				if (auto* behaviour = Named<oCK7EntityCpntTargetFoundCaptainBehavior>(*enemy, "Lead"))
					lead = behaviour;
			if (lead && ledAt < 0.f && lead->IsActivated())
				ledAt = time;
			if (lead && !lead->GetBuffedControllers().IsEmpty())
				buffedAt = time;
		}
		oK7SetRandomSource(before);
		ASSERT_NE(lead, nullptr) << "the Captain came with the third wave";
		ASSERT_GE(ledAt, 0.f) << "it took the lead in combat";
		ASSERT_GE(buffedAt, 0.f) << "it buffed within 40 s";
		EXPECT_GE(buffedAt - ledAt, 5.f - 2.f * dt) << "not before one cooldown";
		ASSERT_EQ(lead->GetBuffedControllers().GetLength(), 1u);
		EXPECT_EQ(lead->GetBuffTarget(), nullptr) << "no longer pending";
		EXPECT_GT(lead->GetBuffAttackTimer(), 4.f) << "the cooldown again";
		oCK7EntityCpntCrazyEnemyController* buffed = lead->GetBuffedControllers()[0];
		// A Brute of the wave or an enemy of the patrol, whichever fights
		// beside it (the heroes draw the patrol in).
		oCEntity const* brute = buffed->GetEntity();
		ASSERT_NE(brute, nullptr);
		EXPECT_EQ(Named<oIEntityCpnt>(const_cast<oCEntity&>(*brute), "Lead"), nullptr) << "another enemy, not the Captain itself";
		ASSERT_NE(buffed->GetHitPoint(), nullptr);
		EXPECT_EQ(buffed->IsHealthBuffed(), row.m_bHealth);
		EXPECT_EQ(buffed->IsSpeedBuffed(), !row.m_bHealth);
		float const start = buffed->GetHitPoint()->GetStartMaxHitPoint();
		float const most = row.m_bHealth ? 2.f * start : start;
		EXPECT_FLOAT_EQ(buffed->GetHitPoint()->GetMaxHitPoint(), most);
		EXPECT_FLOAT_EQ(buffed->GetHitPoint()->GetHitPoint(), most) << "full";
	}
}
