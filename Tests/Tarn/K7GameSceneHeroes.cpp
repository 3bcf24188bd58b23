// The game scene's registry and what it does with the heroes: one
// registration per role, checkpoints, teleports to them, respawns and game
// overs behind the HUD's black screen, hit points, the combat mode, the
// distance queries, camera limits and the sampled positions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Cameras/oCameraGo.h"
#include "GameEntity/oEntityNamedEvent.h"
#include "Tarn/Enemies/oK7Aggro.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Heroes/HeroNavMesh.h"
#include "K7GameSceneFixture.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/Dog/oK7PipkinController.h"
#include "Math/GeometryRecorder.h"

namespace
{
	// Listens to one slot's registration signal and copies the hero's position during the call.
	// That copy is how a test tells a hero placed before its signal from one placed after it,
	// since by the end of the spawn both stand at their stored positions.
	struct oSSignalWatch
	{
		oCK7GameScene* m_pScene = nullptr;
		bool m_bHero2 = false;
		std::vector<oCVec3> m_aAt; // the hero's position when its signal came
		void Registered(bool on)
		{
			// The signal carries only a flag, so the entity has to be read back from the slot. A
			// call with false, or one that finds the slot empty, records nothing, so the size of
			// m_aAt counts registrations alone.
			oSK7HeroSlot& slot = m_bHero2 ? m_pScene->GrabGorvald() : m_pScene->GrabBrannic();
			if (on && slot.m_pEntity)
				m_aAt.push_back(slot.m_pEntity->GetPosition());
		}
	};

	// Keeps the event names in the order they arrive. They are copied into strings, so the
	// comparison at the end of a test does not depend on the events still existing.
	struct oSEventWatch
	{
		std::vector<std::string> m_asEvents;
		void Event(oCGameNamedEvent const& event) { m_asEvents.push_back(event.GetName().GetPtr()); }
	};

	// Compares each axis within 1e-4, as positions that went through a matrix need not be bit for
	// bit equal. It uses EXPECT, so a mismatch reports every wrong axis under the same label and
	// the test goes on.
	void ExpectNear(oCVec3 const& a, oCVec3 const& b, char const* what)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, 1e-4f) << what;
		EXPECT_NEAR(a.m_fY, b.m_fY, 1e-4f) << what;
		EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-4f) << what;
	}
}

TEST_F(K7GameSceneFixture, HeroesRegisterOncePerRoleAndLeaveTheirPositions)
{
	m_oScene.GameStart();
	// Both slots get a stored position before a hero exists. The two X values differ, so the
	// checks below also show that each hero is placed from its own slot.
	m_oScene.GrabBrannic().m_v3LastValidPos = oCVec3(5.f, 0.f, 0.f);
	m_oScene.GrabGorvald().m_v3LastValidPos = oCVec3(7.f, 0.f, 0.f);
	oSSignalWatch one{&m_oScene, false}, two{&m_oScene, true};
	// The signals keep the addresses of these two locals. They are added before the spawn to hear
	// it, and have to be removed before the test returns.
	m_oScene.GrabBrannic().m_oRegistered.Add(&one, &oSSignalWatch::Registered);
	m_oScene.GrabGorvald().m_oRegistered.Add(&two, &oSSignalWatch::Registered);
	SpawnHeroes();
	ASSERT_EQ(m_oScene.GrabBrannic().m_pController, m_oHero1.m_pController);
	ASSERT_EQ(m_oScene.GrabGorvald().m_pController, m_oHero2.m_pController);
	ASSERT_EQ(one.m_aAt.size(), 1u);
	ExpectNear(one.m_aAt[0], oCVec3(5.f, 0.f, 0.f), "hero 1 is placed before its signal");
	ASSERT_EQ(two.m_aAt.size(), 1u);
	// A listener can read hero 1's final position from its signal but not hero 2's: at that moment
	// hero 2 is not yet at 7 and is moved there only afterwards.
	EXPECT_NE(two.m_aAt[0].m_fX, 7.f) << "hero 2's signal comes before it is placed";
	ExpectNear(m_oHero2.m_pEntity->GetPosition(), oCVec3(7.f, 0.f, 0.f), "hero 2 placed after");

	// A third hero asking for hero 1's role. It is kept because its entity also serves below as
	// the wrong one to unregister.
	oSHero other = SpawnHero(false, 10.f);
	EXPECT_EQ(m_oScene.GrabBrannic().m_pEntity, m_oHero1.m_pEntity) << "a second hero 1 is ignored";
	EXPECT_EQ(one.m_aAt.size(), 1u);

	// Three different coordinates, none of them the 5 stored earlier, so the values kept below can
	// only come from where the hero stood when it was unregistered.
	m_oHero1.m_pEntity->SetPosition(oCVec3(1.f, 2.f, 3.f));
	m_oScene.UnregisterHeroBrannic(*other.m_pEntity);
	EXPECT_EQ(m_oScene.GrabBrannic().m_pEntity, m_oHero1.m_pEntity) << "another entity does not unregister it";
	m_oScene.UnregisterHeroBrannic(*m_oHero1.m_pEntity);
	EXPECT_EQ(m_oScene.GrabBrannic().m_pEntity, nullptr);
	for (oCVec3 const& kept : {m_oScene.GrabBrannic().m_v3LastValidPos, m_oScene.GrabBrannic().m_v3TeleportPos, m_oScene.GrabBrannic().m_v3PartnerTeleportPos})
		ExpectNear(kept, oCVec3(1.f, 2.f, 3.f), "unregistering stores the position");
	m_oScene.GrabBrannic().m_oRegistered.Remove(&one, &oSSignalWatch::Registered);
	m_oScene.GrabGorvald().m_oRegistered.Remove(&two, &oSSignalWatch::Registered);

	// Hero 2 is still registered here; one empty slot is enough to get the "no controller" value.
	EXPECT_EQ(m_oScene.GetControllerIndex(true), oCK7GameScene::c_uNoController) << "without both heroes";
}

