// The quarry's crane fight, played as TarnGame plays it: the game harness
// (GameHarness.h) runs the game headless on a copy of the cooked
// TarnResources/ at 640 x 360, frames of 1/20 s; the root state pushes the
// play state on "Levels/Quarry/Quarry.level.ot". There the road brings two
// heroes into the yard in place of the level's (entities of the heroes'
// controller and hit points, without bodies: the crane needs only their
// places; the game's camera follows hero 1) and takes the stone out of play, so that every attack is
// the fall. The crane's draws come
// from a fixed source (each draw 500: no random offsets, the idle time and
// hunt exactly their settings). The crane shows the boss bar for its tower,
// hunts hero 2 with its marker under it, falls and lies on the ground: 10
// frames after it landed the frame matches Data/QuarryCrane.png (every
// channel within 3, at most 0.5 % of the pixels off), no GL error. A hit
// of 30 on the lying crane goes to the tower, whose death sends
// "BOSS_DESTROYED": the crane's fight ends. Regenerate it with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='QuarryCraneRoad.*'

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameEntity/Combat/oEntityCpntHitPoint.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySceneContext.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Game/Objects/oSpawner.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "RoadTrace.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/World/oK7EntityCpntCraneController.h"

namespace
{
	constexpr unsigned c_uCraneWidth = 640;
	constexpr unsigned c_uCraneHeight = 360;
	constexpr long long c_iCraneFrameMicroseconds = 50000;
	// The frames after the landing before the one read back, and the road's end.
	constexpr unsigned c_uCraneFramesLying = 10;
	constexpr unsigned c_uCraneLastFrame = 900;
	// The heroes in the yard: the game's camera follows hero 1 from behind.
	oCVec3 const c_v3CraneHero1(0.f, 0.f, 4.f);
	oCVec3 const c_v3CraneHero2(1.5f, 0.f, 9.f);
	oCResourceRef const c_rrCraneQuarry(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));

	struct oSCraneSeen
	{
		bool m_bPlay = false, m_bQuarry = false, m_bHunted = false, m_bMarker = false, m_bFell = false;
		unsigned m_uLandedFrame = 0;
		int m_iBossBarsUp = 0, m_iBossBarsAfterHit = -1;
		bool m_bHit = false;
		float m_fTowerAfterHit = -1.f;
		unsigned m_uStateAfterHit = 0;
		oCVec3 m_v3Landed = oCVec3(0.f, 0.f, 0.f);
	};
	oSCraneSeen s_oCrane;

	int oCraneDraw() { return 500; }

	template <class T>
	T* oCraneFind(oCGameScene& scene, char const* name)
	{
		return static_cast<T*>(scene.FindGameObjectByNameAndType(oCTStr<char>(name), T::c_uClassId));
	}
	template <class T>
	T* oCraneOn(oCGameScene& scene, char const* name)
	{
		auto* spawner = oCraneFind<oCEntitySpawnerGo>(scene, name);
		oCEntity* entity = spawner ? spawner->GetEntity() : nullptr;
		return entity ? static_cast<T*>(entity->FindFirstEntityCpnt(*oCTRegisterClass<T>::MetaClass(), oCHashId(), false)) : nullptr;
	}
} // namespace

oROAD_TEST_GAME(oCQuarryCraneTestGame, 0x7E5A1220, c_uCraneWidth, c_uCraneHeight)

