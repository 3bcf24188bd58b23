// The arena's door pair played as TarnGame plays it through the game
// harness (GameHarness.h), in a process of its own, at 640 x 360, frames of
// 1/20 s: play pushed on the arena, found as a player who has cleared it
// finds it (RoadClearedArena.h: no wave about), Brannic runs on the arrow
// keys from the entrance to the door on the north-east terrace and into
// its zone; the door carries him and Gorvald, his partner, to the door by
// the entrance, the dog put behind Gorvald. The frame 40 frames after all
// three stand out of the entrance door matches Data/ArenaDoor.png (every
// channel within 3, at most 0.5 % of the pixels off), no GL error.
// Regenerate it with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='ArenaDoorRoad.*'

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadClearedArena.h"
#include "RoadWalk.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/World/oK7EntityCpntSimpleTeleportDoorController.h"

namespace
{
	constexpr unsigned c_uDoorWidth = 640;
	constexpr unsigned c_uDoorHeight = 360;
	constexpr long long c_iDoorFrameMicroseconds = 50000;
	// The frames after the arrival before the one read back, and the road's end.
	constexpr unsigned c_uDoorFrames = 40;
	constexpr unsigned c_uDoorLastFrame = 1200;
	// From the entrance to the terrace door's zone (the door at (9, 0, 9)).
	oCVec3 const c_v3DoorMiddle(3.f, 0.f, 2.f);
	oCVec3 const c_v3DoorTerrace(9.f, 0.f, 8.6f);
	// Within this of the entrance door's point B, one has come out [Units: m].
	constexpr float c_fDoorHeroReach = 0.6f;
	constexpr float c_fDoorDogReach = 1.5f;
	oCResourceRef const c_rrDoorArena(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Arena/Arena.level.ot"));

	struct oSDoorSeen
	{
		bool m_bPlay = false, m_bCleared = false, m_bTrip = false, m_bPartnerSent = false;
		unsigned m_uArrival = 0;
		float m_afOut[3] = {99.f, 99.f, 99.f}; // Brannic, Gorvald, the dog: from B at the frame read back
	};
	oSDoorSeen s_oDoor;

	oCK7EntityCpntSimpleTeleportDoorController* oDoorOf(oCK7GameScene& scene, char const* name)
	{
		auto* spawner = static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStr<char>(name), oCEntitySpawnerGo::c_uClassId));
		oCEntity* entity = spawner ? spawner->GetEntity() : nullptr;
		return entity ? static_cast<oCK7EntityCpntSimpleTeleportDoorController*>(entity->FindFirstEntityCpnt(
							*oCTRegisterClass<oCK7EntityCpntSimpleTeleportDoorController>::MetaClass(), oCHashId(), false))
					  : nullptr;
	}
	float oDoorFlat(oCEntity const* e, oCVec3 const& to) { return e ? std::hypot(e->GetPosition().m_fX - to.m_fX, e->GetPosition().m_fZ - to.m_fZ) : 99.f; }
} // namespace

class oCDoorTestGame : public oCK7Game
{
	oREFLECTED_VIRTUAL_CLASS(oCDoorTestGame, oCK7Game, 0x7E5A1440)
public:
	void PreModuleInitialization(oIGameState& root) override
	{
		oCK7Game::PreModuleInitialization(root);
		oIEngine::GetSingleton()->SetStartOptions(oCUInt2(c_uDoorWidth, c_uDoorHeight), false, oCTStr<char>(), true);
	}
};
oREGISTER_CLASS(oCDoorTestGame)
void oCDoorTestGame::StaticConstructor(oCMetaClass&) {}