// A new level's heroes start before the former level's go: a hero refused
// while its role is taken gets it once the slot is free, unless it left
// first (the dog likewise).
TEST_F(K7GameSceneFixture, AHeroRefusedWhileItsRoleIsTakenGetsItWhenTheSlotFrees)
{
	m_oScene.GameStart();
	SpawnHeroes();
	// The roles are held, so all three are refused. `next` waits for hero 1's role, `gone` and
	// then `late` for hero 2's, which makes `late` the last one to ask.
	oSHero next = SpawnHero(false, 10.f), gone = SpawnHero(true, 10.f), late = SpawnHero(true, 10.f);
	ASSERT_EQ(m_oScene.GrabBrannic().m_pEntity, m_oHero1.m_pEntity) << "hero 1's role is taken";
	// The handover happens inside the unregister call: no frame runs before the waiting hero is
	// found in the slot with its controller.
	m_oScene.UnregisterHeroBrannic(*m_oHero1.m_pEntity);
	EXPECT_EQ(m_oScene.GrabBrannic().m_pEntity, next.m_pEntity) << "the waiting hero 1 takes it";
	EXPECT_EQ(m_oScene.GrabBrannic().m_pController, next.m_pController);
	// Two waited for hero 2's role: the last one asked; one that leaves is forgotten.
	oIEntityCpnt::SafeDeactivate(late.m_pController);
	// `gone` is still active and still wants the role, yet the slot stays empty. Only the latest
	// refused hero is remembered, so when `late` leaves, the earlier one does not come back in its
	// place.
	m_oScene.UnregisterHeroGorvald(*m_oHero2.m_pEntity);
	EXPECT_EQ(m_oScene.GrabGorvald().m_pEntity, nullptr) << "the waiting hero 2 left before the slot freed";
	(void)gone;

	oCK7EntityCpntPipkinController* first = nullptr;
	oCEntity* dog1 = Spawn(Template({oNew<oCK7EntityCpntPipkinControllerSettings>()}));
	oCEntity* dog2 = Spawn(Template({oNew<oCK7EntityCpntPipkinControllerSettings>()}));
	ASSERT_TRUE(dog1 && dog2);
	first = Find<oCK7EntityCpntPipkinController>(*dog1);
	ASSERT_EQ(m_oScene.GetPipkin(), dog1);
	// Nothing is unregistered by hand for the dog: deactivating its controller is enough to free
	// the place and pass it to the one waiting.
	oIEntityCpnt::SafeDeactivate(first);
	EXPECT_EQ(m_oScene.GetPipkin(), dog2) << "the waiting dog takes the place";
}

