// The game scene without the engine: its contexts and physics world when the
// game is assigned, its start, stop and pause, the order of its frame, the
// audio listener and the sectorization activators, level changes behind the
// loading screen, and the named events against recording heroes, dog, camp
// and HUD.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Audio/oAudioModule.h"
#include "Basis/oWeatherSceneContext.h"
#include "Bullet/oBulletSceneContext.h"
#include "Bullet/oBulletWorld.h"
#include "Engine/Objects/oGameObject.h"
#include "Game/Occlusion/oOcclusionSceneContext.h"
#include "Game/Cameras/oCameraGo.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntityNamedEvent.h"
#include "GameEntity/oEntitySceneContext.h"
#include "GameEntity/oGpnSceneContext.h"
#include "Kernel/Containers/oAlloc.h"
#include "Physics/oPhysicSceneContext.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/FrontEnd/Menus/oK7ShopMenuGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Enemies/oK7Aggro.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7WorldObjects.h"
#include "Heroes/HeroNavMesh.h"
#include "K7GameSceneFixture.h"

// The fixture's SetUp has already assigned the game, so the contexts exist when the body starts.
// Walking the linked list gives them in the order the scene keeps them.
TEST_F(K7GameSceneFixture, AssignmentCreatesTheTenContextsInOrderAndClearingDestroysThem)
{
	std::vector<unsigned> ids;
	for (oIGameSceneContext* c = m_oScene.GetSceneContexts().GetFirst(); c; c = c->GetNext())
		ids.push_back(c->GetClassId());
	// Comparing whole vectors checks the order, the number and the absence of duplicates in one
	// go. A new context has to be entered here at its place, and in the count of ten at the end.
	EXPECT_EQ(ids, (std::vector<unsigned>{oCCameraSceneContext::c_uClassId, oCWeatherSceneContext::c_uClassId, oCEntitySceneContext::c_uClassId,
					   oCGpnSceneContext::c_uClassId, oCBulletSceneContext::c_uClassId, oCDetourSceneContext::c_uClassId,
					   oCK7AggroSceneContext::c_uClassId, oCK7QuestSceneContext::c_uClassId, oCK7SavesSceneContext::c_uClassId, oCOcclusionSceneContext::c_uClassId}));

	oCGpnSceneContext* gpn = m_oScene.GetGpnContext();
	ASSERT_NE(gpn, nullptr);
	EXPECT_EQ(gpn->GetGpnRootIdName(int(oCK7GameScene::c_uBodyGpnId)), "Body");
	// Sixteen flags means valid indices 0 to 15; the labels read below take both ends and one in
	// between.
	ASSERT_EQ(gpn->GetGpnRootElementFlagsNumber(int(oCK7GameScene::c_uBodyGpnId)), 16u);
	EXPECT_EQ(gpn->GetGpnRootElementOneFlagLabel(int(oCK7GameScene::c_uBodyGpnId), 0), "Hero");
	EXPECT_EQ(gpn->GetGpnRootElementOneFlagLabel(int(oCK7GameScene::c_uBodyGpnId), 12), "Pipkin Object");
	EXPECT_EQ(gpn->GetGpnRootElementOneFlagLabel(int(oCK7GameScene::c_uBodyGpnId), 15), "Animal");

	oCBulletWorld* world = oK7KindCast<oCBulletWorld>(m_oScene.GetPhysicWorld());
	ASSERT_NE(world, nullptr) << "the physics context fills the scene's world slot";
	float const step = world->GetFixedStep();
	// The step is compared bit for bit, so a value merely close to 1/60 fails. 0x3C888889 has
	// exponent field 121, that is 2^-6, and a mantissa of about 1.0666667, which gives 0.0166667
	// s, the float nearest to 1/60.
	unsigned bits = 0;
	std::memcpy(&bits, &step, 4);
	EXPECT_EQ(bits, 0x3C888889u);
	EXPECT_EQ(world->GetMaxSubSteps(), 3);
	EXPECT_TRUE(world->GetAdaptiveStep());
	EXPECT_EQ(m_oScene.GetPhysicContext()->GetWorldUpdateStep().GetPriority(), -4900);
	// The link is checked from both sides: the navigation world must point to the scene's own
	// triangle builder, and that builder back to this scene.
	EXPECT_EQ(m_oScene.GetDetourContext()->GetWorld().GetTriangleBuilder(), &m_oScene.GrabTriangleBuilder());
	EXPECT_EQ(m_oScene.GrabTriangleBuilder().GetScene(), &m_oScene);
	EXPECT_FALSE(m_oScene.GetSavesContext()->m_bRequestsEnabled) << "the scene holds request creation off";
	EXPECT_NE(m_oScene.GetSavesContext()->GetSettingsProfile(), nullptr);

	// Clearing must reset the scene's direct pointers as well as empty the list, or the getters
	// would go on returning destroyed contexts.
	m_oScene._ClearGame();
	EXPECT_EQ(m_oScene.GetSceneContextCount(), 0u);
	EXPECT_EQ(m_oScene.GetPhysicWorld(), nullptr);
	EXPECT_EQ(m_oScene.GetPhysicContext(), nullptr);
	EXPECT_EQ(m_oScene.GetGpnSceneContext(), nullptr);
	EXPECT_EQ(m_oScene.GetEntityContext(), nullptr);
	// The count must come back to ten, neither twenty from leftovers nor zero. It also leaves a
	// game assigned, which TearDown then clears.
	m_oScene._SetGame(m_oGame);
	EXPECT_EQ(m_oScene.GetSceneContextCount(), 10u) << "a second assignment creates each once again";
}

