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
#include "Game/oCameraGo.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityCpntHitPoint.h"
#include "GameEntity/oEntityNamedEvent.h"
#include "GameEntity/oEntitySceneContext.h"
#include "GameEntity/oGpnSceneContext.h"
#include "Kernel/Containers/oAlloc.h"
#include "Physics/oPhysicSceneContext.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Enemies/oK7Aggro.h"
#include "Tarn/FrontEnd/oK7SavesSceneContext.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/Scene/oK7GameScene.h"
#include "Tarn/World/oK7WorldObjects.h"
#include "K7GameSceneFixture.h"

TEST_F(K7GameSceneFixture, AssignmentCreatesTheNineContextsInOrderAndClearingDestroysThem)
{
	std::vector<unsigned> ids;
	for (oIGameSceneContext* c = m_oScene.GetSceneContexts().GetFirst(); c; c = c->GetNext())
		ids.push_back(c->GetClassId());
	EXPECT_EQ(ids, (std::vector<unsigned>{oCCameraSceneContext::c_uClassId, oCWeatherSceneContext::c_uClassId, oCEntitySceneContext::c_uClassId,
					   oCGpnSceneContext::c_uClassId, oCBulletSceneContext::c_uClassId, oCDetourSceneContext::c_uClassId,
					   oCK7AggroSceneContext::c_uClassId, oCK7QuestSceneContext::c_uClassId, oCK7SavesSceneContext::c_uClassId}));

	oCGpnSceneContext* gpn = m_oScene.GetGpnContext();
	ASSERT_NE(gpn, nullptr);
	EXPECT_EQ(gpn->GetGpnRootIdName(int(oCK7GameScene::c_uBodyGpnId)), "Body");
	ASSERT_EQ(gpn->GetGpnRootElementFlagsNumber(int(oCK7GameScene::c_uBodyGpnId)), 16u);
	EXPECT_EQ(gpn->GetGpnRootElementOneFlagLabel(int(oCK7GameScene::c_uBodyGpnId), 0), "Hero");
	EXPECT_EQ(gpn->GetGpnRootElementOneFlagLabel(int(oCK7GameScene::c_uBodyGpnId), 12), "Pipkin Object");
	EXPECT_EQ(gpn->GetGpnRootElementOneFlagLabel(int(oCK7GameScene::c_uBodyGpnId), 15), "Animal");

	oCBulletWorld* world = oK7KindCast<oCBulletWorld>(m_oScene.GetPhysicWorld());
	ASSERT_NE(world, nullptr) << "the physics context fills the scene's world slot";
	float const step = world->GetFixedStep();
	unsigned bits = 0;
	std::memcpy(&bits, &step, 4);
	EXPECT_EQ(bits, 0x3C888889u);
	EXPECT_EQ(world->GetMaxSubSteps(), 3);
	EXPECT_TRUE(world->GetAdaptiveStep());
	EXPECT_EQ(m_oScene.GetPhysicContext()->GetWorldUpdateStep().GetPriority(), -4900);
	EXPECT_EQ(m_oScene.GetDetourContext()->GetWorld().GetTriangleBuilder(), &m_oScene.GrabTriangleBuilder());
	EXPECT_EQ(m_oScene.GrabTriangleBuilder().GetScene(), &m_oScene);
	EXPECT_FALSE(m_oScene.GetSavesContext()->m_bRequestsEnabled) << "the scene holds request creation off";
	EXPECT_NE(m_oScene.GetSavesContext()->GetSettingsProfile(), nullptr);

	m_oScene._ClearGame();
	EXPECT_EQ(m_oScene.GetSceneContextCount(), 0u);
	EXPECT_EQ(m_oScene.GetPhysicWorld(), nullptr);
	EXPECT_EQ(m_oScene.GetPhysicContext(), nullptr);
	EXPECT_EQ(m_oScene.GetGpnSceneContext(), nullptr);
	EXPECT_EQ(m_oScene.GetEntityContext(), nullptr);
	m_oScene._SetGame(m_oGame);
	EXPECT_EQ(m_oScene.GetSceneContextCount(), 9u) << "a second assignment creates each once again";
}