TEST_F(K7GameSceneFixture, CheckpointRules)
{
	m_oScene.GameStart();
	oCK7EntityCpntCheckpoint* a = SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), false);
	oCK7EntityCpntCheckpoint* b = SpawnCheckpoint(oCVec3(1.f, 0.f, 0.f), false);
	oCK7EntityCpntCheckpoint* c = SpawnCheckpoint(oCVec3(2.f, 0.f, 0.f), true);
	// c is current and activates on start: replaceable.
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), c);
	// Saves are compared with this count rather than with a fixed number, since the start and the
	// spawns above may already have asked for some.
	unsigned const saves = m_oScene.GetSaveRequestCount();
	EXPECT_TRUE(m_oScene.SetCurrentCheckpoint(*c)) << "the current one";
	EXPECT_EQ(m_oScene.GetSaveRequestCount(), saves) << "no save for the current one";

	EXPECT_TRUE(m_oScene.SetCurrentCheckpoint(*a));
	EXPECT_EQ(m_oScene.GetSaveRequestCount(), saves + 1) << "a new one asks a save";
	EXPECT_FALSE(m_oScene.IsCheckpointReplaceable()) << "a does not activate on start";
	EXPECT_FALSE(m_oScene.SetCurrentCheckpoint(*b)) << "refused until a frame without loading screen";
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), a);
	// A single frame lifts the refusal. In order: a is accepted, the place stops being
	// replaceable, b is refused, a frame passes, b is accepted.
	Frame();
	EXPECT_TRUE(m_oScene.SetCurrentCheckpoint(*b));
	EXPECT_FALSE(a->IsActivated()) << "the previous one is deactivated";

	// The caller names the checkpoint it wants unset, so one that is leaving cannot clear a place
	// that another has taken since.
	m_oScene.UnsetCurrentCheckpoint(*a);
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), b) << "another one: nothing";
	m_oScene.UnsetCurrentCheckpoint(*b);
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), nullptr);
	// No frame has passed since b was set, so it is the emptied place that makes a new checkpoint
	// acceptable here, not the passing of time.
	EXPECT_TRUE(m_oScene.IsCheckpointReplaceable());
	m_oScene.SetFirstCheckPoint();
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), nullptr) << "no first-checkpoint spawner in the scene: nothing";
}

TEST_F(K7GameSceneFixture, TeleportToTheCheckpointUsesTheSpawnMatrixAndCuts)
{
	m_oScene.GameStart();
	SpawnHeroes();
	m_oScene.TeleportHerosPosToCheckPoint();
	EXPECT_FALSE(m_oScene.GetTeleportCameraFlag()) << "no checkpoint: nothing";
	SpawnCheckpoint(oCVec3(10.f, 1.f, 20.f), true);
	m_oScene.TeleportHerosPosToCheckPoint();
	// The heroes stand side by side across the facing direction, 0.2 to each side of the
	// checkpoint: 20 + 0.2 for hero 1 and 20 - 0.2 for hero 2.
	ExpectNear(m_oHero1.m_pEntity->GetPosition(), oCVec3(10.f, 1.f, 20.2f), "hero 1 offset");
	ExpectNear(m_oHero2.m_pEntity->GetPosition(), oCVec3(10.f, 1.f, 19.8f), "hero 2 offset");
	// Turning the local Z axis by the hero's orientation gives the direction it faces in the
	// world, which is compared instead of the rotation itself.
	oCVec3 const forward = m_oHero1.m_pEntity->GetOrientation().TransformVector(oCVec3(0.f, 0.f, 1.f));
	ExpectNear(forward, oCVec3(1.f, 0.f, 0.f), "faces the checkpoint's Z axis");
	EXPECT_TRUE(m_oScene.GetTeleportCameraFlag());
	// A cut with no blend: the camera must jump along with the heroes rather than travel from
	// where they were.
	EXPECT_TRUE(m_oScene.GetCameraContext()->IsCutRequested());
	EXPECT_FALSE(m_oScene.GetCameraContext()->IsBlending());
	EXPECT_FALSE(m_oHero1.m_pController->m_bSmoothArenaMidpoint);
	// The stored positions must move with the teleport. A respawn puts a hero back at
	// m_v3LastValidPos, so an old value there would undo the teleport at the next fall.
	ExpectNear(m_oScene.GrabBrannic().m_v3LastValidPos, oCVec3(10.f, 1.f, 20.2f), "stored, forced");
	ExpectNear(m_oScene.GrabGorvald().m_v3PartnerTeleportPos, oCVec3(10.f, 1.f, 19.8f), "teleport positions too");
}