TEST_F(K7GameSceneFixture, StartStopAndPause)
{
	// The audio module may be absent, so its checks are skipped on null. The parameter is planted
	// before the start, so that the count of 0 afterwards proves a clear and not a list that was
	// empty anyway.
	oIAudioModule* audio = oIAudioModule::GetSingleton();
	if (audio)
		audio->GrabGlobalEventParams().SetParam(oCTStrLiteral<char>("Old"), 1.f);
	EXPECT_EQ(m_oScene.GetFaidingLayer(), unsigned(oSK7GameUiLayer::GetId(oSK7GameUiLayer::Hud)));
	EXPECT_EQ(m_oScene.GetBlackBarLayer(), unsigned(oSK7GameUiLayer::GetId(oSK7GameUiLayer::BlackBar))) << "the bars' own layer, not 2";
	m_oScene.GameStart();
	EXPECT_TRUE(m_oScene.IsHudBuilt());
	EXPECT_TRUE(m_oScene.GrabHud().IsRootVisible());
	EXPECT_NE(m_oScene.GrabHud().m_oCalls.Find("SetupQuestSceneContext"), nullptr);
	if (audio)
	{
		EXPECT_EQ(audio->GrabGlobalEventParams().GetCount(), 0u) << "cleared at start";
	}
	// Both sampling timers start at their full period, the same 1.77 s and 1.5 s they are re-armed
	// with after a sample.
	EXPECT_FLOAT_EQ(m_oScene.m_fLastValidTimer, 1.77f);
	EXPECT_FLOAT_EQ(m_oScene.m_fTeleportTimer, 1.5f);

	SpawnHeroes();
	// Each controller records its calls. Pausing must bring both counts to 1, and resuming must
	// leave them there.
	m_oScene.GamePause(true);
	EXPECT_EQ(m_oHero1.m_pController->m_oCalls.Count("StopVibration"), 1u);
	EXPECT_EQ(m_oHero2.m_pController->m_oCalls.Count("StopVibration"), 1u);
	m_oScene.GamePause(false);
	EXPECT_EQ(m_oHero1.m_pController->m_oCalls.Count("StopVibration"), 1u) << "not when resuming";

	// SpawnCheckpoint makes the checkpoint current when told to activate it. Checking that first
	// gives the null after the stop its meaning.
	oCK7EntityCpntCheckpoint* checkpoint = SpawnCheckpoint(oCVec3(1.f, 0.f, 1.f), true);
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), checkpoint);
	m_oScene.GameStop();
	EXPECT_FALSE(m_oScene.IsHudBuilt());
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), nullptr) << "forgotten at stop";
}

// The heroes' draws in a level do not depend on what drew before it (a
// menu, another level, an earlier test in the process).
TEST_F(K7GameSceneFixture, StartGivesTheHeroesGeneratorItsStartSeed)
{
	// The first draw after the start seed is the reference. The generator is then moved elsewhere,
	// with another seed and a draw, so the last comparison holds only if GameStart seeds it again
	// and leaves no draw taken after that.
	oCK7HeroRandom::Seed(oCK7HeroRandom::c_uStartSeed);
	uint32_t const first = oCK7HeroRandom::Next();
	oCK7HeroRandom::Seed(12345u);
	oCK7HeroRandom::Next();
	m_oScene.GameStart();
	EXPECT_EQ(oCK7HeroRandom::Next(), first);
	m_oScene.GameStop();
}