// The root without its front end: play pushed on the quarry.
class oCQuarryCraneTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCQuarryCraneTestRootGs, oCK7RootGs, 0x7E5A1221)
public:
	oCQuarryCraneTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		bool const done = s_oCrane.m_bHit && m_uFrame > m_uHitFrame + 2;
		if (m_uFrame > c_uCraneLastFrame || done)
		{
			_Release();
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (m_uFrame == 2)
		{
			oK7SetRandomSource(&oCraneDraw);
			oCK7PlayGs* play = oNew<oCK7PlayGs>();
			play->m_pScene = &scene;
			play->m_rLevel = c_rrCraneQuarry;
			AskPushChildState(*play);
			s_oCrane.m_bPlay = true;
			return;
		}
		auto* crane = oCraneOn<oCK7EntityCpntCraneController>(scene, "QuarryCrane");
		if (!crane || !scene.GetEntityContext())
			return;
		if (!s_oCrane.m_bQuarry)
		{
			s_oCrane.m_bQuarry = true;
			_Bring(scene);
			scene.SetDolmarAvailable(false, true);
		}
		// Shown at each activation of the crane, hidden at its death or its
		// deactivation.
		oCK7CallRecord const& calls = scene.GrabHud().m_oCalls;
		auto const barsUp = [&] { return int(calls.Count("ShowBossBar")) - int(calls.Count("HideBossBar")); };
		if (!s_oCrane.m_bHit)
			s_oCrane.m_iBossBarsUp = barsUp();
		auto const state = crane->GetState();
		if (state == oCK7EntityCpntCraneController::SearchTarget && crane->GetTarget() == m_apHeroes[1])
		{
			s_oCrane.m_bHunted = true;
			oIEntityCpnt* marker = crane->GetTargetMarker();
			s_oCrane.m_bMarker = s_oCrane.m_bMarker || (marker && marker->IsActivated());
		}
		if (state == oCK7EntityCpntCraneController::FallAttack)
			s_oCrane.m_bFell = true;
		if (state == oCK7EntityCpntCraneController::OnGround && !s_oCrane.m_uLandedFrame)
		{
			s_oCrane.m_uLandedFrame = m_uFrame;
			s_oCrane.m_v3Landed = crane->GetEntity()->GetPosition();
		}
		if (s_oCrane.m_uLandedFrame && m_uFrame == s_oCrane.m_uLandedFrame + c_uCraneFramesLying + 1 && !s_oCrane.m_bHit)
		{
			// After the frame read back: one blow on the lying crane.
			oCK7Damage damage;
			damage.m_fDamage = 30.f;
			oCEntityHitData hit;
			hit.m_pDamage = &damage;
			hit.m_v3Position = crane->GetEntity()->GetPosition();
			crane->Hit(hit);
			auto* tower = oCraneOn<oCEntityCpntHitPoint>(scene, "QuarryTower");
			s_oCrane.m_fTowerAfterHit = tower ? tower->GetHitPoint() : -1.f;
			s_oCrane.m_uStateAfterHit = crane->GetState();
			s_oCrane.m_iBossBarsAfterHit = barsUp();
			s_oCrane.m_bHit = true;
			m_uHitFrame = m_uFrame;
		}
	}