TEST_F(K7GameSceneFixture, RespawnWaitsForTheBlackScreen)
{
	m_oScene.GameStart();
	SpawnHeroes();
	m_oScene.GrabBrannic().m_v3LastValidPos = oCVec3(3.f, 0.f, 3.f);
	// Far from the stored position on every axis, so a respawn that comes too early or not at all
	// is plain to see.
	m_oHero1.m_pEntity->SetPosition(oCVec3(50.f, -20.f, 0.f));
	m_oScene.FadeToRespawnHeroToLastValidPosition(*m_oHero1.m_pController);
	Frame(0.35f);
	EXPECT_EQ(m_oHero1.m_pEntity->GetPosition().m_fX, 50.f) << "halfway into the 0.7 s fade";
	// 0.35 + 0.35 reaches the end of the 0.7 s fade; the short frame after it leaves the scene a
	// step in which the screen is already black.
	Frame(0.35f);
	Frame(1.f / 60.f);
	ExpectNear(m_oHero1.m_pEntity->GetPosition(), oCVec3(3.f, 0.f, 3.f), "put back once fully black");
	EXPECT_EQ(m_oHero1.m_pController->m_oCalls.Count("ChangeStateToDefault"), 1u);
	EXPECT_TRUE(m_oScene.GetTeleportCameraFlag());
	EXPECT_FALSE(m_oScene.GrabHud().IsBlackScreenWanted()) << "fading out";
	EXPECT_FALSE(m_oScene.GrabBrannic().m_bRespawn);
}

TEST_F(K7GameSceneFixture, TwoGameOversDeactivateInputsOnceAndTheDeathStepRestoresThem)
{
	m_oScene.GameStart();
	SpawnHeroes();
	SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), true);
	// Switched on by hand so that the false read after the game over can only come from it.
	m_oScene.GetSavesContext()->m_bRequestsEnabled = true;
	m_oScene.ForceGameOver(oCTStrLiteral<char>("Fallen."));
	EXPECT_FALSE(m_oScene.GetSavesContext()->m_bRequestsEnabled);
	// A second game over while the first is pending replaces the label but must not switch the
	// inputs off again, or the one activation at the end would not make up for two deactivations.
	m_oScene.ForceGameOver(oCTStrLiteral<char>("Fallen again."));
	EXPECT_EQ(m_oHero1.m_pController->m_oCalls.Count("DeactivateInputs"), 1u);
	EXPECT_EQ(m_oHero2.m_pController->m_oCalls.Count("DeactivateInputs"), 1u);
	EXPECT_EQ(m_oScene.GrabHud().GetGameOverLabel(), "Fallen again.");
	Frame(1.f);
	EXPECT_TRUE(m_oScene.IsDead()) << "the 2 s fade has not ended";
	// 1 + 1 s completes the 2 s fade, and as with the respawn one more short frame lets the death
	// step run.
	Frame(1.f);
	Frame(1.f / 60.f);
	EXPECT_FALSE(m_oScene.IsDead());
	for (oSHero const* hero : {&m_oHero1, &m_oHero2})
	{
		EXPECT_EQ(hero->m_pController->m_oCalls.Count("RevivePlayer"), 1u);
		EXPECT_EQ(hero->m_pController->m_oCalls.Count("ActivateInputs"), 1u);
		EXPECT_EQ(hero->m_pController->m_iInputActivation, 1);
	}
	// The sequence numbers are compared across the two heroes' call records: the larger one is the
	// later call.
	EXPECT_GT(m_oHero1.m_pController->m_oCalls.Find("SetHealthOnRespawn")->m_uSeq, m_oHero2.m_pController->m_oCalls.Find("SetHealthOnRespawn")->m_uSeq)
		<< "hero 2, then hero 1";
	EXPECT_TRUE(m_oScene.GetSavesContext()->m_bRequestsEnabled);
	EXPECT_FALSE(m_oScene.IsGameOverInputOff());
}