TEST_F(K7GameSceneFixture, UpdateRunsItsElevenStepsInOrderWithTheWorldStepInside)
{
	m_oScene.GameStart();
	std::vector<unsigned> trace;
	struct oSListener
	{
		std::vector<unsigned>* m_pTrace;
		void Step(unsigned s) { m_pTrace->push_back(s); }
	} listener{&trace};
	// The signal passes the number of the step, and the listener appends it. One Frame() makes one
	// _GameUpdate, so a step that is skipped, repeated or moved changes the trace.
	m_oScene.m_oUpdateStepSignal.Add(&listener, &oSListener::Step);
	Frame();
	EXPECT_EQ(trace, (std::vector<unsigned>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
	// The listener is a local and is gone before TearDown stops the scene, so it must leave the
	// signal here.
	m_oScene.m_oUpdateStepSignal.Remove(&listener, &oSListener::Step);
}

TEST_F(K7GameSceneFixture, AudioListenerTable)
{
	m_oScene.GameStart();
	SpawnHeroes();
	m_oHero1.m_pEntity->SetPosition(oCVec3(0.f, 0.f, 0.f));
	m_oHero2.m_pEntity->SetPosition(oCVec3(4.f, 0.f, 0.f));
	oCCamera& camera = m_oGame.GrabGameCamera();
	// The camera stands at (0, 10, -10) and looks along +Z, away from both heroes' positions, so a
	// listener drawn toward the camera shows in Y and Z.
	camera.SetPosition(oCVec3(0.f, 10.f, -10.f));
	camera.SetTarget(oCVec3(0.f, 10.f, 0.f));
	oCK7AudioSettingsGo settings;
	settings.m_fListenerWeight = 0.5f;
	settings.m_fListenerHeightOffset = 2.f;
	struct Row
	{
		char const* m_sCase;
		bool m_bCoop, m_bHero1Controlled;
		oCK7AudioSettingsGo* m_pSettings;
		oCVec3 m_v3Expected;
	};
	// Without settings the listener sits 1.5 above the chosen point; in coop that is x = (0 + 4) /
	// 2 = 2. With the settings, hero 1's point is raised by 2 to (0, 2, 0), and weight 0.5 takes
	// it halfway to the camera at (0, 10, -10), giving (0, 6, -5).
	Row const rows[] = {
		{"coop: the midpoint, raised 1.5, weight 1", true, true, nullptr, oCVec3(2.f, 1.5f, 0.f)},
		{"hero 1 under control", false, true, nullptr, oCVec3(0.f, 1.5f, 0.f)},
		{"hero 2 otherwise", false, false, nullptr, oCVec3(4.f, 1.5f, 0.f)},
		{"audio settings: weight 0.5 toward the camera, height 2", false, true, &settings, oCVec3(0.f, 6.f, -5.f)},
	};
	for (Row const& row : rows)
	{
		// Each row writes all three inputs, so none inherits a value from the row before. Hero 1's
		// controller carries both mode flags.
		m_oHero1.m_pController->m_bTwoPlayersMode = row.m_bCoop;
		m_oHero1.m_pController->m_bPlayerMachineActive = row.m_bHero1Controlled;
		m_oScene.m_pAudioSettings = row.m_pSettings;
		oCVec3 at, forward;
		m_oScene.ComputeAudioListener(at, forward);
		EXPECT_NEAR(at.m_fX, row.m_v3Expected.m_fX, 1e-5f) << row.m_sCase;
		EXPECT_NEAR(at.m_fY, row.m_v3Expected.m_fY, 1e-5f) << row.m_sCase;
		EXPECT_NEAR(at.m_fZ, row.m_v3Expected.m_fZ, 1e-5f) << row.m_sCase;
		// The forward comes from the camera's look, not from the heroes, so it is +Z in all the
		// rows.
		EXPECT_NEAR(forward.m_fZ, 1.f, 1e-6f) << row.m_sCase;
	}
	// The settings object is a local, so the scene must let go of it. Its weight of 0.5 would also
	// shift the follow results below.
	m_oScene.m_pAudioSettings = nullptr;

	// The follow counter: two additions and one removal still follow.
	m_oScene.AddAudioListenerFollowCameraCounter();
	m_oScene.AddAudioListenerFollowCameraCounter();
	m_oScene.RemoveAudioListenerFollowCameraCounter();
	// The last row left hero 1 under control, so the listener starts from (0, 1.5, 0). Weight 0.5
	// toward (10, 1.5, 0) gives x = 5. After the second removal the counter is 0 and x returns to
	// 0, although position and weight are still set.
	m_oScene.SetAudioListenerFollowCameraPos(oCVec3(10.f, 1.5f, 0.f));
	m_oScene.SetAudioListenerFollowCameraWeight(0.5f);
	oCVec3 at, forward;
	m_oScene.ComputeAudioListener(at, forward);
	EXPECT_NEAR(at.m_fX, 5.f, 1e-5f) << "halfway to the follow position";
	m_oScene.RemoveAudioListenerFollowCameraCounter();
	m_oScene.ComputeAudioListener(at, forward);
	EXPECT_NEAR(at.m_fX, 0.f, 1e-5f);

	// Straight down: a degenerate look gives +Z.
	camera.SetTarget(camera.GetPosition());
	m_oScene.ComputeAudioListener(at, forward);
	EXPECT_EQ(forward, oCVec3(0.f, 0.f, 1.f));

	// A unit forward for targets however near; the camera's own view where
	// the target is on the camera.
	struct
	{
		float m_fDistance;
		char const* m_szWhy;
	} const near[] = {
		{1.f, "a metre"},
		{1e-2f, "a centimetre"},
		{1.7e-3f, "about where the plain normalisation stops"},
		{1e-3f, "a millimetre: was left unnormalised"},
		{3.2e-4f, "0.32 mm"},
		{1e-6f, "a micrometre"},
	};
	for (auto const& row : near)
	{
		// The offset is along X because the camera's x is 0, where a micrometre is held as it is.
		// On Z, at -10, neighbouring floats are about a micrometre apart and the smallest
		// distances would be rounded.
		camera.SetTarget(camera.GetPosition() + oCVec3(row.m_fDistance, 0.f, 0.f));
		m_oScene.ComputeAudioListener(at, forward);
		EXPECT_NEAR(forward.GetNorm(), 1.f, 1e-6f) << row.m_szWhy;
		EXPECT_NEAR(forward.m_fX, 1.f, 1e-6f) << row.m_szWhy;
	}
	// The target lies on the camera again, the case that gave +Z above. With a forced matrix the
	// result must be -Z, so the view is used and not the fallback.
	camera.SetTarget(camera.GetPosition());
	oCMatrix4 view;
	view.SetIdentity();
	camera.SetForcedMatrix(view); // looks along -Z from the origin
	m_oScene.ComputeAudioListener(at, forward);
	EXPECT_NEAR(forward.m_fZ, -1.f, 1e-6f) << "a forced camera's own view";

	// A camera at no number: the listener stays where it was, one error.
	camera.SetPosition(oCVec3(std::nanf(""), 0.f, 0.f));
	// Both outputs are preset to values that the calculation would not produce, so leaving them
	// untouched can be told from writing a default.
	oCVec3 kept(7.f, 8.f, 9.f), keptForward(0.f, 1.f, 0.f);
	testing::internal::CaptureStderr();
	m_oScene.ComputeAudioListener(kept, keptForward);
	m_oScene.ComputeAudioListener(kept, keptForward);
	std::string const errors = testing::internal::GetCapturedStderr();
	EXPECT_EQ(kept, oCVec3(7.f, 8.f, 9.f));
	EXPECT_EQ(keptForward, oCVec3(0.f, 1.f, 0.f));
	// First and last occurrence coincide when the message appears once in the two calls. They also
	// coincide, both npos, when it never appears, which the next line rules out.
	EXPECT_EQ(errors.find("not a number"), errors.rfind("not a number")) << "said once: " << errors;
	EXPECT_NE(errors.find("not a number"), std::string::npos);
}

TEST_F(K7GameSceneFixture, SectorizationOffPutsBothFarActivatorsOnTheHero)
{
	m_oScene.GameStart();
	SpawnHeroes();
	// Level objects with a current position (detectors in the levels).
	oCCameraGameObject near, far1, far2;
	// The activators are plain objects hung on hero 1's controller, so the positions the scene
	// gives them can be read back directly.
	m_oHero1.m_pController->m_pSectorizationActivator = &near;
	m_oHero1.m_pController->m_apFarSectorizationActivators[0] = &far1;
	m_oHero1.m_pController->m_apFarSectorizationActivators[1] = &far2;
	m_oHero1.m_pEntity->SetPosition(oCVec3(3.f, 1.f, 2.f));
	m_oGame.GrabGameCamera().SetPosition(oCVec3(0.f, 5.f, -10.f));
	m_oGame.GrabGameCamera().SetTarget(oCVec3(0.f, 5.f, 0.f));
	oCCameraSceneContext::s_bFarSectorizationActivators = true;
	oCCameraSceneContext::s_fFarSectorizationActivatorsDistance = 100.f;

	// With sectorization disabled, the view direction plays no part: both far activators and the
	// camera context's point take the hero's position.
	m_oScene.GetEntityContext()->DisableSectorizationFromCineBloc(true);
	m_oScene._UpdateHerosSectorizationActivatorsPosition();
	EXPECT_EQ(far1.GetPos(), oCVec3(3.f, 1.f, 2.f));
	EXPECT_EQ(far2.GetPos(), oCVec3(3.f, 1.f, 2.f));
	EXPECT_EQ(m_oScene.GetCameraContext()->m_v3SectorizationPoint, oCVec3(3.f, 1.f, 2.f));

	m_oScene.GetEntityContext()->DisableSectorizationFromCineBloc(false);
	m_oScene._UpdateHerosSectorizationActivatorsPosition();
	// 0.2617994 rad is 15 degrees. From the camera at z = -10, a distance of 100 gives z = -10 +
	// 96.59 = 86.59 and 25.88 to the side. The test does not fix which activator goes left, only
	// that the two mirror each other about the camera's x of 0. Y is the hero's 1, not the
	// camera's 5.
	EXPECT_NEAR(far1.GetPos().m_fZ, -10.f + 100.f * std::cos(0.2617994f), 1e-3f) << "15 degrees off the view, at the hero's height";
	EXPECT_NEAR(std::fabs(far1.GetPos().m_fX), 100.f * std::sin(0.2617994f), 1e-3f);
	EXPECT_NEAR(far1.GetPos().m_fX, -far2.GetPos().m_fX, 1e-3f);
	EXPECT_FLOAT_EQ(far1.GetPos().m_fY, 1.f);
	EXPECT_EQ(near.GetPos(), oCVec3(3.f, 1.f, 2.f));
	// The switch is static and would outlast this test. The three objects are locals, so the
	// controller must drop its pointers before they go.
	oCCameraSceneContext::s_bFarSectorizationActivators = false;
	m_oHero1.m_pController->m_pSectorizationActivator = nullptr;
	m_oHero1.m_pController->m_apFarSectorizationActivators[0] = m_oHero1.m_pController->m_apFarSectorizationActivators[1] = nullptr;
}

TEST_F(K7GameSceneFixture, SamplersRearmByTheirPeriods)
{
	m_oScene.GameStart();
	// The heroes get path-finding profiles here, because the samplers need the navigation mesh to
	// tell whether a hero may stand where he is.
	SpawnHeroes(20.f, true);
	oCHeroNavMesh navMesh; // under both heroes at the origin
	ASSERT_TRUE(navMesh.Build());
	navMesh.Register(m_oScene.GetDetourContext()->GrabWorld());
	struct Row
	{
		char const* m_sCase;
		bool m_bHero2Valid;
		float m_fRearm;
	};
	// Timers of 0.01 s run out within one frame of 0.02 s. They are re-armed with the whole
	// period: 1.77, not 1.76, so the overshoot is not carried over. One refused hero shortens the
	// first timer to 0.5 s and leaves the teleport timer at 1.5 s.
	for (Row const& row : {Row{"both stored: the period", true, 1.77f}, Row{"one refused: 0.5 s", false, 0.5f}})
	{
		m_oHero2.m_pController->m_bCanSavePosition = row.m_bHero2Valid;
		m_oScene.m_fLastValidTimer = 0.01f;
		m_oScene.m_fTeleportTimer = 0.01f;
		Frame(0.02f);
		EXPECT_FLOAT_EQ(m_oScene.m_fLastValidTimer, row.m_fRearm) << row.m_sCase;
		EXPECT_FLOAT_EQ(m_oScene.m_fTeleportTimer, 1.5f) << row.m_sCase;
	}
	// The mesh is a local registered in the scene's navigation world, so it is withdrawn before it
	// is destroyed.
	navMesh.Unregister();
}

namespace
{
	oCResourceRef Level(char const* path) { return oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStr<char>(path)); }
	// The base raises its changing signal inside each change request.
	struct oSChangeListener
	{
		// The references are kept in the order asked, so a test can check how many changes were
		// requested as well as which level.
		std::vector<oCResourceRef> m_aAsked;
		void Changing(oCResourceRef const& ref) { m_aAsked.push_back(ref); }
	};
}

TEST_F(K7GameSceneFixture, LevelChangeWaitsForThePlayStatesChildrenBehindTheLoadingScreen)
{
	m_oScene.GameStart();
	oCK7PlayGs* play = oNew<oCK7PlayGs>();
	ASSERT_TRUE(m_oGame.GetStateStack().Push(m_oTime, *play));
	// The menu pushed on top of the play state becomes its child, which is what the level change
	// has to wait for.
	ASSERT_TRUE(m_oGame.GetStateStack().Push(m_oTime, *oNew<oCK7ShopMenuGs>(m_oScene)));
	ASSERT_NE(play->GetChildState(), nullptr);
	// Set by hand, so that its being false at the end shows that the finished change releases it.
	m_oScene.m_bTravelLock = true;
	oSChangeListener changes;
	m_oScene.m_oMasterLevelChanging.Add(&changes, &oSChangeListener::Changing);

	oCResourceRef const target = Level("First/Hall.level.ot");
	m_oScene.AsyncChangeMasterLevelWithLoadingScreen(target);
	EXPECT_FALSE(play->m_bMenusAllowed);
	EXPECT_TRUE(m_oScene.GrabLoadingScreen().IsActive());
	m_oScene.AsyncChangeMasterLevelWithLoadingScreen(Level("First/Other.level.ot"));
	EXPECT_TRUE(oSameRef(m_oScene.GetTargetLevel(), target)) << "a second request while the screen runs is ignored";

	// The 0.5 s fade and its 0.1 s margin: then the children are asked to pop.
	for (int i = 0; i < 40; ++i)
		Frame();
	// The child has been asked to pop but is still on the stack, so the scene must hold back the
	// loading screen and the change request.
	EXPECT_TRUE(play->GetChildState()->AskedForPop());
	EXPECT_TRUE(m_oScene.IsWaitingForChildren());
	EXPECT_FALSE(m_oScene.GrabLoadingScreen().m_bReady) << "the go-ahead is withheld";
	EXPECT_TRUE(changes.m_aAsked.empty()) << "no change asked yet";

	// Frame() does not step the state stack, so the test carries out the pop itself. The next
	// frame finds no child and lets the load go ahead.
	m_oGame.GetStateStack().Pop(m_oTime);
	Frame();
	EXPECT_FALSE(m_oScene.IsWaitingForChildren());
	ASSERT_EQ(changes.m_aAsked.size(), 1u) << "the load asks the base for the change";
	EXPECT_TRUE(oSameRef(changes.m_aAsked[0], target));
	m_oScene.m_oMasterLevelChanging.Remove(&changes, &oSChangeListener::Changing);

	// The base's changed signal ends the screen.
	m_oScene.m_oMasterLevelChanged.Call(target);
	EXPECT_FALSE(m_oScene.GrabLoadingScreen().IsActive());
	EXPECT_FALSE(m_oScene.m_bTravelLock);
	m_oGame.GetStateStack().PopAll(m_oTime);
}

TEST_F(K7GameSceneFixture, LevelChangeGoesAheadAtOnceWithoutChildrenOrPlayState)
{
	m_oScene.GameStart();
	oSChangeListener changes;
	m_oScene.m_oMasterLevelChanging.Add(&changes, &oSChangeListener::Changing);
	struct Row
	{
		char const* m_sCase;
		bool m_bPlayState;
	};
	for (Row const& row : {Row{"a play state without children", true}, Row{"no play state: the change still runs", false}})
	{
		if (row.m_bPlayState)
			m_oGame.GetStateStack().Push(m_oTime, *oNew<oCK7PlayGs>());
		oCResourceRef const target = Level(row.m_bPlayState ? "A.level.ot" : "B.level.ot");
		// Set again for each row, because the request uses the flag up.
		m_oScene.m_bNoFade = true;
		m_oScene.AsyncChangeMasterLevelWithLoadingScreen(target);
		EXPECT_FALSE(m_oScene.m_bNoFade) << "the no-fade flag serves once";
		changes.m_aAsked.clear();
		// At most 8 frames, 0.13 s, are allowed. That is well under the 0.6 s of fade and margin,
		// so the loop also shows that the fade was skipped.
		for (int i = 0; i < 8 && changes.m_aAsked.empty(); ++i)
			Frame();
		EXPECT_FALSE(m_oScene.IsWaitingForChildren()) << row.m_sCase;
		ASSERT_FALSE(changes.m_aAsked.empty()) << row.m_sCase;
		EXPECT_TRUE(oSameRef(changes.m_aAsked[0], target)) << row.m_sCase;
		m_oScene.m_oMasterLevelChanged.Call(target);
		EXPECT_FALSE(m_oScene.GrabLoadingScreen().IsActive()) << row.m_sCase;
		Frame();
		m_oGame.GetStateStack().PopAll(m_oTime);
	}
	m_oScene.m_oMasterLevelChanging.Remove(&changes, &oSChangeListener::Changing);
}

TEST_F(K7GameSceneFixture, NamedEventsActOnTheirRowOnly)
{
	m_oScene.GameStart();
	SpawnHeroes();
	oCK7EntityCpntPipkinControllerSettings* dogSettings = oNew<oCK7EntityCpntPipkinControllerSettings>();
	oCEntity* dog = Spawn(Template({dogSettings}));
	oCK7EntityCpntPipkinController* pipkin = Find<oCK7EntityCpntPipkinController>(*dog);
	// Spawning the entity is enough for the dog's controller to register with the scene; the
	// "PIPKIN_" rows rely on it.
	ASSERT_EQ(m_oScene.GetPipkinController(), pipkin);
	oCK7CampAreaGo camp;
	m_oScene.SetCurrentCampArea(&camp);
	oCK7BasicHud& hud = m_oScene.GrabHud();
	oCK7CallRecord& h1 = m_oHero1.m_pController->m_oCalls;
	oCK7CallRecord& h2 = m_oHero2.m_pController->m_oCalls;

	enum EWho
	{
		Hero1,
		Hero2,
		Dog,
		Camp,
		Hud,
	};
	struct Row
	{
		char const* m_sEvent;
		EWho m_eWho;
		char const* m_sCall;
		unsigned m_uCount;
	};
	// The records are not cleared between rows, so the counts add up and the order of the rows
	// matters. Hero 2's off-screen teleport stands at 2 after "TP_AI" and then its longer name,
	// and "UNLOCK_POTION" is the second "LockPotion" call.
	Row const rows[] = {
		{"PIPKIN_OFF", Dog, "DisablePipkin", 1},
		{"PIPKIN_ON", Dog, "EnablePipkin", 1},
		{"TP_AI", Hero1, "ForceTeleportOffScreenNearP1_IfAi", 1},
		{"TP_AI_OFF_SCREEN_NEAR_P1", Hero2, "ForceTeleportOffScreenNearP1_IfAi", 2},
		{"TP_AI_NEAR_P1", Hero2, "ForceTeleportNearP1_IfAi", 1},
		{"TP_BRANNIC_OFF_SCREEN_NEAR_GORVALD", Hero1, "ForceTeleportOffScreenNearGorvald_IfBrannic", 1},
		{"TP_BRANNIC_NEAR_GORVALD", Hero1, "ForceTeleportNearGorvald_IfBrannic", 1},
		{"TP_GORVALD_OFF_SCREEN_NEAR_BRANNIC", Hero2, "ForceTeleportOffScreenNearBrannic_IfGorvald", 1},
		{"TP_GORVALD_NEAR_BRANNIC", Hero2, "ForceTeleportNearBrannic_IfGorvald", 1},
		{"TRY_TO_TP_IN_COMBAT_ZONE_IF_BLOCKED", Hero1, "TryToTpInCombatZoneIfBlocked", 1},
		{"LOCK_POTION", Hero1, "LockPotion", 1},
		{"UNLOCK_POTION", Hero1, "LockPotion", 2},
		{"DAMAGE_PLAYER", Hero2, "Damage", 1},
		{"ZONE_CHANGE_HEAL_PLAYER", Hero1, "ChangeZoneHeal", 1},
		{"PLAYER_FORCE_DROP", Hero1, "DropCarriedObject", 1},
		{"SHOW_SCORING", Camp, "ShowCampScoring", 1},
		{"EXIT_CAMP", Camp, "ExitCamp", 1},
		{"SHOW_QUEST_PANEL", Hud, "ShowQuestPanel", 1},
		{"GAME_END_POPUP", Hud, "ShowGameEndPopup", 1},
	};
	// The return type is spelled out because a lambda would otherwise deduce a value and copy the
	// record.
	auto record = [&](EWho who) -> oCK7CallRecord const& {
		switch (who)
		{
		case Hero1:
			return h1;
		case Hero2:
			return h2;
		case Dog:
			return pipkin->m_oCalls;
		case Camp:
			return camp.m_oCalls;
		default:
			return hud.m_oCalls;
		}
	};
	for (Row const& row : rows)
	{
		m_oScene._NamedEvent(oCGameNamedEvent(oCTStr<char>(row.m_sEvent)));
		EXPECT_EQ(record(row.m_eWho).Count(row.m_sCall), row.m_uCount) << row.m_sEvent;
	}
	// Over the whole table, exactly one detection pass may have been counted.
	EXPECT_EQ(m_oScene.GetAggroContext()->GetDetectionPassCount(), 1u);
	ASSERT_NE(h1.Find("Damage"), nullptr);
	// The sequence numbers are comparable between the two records, which is how the order of calls
	// on different heroes can be checked.
	EXPECT_GT(h1.Find("Damage")->m_uSeq, h2.Find("Damage")->m_uSeq) << "hero 2, then hero 1";
	EXPECT_FLOAT_EQ(h1.Find("Damage")->m_fValue, 2.f);

	// Flags and switches.
	m_oScene._NamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("LOCK_SWITCH")));
	EXPECT_TRUE(m_oHero1.m_pController->m_bHeroSwitchLocked && m_oHero2.m_pController->m_bHeroSwitchLocked);
	m_oScene._NamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("UNLOCK_SWITCH")));
	EXPECT_FALSE(m_oHero1.m_pController->m_bHeroSwitchLocked || m_oHero2.m_pController->m_bHeroSwitchLocked);
	m_oScene._NamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("LOCK_TRAVEL")));
	EXPECT_TRUE(m_oScene.m_bTravelLock);
	m_oScene._NamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("UNLOCK_TRAVEL")));
	EXPECT_FALSE(m_oScene.m_bTravelLock);
	m_oScene._NamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("NO_FADE_LOADING_SCREEN")));
	EXPECT_TRUE(m_oScene.m_bNoFade);
	m_oScene._NamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("BLACK_LOADING_SCREEN")));
	EXPECT_TRUE(oCK7LoadingScreen::IsNextLoadingScreenBlack());
	// The black screen flag belongs to the class, not to this scene, so it is put back for the
	// tests that follow.
	oCK7LoadingScreen::SetBlackLoadingScreen(false);
	ASSERT_NE(SpawnCheckpoint(oCVec3(0.f, 0.f, 0.f), true), nullptr) << "a save needs a checkpoint";
	// Counted just before the event, so saves requested earlier in the test do not matter.
	unsigned const saves = m_oScene.GetSaveRequestCount();
	m_oScene._NamedEvent(oCGameNamedEvent(oCTStrLiteral<char>("REQUEST_SAVE")));
	EXPECT_EQ(m_oScene.GetSaveRequestCount(), saves + 1);

	// Unknown names and an empty name: nothing, no crash.
	unsigned const calls = h1.GetCalls().GetLength();
	// The near misses show that a name must match whole and in its case: "pipkin_off" and
	// "PIPKIN_OFF_" both give -1, and hero 1's record stays the same length.
	for (char const* unknown : {"", "pipkin_off", "PIPKIN_OFF_", "NOT_AN_EVENT"})
	{
		EXPECT_EQ(oCK7GameScene::FindNamedEvent(oCTStr<char>(unknown)), -1) << unknown;
		m_oScene._NamedEvent(oCGameNamedEvent(oCTStr<char>(unknown)));
	}
	EXPECT_EQ(h1.GetCalls().GetLength(), calls);
	// The camp is a local, so the scene must forget it before the test ends.
	m_oScene.SetCurrentCampArea(nullptr);
}