// The root without its front end: play pushed on the arena.
class oCDoorTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCDoorTestRootGs, oCK7RootGs, 0x7E5A1441)
public:
	oCDoorTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		if (m_uFrame > c_uDoorLastFrame || (s_oDoor.m_uArrival && m_uFrame > s_oDoor.m_uArrival + c_uDoorFrames + 2))
		{
			m_oWalk.Stop();
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrDoorArena))
		{
			s_oDoor.m_bPlay = true;
			return;
		}
		m_oCleared.Frame(scene);
		s_oDoor.m_bCleared = m_oCleared.Applied();
		oSK7HeroSlot& brannic = scene.GrabBrannic();
		oSK7HeroSlot& gorvald = scene.GrabGorvald();
		oCK7EntityCpntSimpleTeleportDoorController* terrace = oDoorOf(scene, "ArenaDoorTerrace");
		oCK7EntityCpntSimpleTeleportDoorController* entrance = oDoorOf(scene, "ArenaDoorEntrance");
		if (!brannic.m_pController || !gorvald.m_pController || !terrace || !entrance || !s_oDoor.m_bCleared ||
			scene.GrabLoadingScreen().IsActive())
			return;
		if (!s_oDoor.m_bTrip && terrace->IsInTransit(*brannic.m_pController))
		{
			// The door has him: the keys let go.
			s_oDoor.m_bTrip = true;
			s_oDoor.m_bPartnerSent = terrace->IsInTransit(*gorvald.m_pController);
		}
		if (!s_oDoor.m_bTrip)
		{
			m_oWalk.Frame(scene);
			return;
		}
		m_oWalk.Stop();
		oCVec3 const out = entrance->m_v3ExitPoint;
		oCEntity const* who[3] = {brannic.m_pEntity, gorvald.m_pEntity, scene.GetPipkin()};
		if (!s_oDoor.m_uArrival && oDoorFlat(who[0], out) < c_fDoorHeroReach && oDoorFlat(who[1], out) < c_fDoorHeroReach &&
			oDoorFlat(who[2], out) < c_fDoorDogReach && !terrace->IsInTransit(*brannic.m_pController) &&
			!terrace->IsInTransit(*gorvald.m_pController))
			s_oDoor.m_uArrival = m_uFrame;
		if (s_oDoor.m_uArrival && m_uFrame == s_oDoor.m_uArrival + c_uDoorFrames)
			for (int k = 0; k < 3; ++k)
				s_oDoor.m_afOut[k] = oDoorFlat(who[k], out);
	}

private:
	unsigned m_uFrame = 0;
	oCRoadClearedArena m_oCleared;
	oCRoadWalk m_oWalk{{c_v3DoorMiddle, c_v3DoorTerrace}};
};
oREGISTER_CLASS(oCDoorTestRootGs)
void oCDoorTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void ArenaDoorRun()
	{
		s_oDoor = oSDoorSeen();
		oCGameHarness harness(oCGameHarness::MakeRoot("ArenaDoorRoad"), oCDoorTestGame::c_uClassId, oCDoorTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iDoorFrameMicroseconds;
		harness.m_oDraftSize = oCUInt2(160, 90);
		oCGameHarness* self = &harness;
		harness.m_oBeforeSwap = [self](unsigned) {
			if (s_oDoor.m_uArrival)
				// The swap that ends the root's update of that frame (both count from 1).
				self->m_uCaptureFrame = s_oDoor.m_uArrival + c_uDoorFrames;
		};
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oDoor.m_bPlay);
		ASSERT_TRUE(s_oDoor.m_bCleared) << "the cleared arena's save applied";
		ASSERT_TRUE(s_oDoor.m_bTrip) << "Brannic's run into the terrace door's zone starts his trip";
		EXPECT_TRUE(s_oDoor.m_bPartnerSent) << "Gorvald sent through with him";
		ASSERT_NE(s_oDoor.m_uArrival, 0u) << "all three out of the entrance door";
		EXPECT_LT(s_oDoor.m_afOut[0], 1.f) << "Brannic by the entrance door, not taken back";
		EXPECT_LT(s_oDoor.m_afOut[1], 3.f) << "Gorvald by him";
		EXPECT_LT(s_oDoor.m_afOut[2], 3.f) << "the dog by them";
		EXPECT_EQ(run.m_uGlErrors, 0u);
		ASSERT_EQ(run.m_uWidth, c_uDoorWidth);
		ASSERT_EQ(run.m_uHeight, c_uDoorHeight);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/ArenaDoor.png", run.m_aRgba, run.m_uWidth, run.m_uHeight, 3, 0.005));
	}
} // namespace

TEST(ArenaDoorRoad, TheTerraceDoorCarriesBothHeroesAndTheDogToTheEntrance) { oGAME_HARNESS_ISOLATED(ArenaDoorRun); }
