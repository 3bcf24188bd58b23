// The arena's door pair played as TarnGame plays it through the game
// harness (GameHarness.h), in a process of its own: play starts in the
// arena, one he has cleared (RoadClearedArena.h); Brannic runs on the arrow
// keys across the ring to the north-east terrace and into its door's zone. The door takes him and Gorvald, his
// partner, who followed him: each walks in to the terrace door, comes out
// of the entrance door and walks to its point; the dog is put behind
// Gorvald. Once the three are out by the entrance, the frame is read back.
// The trace (the way there, the trip's start and end for each, where they
// stand after it, the frame read back) matches Data/ArenaDoor.trace; the
// frame matches Data/ArenaDoor.png within 3 per channel, at most 0.5 % of
// the pixels off. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='ArenaDoorRoad.*'

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadClearedArena.h"
#include "RoadPlayer.h"
#include "RoadTrace.h"
#include "RoadWalk.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/Heroes/oK7HeroController.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"
#include "Tarn/World/oK7EntityCpntSimpleTeleportDoorController.h"

namespace
{
	constexpr unsigned c_uDoorWidth = 640;
	constexpr unsigned c_uDoorHeight = 360;
	constexpr unsigned c_uDoorLastFrame = 900;
	// Frames after the loading screen went before Brannic runs; the most
	// frames the trip may take; frames after all three are out before the
	// frame is read back, and after it to the end.
	constexpr unsigned c_uDoorStartFrames = 10, c_uDoorTripFrames = 400, c_uDoorShotFrames = 10, c_uDoorEndFrames = 2;
	oCResourceRef const c_rrDoorArena(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Arena/Arena.level.ot"));
	// Frames between two looks at where everyone stands while it lasts.
	constexpr unsigned c_uDoorLookEvery = 40;
	// Up the ring west of the corner's walls (x = 6 and z = 6, east of the
	// centre), then east to the terrace door (9, 0, 9), into its zone.
	oCVec3 const c_v3DoorWest(4.f, 0.f, 0.f), c_v3DoorNorth(4.f, 0.f, 8.5f);
	oCVec3 const c_v3DoorTerrace(9.f, 0.f, 8.6f);
	// Out by the entrance door: within this of its point B.
	constexpr float c_fDoorHeroOut = 0.6f, c_fDoorDogOut = 1.5f;

	struct oSDoorSeen
	{
		bool m_bArena = false;
		unsigned m_uLoaded = 0;
		bool m_abInTransit[2] = {false, false}, m_abTravelled[2] = {false, false};
		unsigned m_uTripStart = 0, m_uOut = 0;
		bool m_bDogOut = false;
		std::string m_sTrace;
	};
	oSDoorSeen s_oDoor;
	unsigned s_uDoorDraw = 0;
	int oDoorDraw() { return int((s_uDoorDraw++ * 7919u + 13u) % 1000u); }

	oCEntitySpawnerGo* oDoorSpawner(oCK7GameScene& scene, char const* name)
	{
		return static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStr<char>(name), oCEntitySpawnerGo::c_uClassId));
	}
	oCK7EntityCpntSimpleTeleportDoorController* oDoorOf(oCK7GameScene& scene, char const* name)
	{
		oCEntitySpawnerGo* spawner = oDoorSpawner(scene, name);
		oCEntity* entity = spawner ? spawner->GetEntity() : nullptr;
		return entity ? static_cast<oCK7EntityCpntSimpleTeleportDoorController*>(entity->FindFirstEntityCpnt(
							*oCTRegisterClass<oCK7EntityCpntSimpleTeleportDoorController>::MetaClass(), oCHashId(), false))
					  : nullptr;
	}
	float oDoorFlat(oCVec3 const& a, oCVec3 const& b) { return std::hypot(a.m_fX - b.m_fX, a.m_fZ - b.m_fZ); }
	std::string oDoorTenths(oCVec3 const& v)
	{
		char text[64];
		auto tenths = [](float x) { return double(std::fabs(x) < 0.05f ? 0.f : x); };
		std::snprintf(text, sizeof(text), "(%.1f, %.1f)", tenths(v.m_fX), tenths(v.m_fZ));
		return text;
	}
	void oDoorTrace(unsigned since, std::string const& line) { s_oDoor.m_sTrace += "+" + std::to_string(since) + " " + line + "\n"; }
} // namespace