private:
	// Two heroes of the heroes' controller and hit points, in the yard, in
	// the roles of the level's heroes and dog, which leave (their partner's
	// walk would take hero 2 from the place the crane hunts).
	void _Bring(oCK7GameScene& scene)
	{
		oCEntitySceneContext& context = *scene.GetEntityContext();
		for (char const* name : {"Brannic", "Gorvald", "Pipkin"})
			if (auto* spawner = oCraneFind<oCEntitySpawnerGo>(scene, name); spawner && spawner->GetEntity())
				spawner->GetEntity()->Despawn(true);
		for (unsigned i = 0; i < 2; ++i)
		{
			auto* controller = oNew<oCK7EntityCpntHeroControllerSettings>();
			controller->m_bIsGorvald = i == 1;
			auto* hp = oNew<oCEntityCpntHitPointSettings>();
			m_apTemplates[i] = oNew<oCEntitySettings>();
			for (oIEntityCpntSettings* cpnt : {static_cast<oIEntityCpntSettings*>(controller), static_cast<oIEntityCpntSettings*>(hp)})
			{
				cpnt->SetActivateOnStart(true);
				m_apTemplates[i]->AddEntityCpntSettings(*cpnt);
			}
			m_apTemplates[i]->OnGameRegister();
			m_apHeroes[i] = context.CreateNewEntity(*m_apTemplates[i]);
			oCEntitySpawnData data;
			context.GrabOwnSpawner().AddSpawnableObject(*m_apHeroes[i], data);
			m_apHeroes[i]->Teleport(i == 0 ? c_v3CraneHero1 : c_v3CraneHero2, oCQuaternion::Identity);
			if (i == 1)
				if (auto* second = static_cast<oCK7EntityCpntHeroController*>(m_apHeroes[i]->FindFirstEntityCpnt(
						*oCTRegisterClass<oCK7EntityCpntHeroController>::MetaClass(), oCHashId(), false)))
				{
					second->m_bHasFirstPad = false;
					second->m_iInputConfig = 1;
				}
		}
	}
	void _Release()
	{
		oK7SetRandomSource(nullptr);
		for (unsigned i = 0; i < 2; ++i)
		{
			if (m_apHeroes[i])
				m_apHeroes[i]->Despawn(true);
			m_apHeroes[i] = nullptr;
			if (m_apTemplates[i])
			{
				m_apTemplates[i]->OnGameUnregister();
				oDelete(m_apTemplates[i]);
			}
			m_apTemplates[i] = nullptr;
		}
	}

	unsigned m_uFrame = 0;
	unsigned m_uHitFrame = 0;
	oCEntity* m_apHeroes[2] = {nullptr, nullptr};
	oCEntitySettings* m_apTemplates[2] = {nullptr, nullptr};
};
oREGISTER_CLASS(oCQuarryCraneTestRootGs)
void oCQuarryCraneTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void QuarryCraneRoadRun()
	{
		s_oCrane = oSCraneSeen();
		oCGameHarness harness(oCGameHarness::MakeRoot("QuarryCraneRoad"), oCQuarryCraneTestGame::c_uClassId, oCQuarryCraneTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iCraneFrameMicroseconds;
		harness.m_oDraftSize = oCUInt2(160, 90);
		oCGameHarness* self = &harness;
		harness.m_oBeforeSwap = [self](unsigned) {
			if (s_oCrane.m_uLandedFrame)
				// The swap that ends the root's update of that frame (both count from 1).
				self->m_uCaptureFrame = s_oCrane.m_uLandedFrame + c_uCraneFramesLying;
		};
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oCrane.m_bPlay);
		ASSERT_TRUE(s_oCrane.m_bQuarry) << "the quarry came in";
		EXPECT_EQ(s_oCrane.m_iBossBarsUp, 1) << "the boss bar up, for the tower, until the blow";
		EXPECT_TRUE(s_oCrane.m_bHunted) << "draws of 500: hero 2 hunted";
		EXPECT_TRUE(s_oCrane.m_bMarker) << "its marker under the crane while it hunts";
		EXPECT_TRUE(s_oCrane.m_bFell) << "the stone out of play: the fall";
		ASSERT_NE(s_oCrane.m_uLandedFrame, 0u) << "the crane lay on the ground";
		EXPECT_LT(std::hypot(s_oCrane.m_v3Landed.m_fX - c_v3CraneHero2.m_fX, s_oCrane.m_v3Landed.m_fZ - c_v3CraneHero2.m_fZ), 0.1f)
			<< "on hero 2's place";
		EXPECT_NEAR(s_oCrane.m_v3Landed.m_fY, 0.f, 1e-3f) << "on the yard's floor";
		ASSERT_TRUE(s_oCrane.m_bHit);
		EXPECT_EQ(s_oCrane.m_fTowerAfterHit, 0.f) << "the ground hit goes to the tower";
		EXPECT_EQ(s_oCrane.m_uStateAfterHit, unsigned(oCK7EntityCpntCraneController::Death)) << "the tower's end ends the crane";
		EXPECT_EQ(s_oCrane.m_iBossBarsAfterHit, 0) << "and the boss bar with it";
		EXPECT_TRUE(oRoadRunMatches(run, "QuarryCrane.png", c_uCraneWidth, c_uCraneHeight));
	}
} // namespace

TEST(QuarryCraneRoad, TheCraneFallsOnAHeroAndItsTowersEndEndsTheFight) { oGAME_HARNESS_ISOLATED(QuarryCraneRoadRun); }