TEST_F(K7GameSceneFixture, HitPoints)
{
	m_oScene.GameStart();
	// Only hero 1 is spawned at first, so the minimum compares 20 with a missing hero and gives 0.
	// Callers get a real minimum only once both exist.
	m_oHero1 = SpawnHero(false, 20.f);
	EXPECT_FLOAT_EQ(m_oScene.GetHerosMinCurrentHitPoints(), 0.f) << "no hero 2 counts 0";
	m_oScene.AddHerosMaxHitPoints(10.f);
	EXPECT_EQ(m_oScene.GetHerosMaxHitPoints(), 24) << "20 + 10 held at 24";
	EXPECT_EQ(m_oScene.GrabHud().GetPlayer(true).m_oHealth.m_uMax, 24u) << "the HUD's hearts follow";
	// Lowered to 10 of 24 so that the heal has room: 10 + 5 = 15 stays under the maximum and shows
	// the plain sum.
	m_oHero1.m_pHitPoint->ResetHitPoint(10.f, 24.f);
	m_oScene.HealHerosCurrentHitPoints(5.f);
	EXPECT_FLOAT_EQ(m_oHero1.m_pHitPoint->GetHitPoint(), 15.f);
	m_oScene.SetHerosCurrentHitPointsToFull();
	EXPECT_FLOAT_EQ(m_oHero1.m_pHitPoint->GetHitPoint(), 24.f);
	m_oHero2 = SpawnHero(true, 8.f);
	EXPECT_FLOAT_EQ(m_oScene.GetHerosMinCurrentHitPoints(), 8.f);
	m_oScene.SetHeroesPotionMax(3);
	EXPECT_EQ(m_oHero2.m_pController->m_oCalls.Count("SetPotionMax"), 1u);
}

TEST_F(K7GameSceneFixture, CombatModeListFloorRunOutAndEvents)
{
	m_oScene.GameStart();
	oSEventWatch events;
	m_oScene.GetEntityContext()->m_oNamedEventSignal.Add(&events, &oSEventWatch::Event);
	// Bare controllers without entities are enough, as these calls only need to tell one enemy
	// from the other. Both must be off the list before the test returns, since they are locals.
	oCK7EntityCpntCrazyEnemyController a, b;
	m_oScene.CombatModeAddEnemy(a);
	m_oScene.CombatModeAddEnemy(a);
	EXPECT_EQ(m_oScene.GetCombatEnemyCount(), 1u) << "listed once";
	EXPECT_FLOAT_EQ(m_oScene.GetCombatTimer(), 20.f);
	m_oScene.PlayerMadeCombatAction(30.f);
	EXPECT_FLOAT_EQ(m_oScene.GetCombatTimer(), 30.f);
	m_oScene.CombatModeRemoveEnemy(b);
	EXPECT_EQ(m_oScene.GetCombatEnemyCount(), 1u) << "not listed: nothing";
	m_oScene.CombatModeRemoveEnemy(a);
	EXPECT_FALSE(m_oScene.PlayerIsInCombat()) << "the last one leaves";
	m_oScene.CombatModeAddEnemy(b);
	// The 30 s of the first combat must not carry over. A new combat starts from 20 again: 15 s
	// leaves 5, and the next 6 run it out, whereas 21 s would not have used up 30.
	Frame(15.f);
	EXPECT_TRUE(m_oScene.PlayerIsInCombat());
	Frame(6.f);
	EXPECT_FALSE(m_oScene.PlayerIsInCombat()) << "run out";
	EXPECT_EQ(m_oScene.GetCombatEnemyCount(), 0u);
	// Exactly two pairs: adding a twice and removing the unlisted b must send no event of their
	// own.
	EXPECT_EQ(events.m_asEvents, (std::vector<std::string>{"START_COMBAT_MODE", "END_COMBAT_MODE", "START_COMBAT_MODE", "END_COMBAT_MODE"}));
	m_oScene.GetEntityContext()->m_oNamedEventSignal.Remove(&events, &oSEventWatch::Event);
}