oROAD_TEST_GAME(oCDoorTestGame, 0x7E5A14C0, c_uDoorWidth, c_uDoorHeight)

class oCDoorTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCDoorTestRootGs, oCK7RootGs, 0x7E5A14C1)
public:
	oCDoorTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		if (m_uFrame > c_uDoorLastFrame || (s_oDoor.m_uOut && m_uFrame > s_oDoor.m_uOut + c_uDoorShotFrames + c_uDoorEndFrames))
		{
			m_oWalk.Stop();
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrDoorArena))
			return;
		oCK7EntityCpntSimpleTeleportDoorController* terrace = oDoorOf(scene, "ArenaDoorTerrace");
		oCK7EntityCpntSimpleTeleportDoorController* entrance = oDoorOf(scene, "ArenaDoorEntrance");
		oCEntitySpawnerGo* checkpoint = oDoorSpawner(scene, "CheckPoint_Arena");
		if (!terrace || !entrance || !checkpoint)
			return;
		s_oDoor.m_bArena = true;
		m_oCleared.Frame(scene);
		if (!m_bArrived)
		{
			m_oWalk.Stop();
			m_bArrived = m_oCleared.Applied() && scene.GrabBrannic().m_pEntity;
			return;
		}
		if (!s_oDoor.m_uLoaded)
		{
			if (!scene.GrabLoadingScreen().IsActive())
				s_oDoor.m_uLoaded = m_uFrame;
			return;
		}
		unsigned const since = m_uFrame - s_oDoor.m_uLoaded;
		if (since < c_uDoorStartFrames)
			return;
		if (since == c_uDoorStartFrames)
		{
			oDoorTrace(since, "in the arena, Brannic runs to the terrace door");
			m_oWalk.Restart({c_v3DoorWest, c_v3DoorNorth, c_v3DoorTerrace}, 0.3f);
		}
		oSK7HeroSlot* const heroes[2] = {&scene.GrabBrannic(), &scene.GrabGorvald()};
		char const* const names[2] = {"Brannic", "Gorvald"};
		if (!s_oDoor.m_uTripStart && m_oWalk.Frame(scene) && !m_bWalked)
		{
			m_bWalked = true;
			oDoorTrace(since, "Brannic at the terrace door: " + oDoorTenths(heroes[0]->m_pEntity ? heroes[0]->m_pEntity->GetPosition() : oCVec3(0.f, 0.f, 0.f)));
		}
		if (since % c_uDoorLookEvery == 0 && !s_oDoor.m_uOut)
		{
			std::string where;
			for (unsigned h = 0; h < 2; ++h)
				where += std::string(names[h]) + " " + oDoorTenths(heroes[h]->m_pEntity ? heroes[h]->m_pEntity->GetPosition() : oCVec3(0.f, 0.f, 0.f)) +
						 (heroes[h]->m_pController && terrace->IsInTransit(*heroes[h]->m_pController) ? " in transit" : "") + ", ";
			oDoorTrace(since, "where: " + where + "the dog " + (scene.GetPipkin() ? oDoorTenths(scene.GetPipkin()->GetPosition()) : std::string("none")));
		}
		for (unsigned h = 0; h < 2; ++h)
		{
			oCK7EntityCpntHeroController* hero = heroes[h]->m_pController;
			bool const transit = hero && terrace->IsInTransit(*hero);
			if (transit != s_oDoor.m_abInTransit[h])
			{
				if (transit && !s_oDoor.m_uTripStart)
				{
					s_oDoor.m_uTripStart = m_uFrame;
					m_oWalk.Stop();
				}
				oCVec3 const at = heroes[h]->m_pEntity ? heroes[h]->m_pEntity->GetPosition() : oCVec3(0.f, 0.f, 0.f);
				oDoorTrace(since, std::string(names[h]) + (transit ? " taken by the terrace door at " : " out of his trip at ") + oDoorTenths(at));
				if (!transit)
					s_oDoor.m_abTravelled[h] = true;
			}
			s_oDoor.m_abInTransit[h] = transit;
		}
		if (!s_oDoor.m_uTripStart || s_oDoor.m_uOut)
			return;
		oCVec3 const out = entrance->m_v3ExitPoint;
		oCEntity* dog = scene.GetPipkin();
		bool all = dog && oDoorFlat(dog->GetPosition(), out) <= c_fDoorDogOut;
		for (unsigned h = 0; h < 2; ++h)
			all = all && s_oDoor.m_abTravelled[h] && !s_oDoor.m_abInTransit[h] && heroes[h]->m_pEntity &&
				  oDoorFlat(heroes[h]->m_pEntity->GetPosition(), out) <= c_fDoorHeroOut;
		if (all)
		{
			s_oDoor.m_uOut = m_uFrame;
			s_oDoor.m_bDogOut = true;
			oDoorTrace(since, "all three out by the entrance door: Brannic at " + oDoorTenths(heroes[0]->m_pEntity->GetPosition()) + ", Gorvald at " +
								  oDoorTenths(heroes[1]->m_pEntity->GetPosition()) + ", the dog at " + oDoorTenths(dog->GetPosition()));
			oDoorTrace(since + c_uDoorShotFrames, "read back: the three by the entrance door");
		}
		else if (m_uFrame > s_oDoor.m_uTripStart + c_uDoorTripFrames)
		{
			std::string where;
			for (unsigned h = 0; h < 2; ++h)
				where += std::string(names[h]) + (s_oDoor.m_abInTransit[h] ? " in transit" : "") + " at " +
						 oDoorTenths(heroes[h]->m_pEntity ? heroes[h]->m_pEntity->GetPosition() : oCVec3(0.f, 0.f, 0.f)) + ", ";
			oDoorTrace(since, "not out: " + where + "the dog at " + (dog ? oDoorTenths(dog->GetPosition()) : std::string("none")));
			s_oDoor.m_uOut = m_uFrame;
		}
	}