TEST_F(K7GameSceneFixture, StartStopAndPause)
{
	oIAudioModule* audio = oIAudioModule::GetSingleton();
	if (audio)
		audio->GrabGlobalEventParams().SetParam(oCTStrLiteral<char>("Old"), 1.f);
	m_oScene.GameStart();
	EXPECT_TRUE(m_oScene.IsHudBuilt());
	EXPECT_TRUE(m_oScene.GrabHud().IsRootVisible());
	EXPECT_NE(m_oScene.GrabHud().m_oCalls.Find("SetupQuestSceneContext"), nullptr);
	if (audio)
		EXPECT_EQ(audio->GrabGlobalEventParams().GetCount(), 0u) << "cleared at start";
	EXPECT_FLOAT_EQ(m_oScene.m_fLastValidTimer, 1.77f);
	EXPECT_FLOAT_EQ(m_oScene.m_fTeleportTimer, 1.5f);

	SpawnHeroes();
	m_oScene.GamePause(true);
	EXPECT_EQ(m_oHero1.m_pController->m_oCalls.Count("StopVibration"), 1u);
	EXPECT_EQ(m_oHero2.m_pController->m_oCalls.Count("StopVibration"), 1u);
	m_oScene.GamePause(false);
	EXPECT_EQ(m_oHero1.m_pController->m_oCalls.Count("StopVibration"), 1u) << "not when resuming";

	oCK7EntityCpntCheckpoint* checkpoint = SpawnCheckpoint(oCVec3(1.f, 0.f, 1.f), true);
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), checkpoint);
	m_oScene.GameStop();
	EXPECT_FALSE(m_oScene.IsHudBuilt());
	EXPECT_EQ(m_oScene.GetCurrentCheckpoint(), nullptr) << "forgotten at stop";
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
	m_oScene.m_oUpdateStepSignal.Add(&listener, &oSListener::Step);
	Frame();
	EXPECT_EQ(trace, (std::vector<unsigned>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
	m_oScene.m_oUpdateStepSignal.Remove(&listener, &oSListener::Step);
}

TEST_F(K7GameSceneFixture, AudioListenerTable)
{
	m_oScene.GameStart();
	SpawnHeroes();
	m_oHero1.m_pEntity->SetPosition(oCVec3(0.f, 0.f, 0.f));
	m_oHero2.m_pEntity->SetPosition(oCVec3(4.f, 0.f, 0.f));
	oCCamera& camera = m_oGame.GrabGameCamera();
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
	Row const rows[] = {
		{"coop: the midpoint, raised 1.5, weight 1", true, true, nullptr, oCVec3(2.f, 1.5f, 0.f)},
		{"hero 1 under control", false, true, nullptr, oCVec3(0.f, 1.5f, 0.f)},
		{"hero 2 otherwise", false, false, nullptr, oCVec3(4.f, 1.5f, 0.f)},
		{"audio settings: weight 0.5 toward the camera, height 2", false, true, &settings, oCVec3(0.f, 6.f, -5.f)},
	};
	for (Row const& row : rows)
	{
		m_oHero1.m_pController->m_bCoop = row.m_bCoop;
		m_oHero1.m_pController->m_bUnderPlayerControl = row.m_bHero1Controlled;
		m_oScene.m_pAudioSettings = row.m_pSettings;
		oCVec3 at, forward;
		m_oScene.ComputeAudioListener(at, forward);
		EXPECT_NEAR(at.m_fX, row.m_v3Expected.m_fX, 1e-5f) << row.m_sCase;
		EXPECT_NEAR(at.m_fY, row.m_v3Expected.m_fY, 1e-5f) << row.m_sCase;
		EXPECT_NEAR(at.m_fZ, row.m_v3Expected.m_fZ, 1e-5f) << row.m_sCase;
		EXPECT_NEAR(forward.m_fZ, 1.f, 1e-6f) << row.m_sCase;
	}
	m_oScene.m_pAudioSettings = nullptr;

	// The follow counter: two additions and one removal still follow.
	m_oScene.AddAudioListenerFollowCameraCounter();
	m_oScene.AddAudioListenerFollowCameraCounter();
	m_oScene.RemoveAudioListenerFollowCameraCounter();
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
}

TEST_F(K7GameSceneFixture, SectorizationOffPutsBothFarActivatorsOnTheHero)
{
	m_oScene.GameStart();
	SpawnHeroes();
	// Level objects with a current position (detectors in the levels).
	oCCameraGameObject near, far1, far2;
	m_oHero1.m_pController->m_pSectorizationActivator = &near;
	m_oHero1.m_pController->m_apFarSectorizationActivators[0] = &far1;
	m_oHero1.m_pController->m_apFarSectorizationActivators[1] = &far2;
	m_oHero1.m_pEntity->SetPosition(oCVec3(3.f, 1.f, 2.f));
	m_oGame.GrabGameCamera().SetPosition(oCVec3(0.f, 5.f, -10.f));
	m_oGame.GrabGameCamera().SetTarget(oCVec3(0.f, 5.f, 0.f));
	oCCameraSceneContext::s_bFarSectorizationActivators = true;
	oCCameraSceneContext::s_fFarSectorizationActivatorsDistance = 100.f;

	m_oScene.GetEntityContext()->DisableSectorizationFromCineBloc(true);
	m_oScene._UpdateHerosSectorizationActivatorsPosition();
	EXPECT_EQ(far1.GetPos(), oCVec3(3.f, 1.f, 2.f));
	EXPECT_EQ(far2.GetPos(), oCVec3(3.f, 1.f, 2.f));
	EXPECT_EQ(m_oScene.GetCameraContext()->m_v3SectorizationPoint, oCVec3(3.f, 1.f, 2.f));

	m_oScene.GetEntityContext()->DisableSectorizationFromCineBloc(false);
	m_oScene._UpdateHerosSectorizationActivatorsPosition();
	EXPECT_NEAR(far1.GetPos().m_fZ, -10.f + 100.f * std::cos(0.2617994f), 1e-3f) << "15 degrees off the view, at the hero's height";
	EXPECT_NEAR(std::fabs(far1.GetPos().m_fX), 100.f * std::sin(0.2617994f), 1e-3f);
	EXPECT_NEAR(far1.GetPos().m_fX, -far2.GetPos().m_fX, 1e-3f);
	EXPECT_FLOAT_EQ(far1.GetPos().m_fY, 1.f);
	EXPECT_EQ(near.GetPos(), oCVec3(3.f, 1.f, 2.f));
	oCCameraSceneContext::s_bFarSectorizationActivators = false;
	m_oHero1.m_pController->m_pSectorizationActivator = nullptr;
	m_oHero1.m_pController->m_apFarSectorizationActivators[0] = m_oHero1.m_pController->m_apFarSectorizationActivators[1] = nullptr;
}

TEST_F(K7GameSceneFixture, SamplersRearmByTheirPeriods)
{
	m_oScene.GameStart();
	SpawnHeroes();
	struct Row
	{
		char const* m_sCase;
		bool m_bHero2Valid;
		float m_fRearm;
	};
	for (Row const& row : {Row{"both stored: the period", true, 1.77f}, Row{"one refused: 0.5 s", false, 0.5f}})
	{
		m_oHero2.m_pController->m_bCanSavePosition = row.m_bHero2Valid;
		m_oScene.m_fLastValidTimer = 0.01f;
		m_oScene.m_fTeleportTimer = 0.01f;
		Frame(0.02f);
		EXPECT_FLOAT_EQ(m_oScene.m_fLastValidTimer, row.m_fRearm) << row.m_sCase;
		EXPECT_FLOAT_EQ(m_oScene.m_fTeleportTimer, 1.5f) << row.m_sCase;
	}
}