TEST_F(K7GameSceneFixture, DistanceQueriesAndCameraLimits)
{
	m_oScene.GameStart();
	EXPECT_FALSE(m_oScene.IsBrannicNearXZPosition(oCVec3(0.f, 0.f, 0.f), 100.f)) << "no hero";
	SpawnHeroes();
	m_oHero1.m_pEntity->SetPosition(oCVec3(1.f, -1.f, 1.f));
	oCVec3 const p(0.f, 0.f, 0.f);
	struct Row
	{
		char const* m_sCase;
		bool m_bGot, m_bWant;
	};
	// The XZ test is a square, not a circle: the hero at (1, -1, 1) is about 1.41 from the origin
	// on the ground, yet a reach of 1 accepts it because each axis is within 1, limit included.
	// One height means the same distance up and down; two heights are a signed range for the
	// hero's Y relative to the point, so -1 lies in [-1, 2] but not in [-0.5, 2].
	for (Row const& row : {
			 Row{"XZ within", m_oScene.IsBrannicNearXZPosition(p, 1.f), true},
			 Row{"XZ outside", m_oScene.IsBrannicNearXZPosition(p, 0.9f), false},
			 Row{"Y within the height", m_oScene.IsBrannicNearXZandYPosition(p, 1.f, 1.f), true},
			 Row{"Y past the height", m_oScene.IsBrannicNearXZandYPosition(p, 1.f, 0.5f), false},
			 Row{"one unit below, in [-1, 2]", m_oScene.IsBrannicNearXZandYPosition(p, 1.f, -1.f, 2.f), true},
			 Row{"below [-0.5, 2]", m_oScene.IsBrannicNearXZandYPosition(p, 1.f, -0.5f, 2.f), false},
		 })
		EXPECT_EQ(row.m_bGot, row.m_bWant) << row.m_sCase;

	// The limits carry their own list links, so the list runs through these locals and each has to
	// be unregistered before it is destroyed.
	oCK7CameraLimitGo a, b, c;
	m_oScene.RegisterCameraLimit(a);
	m_oScene.RegisterCameraLimit(b);
	m_oScene.RegisterCameraLimit(c);
	EXPECT_EQ(m_oScene.GetCameraLimits().m_uCount, 3u);
	m_oScene.UnregisterCameraLimit(b);
	// Taking out the middle one must join its neighbours in both directions and clear its own
	// links; the null m_pList marks it as being in no list, and a second removal leaves the count
	// at 2.
	EXPECT_EQ(a.m_pNext, &c);
	EXPECT_EQ(c.m_pPrev, &a);
	EXPECT_EQ(b.m_pList, nullptr);
	EXPECT_EQ(b.m_pNext, nullptr);
	m_oScene.UnregisterCameraLimit(b);
	EXPECT_EQ(m_oScene.GetCameraLimits().m_uCount, 2u) << "twice: nothing";
	m_oScene.UnregisterCameraLimit(a);
	m_oScene.UnregisterCameraLimit(c);
	EXPECT_EQ(m_oScene.GetCameraLimits().m_pFirst, nullptr);
}

TEST_F(K7GameSceneFixture, SampledPositionsForcedAndNot)
{
	m_oScene.GameStart();
	// The hero's ground is told by its physics (kept inactive: no world here).
	auto* controller = oNew<oCK7EntityCpntHeroControllerSettings>();
	// The controller finds its physics component by name, so this link and the name given to the
	// physics settings below have to match.
	controller->m_oLinkToPhysic.SetCpntName(oCTStrLiteral<char>("Physic"));
	auto* physicSettings = oNew<oCK7EntityCpntPhysicSettings>();
	physicSettings->SetName(oCTStrLiteral<char>("Physic"));
	oCEntitySettings& hero = Template({controller, physicSettings, Profile(*controller)});
	physicSettings->SetActivateOnStart(false);
	oCHeroNavMesh navMesh; // under (4, 0, 4) and (9, 0, 9)
	ASSERT_TRUE(navMesh.Build());
	// Registered before the hero is sampled and unregistered at the end, because the mesh is a
	// local that the scene's navigation world must not keep.
	navMesh.Register(m_oScene.GetDetourContext()->GrabWorld());
	m_oHero1.m_pEntity = Spawn(hero);
	m_oHero1.m_pController = Find<oCK7EntityCpntHeroController>(*m_oHero1.m_pEntity);
	auto* physic = Find<oCK7EntityCpntPhysic>(*m_oHero1.m_pEntity);
	ASSERT_NE(physic, nullptr);
	m_oHero1.m_pEntity->SetPosition(oCVec3(4.f, 0.f, 4.f));
	physic->m_oGroundFilter = oCPhysicFilter(uint16_t(1u << 9), 0); // a "Platform" ground
	EXPECT_FALSE(m_oScene._UpdateHeroesLastValidPosition(false));
	EXPECT_NE(m_oScene.GrabBrannic().m_v3LastValidPos.m_fX, 4.f) << "in a forbidden zone: not stored";
	physic->m_oGroundFilter = oCPhysicFilter(uint16_t(1u << 0), 0);
	// The result does not say whether this hero was stored: hero 1's position is taken, yet the
	// call returns false because hero 2 is missing. Forced, further down, it returns true with the
	// same single hero.
	EXPECT_FALSE(m_oScene._UpdateHeroesLastValidPosition(false)) << "only one hero stored";
	EXPECT_EQ(m_oScene.GrabBrannic().m_v3LastValidPos.m_fX, 4.f);
	m_oScene._UpdateHeroesLastValidPositionsForTeleport(false);
	ExpectNear(m_oScene.GrabBrannic().m_v3PartnerTeleportPos, m_oScene.GrabBrannic().m_v3TeleportPos, "without hero 2 the partner position copies");
	m_oHero1.m_pEntity->SetPosition(oCVec3(9.f, 0.f, 9.f));
	// With this off the controller refuses to have its position sampled; the forced call has to
	// store it all the same.
	m_oHero1.m_pController->m_bCanSavePosition = false;
	EXPECT_TRUE(m_oScene._UpdateHeroesLastValidPosition(true)) << "forced";
	ExpectNear(m_oScene.GrabBrannic().m_v3LastValidPos, oCVec3(9.f, 0.f, 9.f), "forced stores whatever the controller says");
	ExpectNear(m_oScene.GrabBrannic().m_v3TeleportPos, oCVec3(9.f, 0.f, 9.f), "and the teleport positions");
	navMesh.Unregister();
}