TEST_F(K7GameSceneFixture, SacredFlameCountsEndGameAchievementsAndGameOvers)
{
	m_oScene.GameStart();
	SpawnHeroes();
	auto event = [&](char const* name) { m_oScene._NamedEvent(oCGameNamedEvent(oCTStr<char>(name))); };

	// A flame going out before the quest has started must neither end the game nor be counted.
	event("SACRED_FLAME_QUEST_OBJECT_STOP_BURNING");
	EXPECT_FALSE(m_oScene.IsDead()) << "not running: nothing";
	event("SACRED_FLAME_QUEST_START");
	event("SACRED_FLAME_QUEST_OBJECT_START_BURNING");
	event("SACRED_FLAME_QUEST_OBJECT_START_BURNING");
	// The start event itself counts no flame: two burning objects give 2. The first stop leaves 1
	// and the game goes on; the second brings 0, which means game over and the quest no longer
	// running.
	EXPECT_EQ(m_oScene.m_iSacredFlameCount, 2);
	event("SACRED_FLAME_QUEST_OBJECT_STOP_BURNING");
	EXPECT_FALSE(m_oScene.IsDead());
	event("SACRED_FLAME_QUEST_OBJECT_STOP_BURNING");
	EXPECT_TRUE(m_oScene.IsDead()) << "the last flame out: game over";
	EXPECT_FALSE(m_oScene.m_bSacredFlameRunning);

	struct Row
	{
		int m_iLowest;
		std::vector<unsigned> m_auAchievements;
	};
	// The lowest difficulty played earns its own achievement and those below it, highest first: 2
	// gives 2, 1, 0. The list is cleared for each row because END_GAME appends to it.
	for (Row const& row : {Row{0, {0}}, Row{1, {1, 0}}, Row{2, {2, 1, 0}}})
	{
		m_oScene.m_auCompletedAchievements.Clear();
		m_oScene.GrabProgression().m_eLowestDifficulty = oSK7GameDifficulty::EType(row.m_iLowest);
		event("END_GAME");
		std::vector<unsigned> const got(m_oScene.m_auCompletedAchievements.GetData(),
			m_oScene.m_auCompletedAchievements.GetData() + m_oScene.m_auCompletedAchievements.GetLength());
		EXPECT_EQ(got, row.m_auAchievements) << "lowest difficulty " << row.m_iLowest;
	}

	// Game overs by cause take the HUD's sentences.
	oCK7BasicHud& hud = m_oScene.GrabHud();
	// The sentence is planted in slot 1, so the label can match only if the vase event picks that
	// slot.
	hud.m_asGameOverSentences[1] = oCTStrLiteral<char>("The vase broke.");
	event("GAME_OVER_VASE");
	EXPECT_EQ(hud.GetGameOverLabel(), "The vase broke.");

	// "PLAYER_DEATH" and "END_INTERACTION" stop before the HUD's element
	// switch; every other event, known or not, reaches it.
	struct SwitchRow
	{
		char const* m_sEvent;
		bool m_bSwitches;
	};
	for (SwitchRow const& row : {SwitchRow{"PLAYER_DEATH", false}, SwitchRow{"END_INTERACTION", false}, SwitchRow{"SHOW_COMBO", true},
			 SwitchRow{"LOCK_TRAVEL", true}})
	{
		// A window of the event's name in the HUD's tree shows what reaches it.
		oCUIWindow& element = *hud.GetRootWindow()->AddWindow();
		element.SetIdentifier(oCTStr<char>(row.m_sEvent));
		element._SetVisible(false, true);
		event(row.m_sEvent);
		EXPECT_EQ(element.IsVisible(), row.m_bSwitches) << row.m_sEvent;
		element.DestroyAndDelete();
	}
}