private:
	unsigned m_uFrame = 0;
	bool m_bArrived = false, m_bWalked = false;
	oCRoadClearedArena m_oCleared;
	oCRoadWalk m_oWalk;
};
oREGISTER_CLASS(oCDoorTestRootGs)
void oCDoorTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void ArenaDoorRun()
	{
		s_oDoor = oSDoorSeen();
		s_uDoorDraw = 0;
		oTK7RandomSource const previous = oK7SetRandomSource(&oDoorDraw);
		oCGameHarness harness(oCGameHarness::MakeRoot("ArenaDoorRoad"), oCDoorTestGame::c_uClassId, oCDoorTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = 50000;
		harness.m_oDraftSize = oCUInt2(160, 90);
		oCGameHarness* self = &harness;
		harness.m_oBeforeSwap = [self](unsigned) {
			if (s_oDoor.m_uOut && s_oDoor.m_bDogOut)
				self->m_uCaptureFrame = s_oDoor.m_uOut + c_uDoorShotFrames;
		};
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		oK7SetRandomSource(previous);
		SCOPED_TRACE(s_oDoor.m_sTrace);
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oDoor.m_bArena) << "the arena comes";
		ASSERT_GT(s_oDoor.m_uLoaded, 0u) << "the heroes came and the loading screen went";
		ASSERT_GT(s_oDoor.m_uTripStart, 0u) << "the terrace door took Brannic";
		EXPECT_TRUE(s_oDoor.m_abTravelled[0]) << "Brannic's trip ended";
		EXPECT_TRUE(s_oDoor.m_abTravelled[1]) << "Gorvald went with him and his trip ended";
		EXPECT_TRUE(s_oDoor.m_bDogOut) << "all three out by the entrance door";
		EXPECT_TRUE(oRoadTraceMatches("ArenaDoor.trace", s_oDoor.m_sTrace));
		EXPECT_TRUE(oRoadRunMatches(run, "ArenaDoor.png", c_uDoorWidth, c_uDoorHeight));
	}
} // namespace

TEST(ArenaDoorRoad, TheTerraceDoorCarriesBothHeroesAndTheDogToTheEntrance) { oGAME_HARNESS_ISOLATED(ArenaDoorRun); }