TEST(K7GameSceneDebugDraw, ZonesAreAlphaBoxesGreenInsideRedOutside)
{
	CGeometryRecorder recorder;
	oCVec3 const p(1.f, 2.f, 3.f);
	// The last two arguments are "inside" and "single". The first zone is not single and is drawn
	// twice, solid and then wireframe; the other two are drawn once, so 2 + 1 + 1 = 4 calls.
	oCK7GameScene::DebugDrawZoneNearXZPosition(recorder, p, 0.5f, true, false);
	oCK7GameScene::DebugDrawZoneNearXZandYPosition(recorder, p, 0.5f, 1.f, false, true);
	oCK7GameScene::DebugDrawZoneNearXZandYPosition(recorder, p, 0.5f, -1.f, 2.f, false, true);
	ASSERT_EQ(recorder.m_aCalls.size(), 4u) << "twice unless single";
	struct Row
	{
		unsigned m_uCall;
		oCVec3 m_v3Min, m_v3Max;
		bool m_bInside, m_bWireframe;
	};
	// Boxes around (1, 2, 3) with a reach of 0.5 span 0.5 to 1.5 in X and 2.5 to 3.5 in Z. Without
	// a height, Y runs 1000 each way, from -998 to 1002; a height of 1 gives 1 to 3, and the range
	// -1 to 2 gives 2 - 1 = 1 to 2 + 2 = 4.
	for (Row const& row : {Row{0, oCVec3(0.5f, -998.f, 2.5f), oCVec3(1.5f, 1002.f, 3.5f), true, false},
			 Row{1, oCVec3(0.5f, -998.f, 2.5f), oCVec3(1.5f, 1002.f, 3.5f), true, true}, Row{2, oCVec3(0.5f, 1.f, 2.5f), oCVec3(1.5f, 3.f, 3.5f), false, false},
			 Row{3, oCVec3(0.5f, 1.f, 2.5f), oCVec3(1.5f, 4.f, 3.5f), false, false}})
	{
		SGeometryDrawCall const& call = recorder.m_aCalls[row.m_uCall];
		EXPECT_EQ(call.m_sName, "AABox");
		GeometryRecorderNear(call.m_aPoints[0], row.m_v3Min);
		GeometryRecorderNear(call.m_aPoints[1], row.m_v3Max);
		EXPECT_FLOAT_EQ(call.m_oOptions.m_oColor.m_fA, 0.2f);
		// The red component alone tells the two colours apart: low for the green of inside, high
		// for the red of outside.
		EXPECT_FLOAT_EQ(call.m_oOptions.m_oColor.m_fR, row.m_bInside ? 0.176f : 0.859f) << "call " << row.m_uCall;
		EXPECT_EQ(call.m_oOptions.m_bWireframe, row.m_bWireframe) << "call " << row.m_uCall;
	}
}