TEST_F(K7GameSceneFixture, OpenShopNeedsAPlayStateWithoutChild)
{
	m_oScene.GameStart();
	auto event = [&](char const* name) { m_oScene._NamedEvent(oCGameNamedEvent(oCTStr<char>(name))); };
	event("OPEN_SHOP");
	EXPECT_EQ(m_oGame.GetStateStack().GetCount(), 0u) << "no play state: no shop, no crash";
	// Without a play state there is nobody to show the credits, and the event must simply pass.
	// The count of one at the end therefore comes from the later END_GAME.
	event("END_GAME");
	oCK7PlayGs* play = oNew<oCK7PlayGs>();
	m_oGame.GetStateStack().Push(m_oTime, *play);
	event("OPEN_SHOP");
	ASSERT_NE(play->GetChildState(), nullptr);
	// The cast relies on the child being the shop menu, the state that OPEN_SHOP pushes. The menu
	// must have been given this scene.
	EXPECT_EQ(static_cast<oCK7ShopMenuGs*>(play->GetChildState())->GetScene(), &m_oScene);
	// The play state now has a child, so the second request is refused: the stack stays at 2, the
	// play state and one shop.
	event("OPEN_SHOP");
	EXPECT_EQ(m_oGame.GetStateStack().GetCount(), 2u) << "one shop at a time";
	// The shop is still open above the play state, and the credits call must reach the play state
	// all the same.
	event("END_GAME");
	EXPECT_EQ(play->m_oCalls.Count("ShowCredits"), 1u);
	m_oGame.GetStateStack().PopAll(m_oTime);
}
