// The arena's gate lever played as TarnGame plays it through the game
// harness (GameHarness.h), in a process of its own: "New game", Brannic
// runs up the road into the arena on the arrow keys, then stands south of the gate in
// the ring's northern wall, facing it. Coming into range shows the lever's prompt in the HUD ("Pull
// the lever"); the use raises the portcullis in one second (the travel down
// falls by a twentieth each 50 ms frame, to 0) and the prompt becomes "Push
// the lever back". The frame with the gate open matches Data/ArenaLever.png
// within 3 per channel, at most 0.5 % of pixels off.
//
// The road sends the events the heroes' controller sends an object in
// range ("SHOW_UI_INTERACTION") and one used ("OBJECT_ACTIVATED_BY_PLAYER"),
// at frames of its own.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Objects/oGameNamedEvent.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadWalk.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Enemies/oK7Random.h"
#include "Tarn/FrontEnd/Menus/oK7MenuStates.h"
#include "Tarn/FrontEnd/oK7BasicHud.h"
#include "Tarn/World/Logic/oK7EntityCpntNotchedLeverController.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"
#include "Tarn/World/oK7WorldObjects.h"

namespace
{
	constexpr unsigned c_uLeverWidth = 640;
	constexpr unsigned c_uLeverHeight = 360;
	constexpr unsigned c_uLeverLastFrame = 900;
	// Frames after the loading screen went: the hero before the gate, the
	// prompt (the gate has come down in the level's first second), the use,
	// the frame read back, the end.
	constexpr unsigned c_uLeverPlaceFrames = 10, c_uLeverPromptFrames = 30, c_uLeverUseFrames = 32, c_uLeverShotFrames = 56,
					   c_uLeverEndFrames = 58;
	constexpr float c_fLeverGateZ = 6.f;
	constexpr float c_fLeverBeyondZ = 29.5f;

	struct oSLeverSeen
	{
		bool m_bArena = false;
		unsigned m_uArrival = 0;
		unsigned m_uLoaded = 0;
		float m_fTravelBefore = -1.f;
		std::string m_sPrompt, m_sPromptWhenOn;
		bool m_bOn = false;
		std::vector<float> m_afTravel; // each frame from the use on
	};
	oSLeverSeen s_oLever;
	unsigned s_uLeverDraw = 0;
	int oLeverDraw() { return int((s_uLeverDraw++ * 7919u + 13u) % 1000u); }

	oCEntitySpawnerGo* oLeverSpawner(oCK7GameScene& scene, char const* name)
	{
		return static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStr<char>(name), oCEntitySpawnerGo::c_uClassId));
	}
	std::string oLeverPrompt(oCK7GameScene& scene)
	{
		return scene.IsHudBuilt() ? std::string(scene.GrabHud().GetInteractionText().GetPtr()) : std::string();
	}
} // namespace

class oCLeverTestGame : public oCK7Game
{
	oREFLECTED_VIRTUAL_CLASS(oCLeverTestGame, oCK7Game, 0x7E5A1240)
public:
	void PreModuleInitialization(oIGameState& root) override
	{
		oCK7Game::PreModuleInitialization(root);
		oIEngine::GetSingleton()->SetStartOptions(oCUInt2(c_uLeverWidth, c_uLeverHeight), false, oCTStr<char>(), true);
	}
};
oREGISTER_CLASS(oCLeverTestGame)
void oCLeverTestGame::StaticConstructor(oCMetaClass&) {}

class oCLeverTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCLeverTestRootGs, oCK7RootGs, 0x7E5A1241)
public:
	oCLeverTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		unsigned const since = s_oLever.m_uLoaded ? m_uFrame - s_oLever.m_uLoaded : 0;
		if (m_uFrame > c_uLeverLastFrame || since > c_uLeverEndFrames)
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrK7FirstPlayLevel))
			return;
		oCEntity* hero = oCRoadWalk::Hero(scene);
		oCEntitySpawnerGo* gate = oLeverSpawner(scene, "ArenaGate");
		if (!gate)
			m_oWalk.Frame(scene);
		else
			m_oWalk.Stop();
		oCEntitySpawnerGo* entrance = oLeverSpawner(scene, "CheckPoint_Arena");
		if (!gate || !gate->GetEntity() || !entrance)
			return;
		s_oLever.m_bArena = true;
		if (!s_oLever.m_uArrival && scene.GetCurrentCheckpoint() && scene.GetCurrentCheckpoint() == oCK7EntityCpntCheckpoint::TryFindOn(entrance))
		{
			s_oLever.m_uArrival = m_uFrame;
			return;
		}
		if (!s_oLever.m_uArrival)
			return;
		if (!s_oLever.m_uLoaded)
		{
			if (!scene.GrabLoadingScreen().IsActive())
				s_oLever.m_uLoaded = m_uFrame;
			return;
		}
		oCEntity& entity = *gate->GetEntity();
		auto* travel = static_cast<oCK7EntityCpntNotchedLeverController*>(
			entity.FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntNotchedLeverController>::MetaClass(), oCHashId(), false));
		auto* lever = static_cast<oCK7EntityCpntActivable*>(
			entity.FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntActivable>::MetaClass(), oCHashId(), false));
		if (!travel || !lever)
			return;
		if (since == c_uLeverPlaceFrames && hero)
		{
			// South of the gate, facing it (north), as the arena camera looks.
			hero->Teleport(oCVec3(-3.f, 0.f, 3.f), oCQuaternion::FromAtAndUp(oCVec3(0.f, 0.f, 1.f), oCVec3(0.f, 1.f, 0.f)));
		}
		else if (since == c_uLeverPromptFrames)
		{
			entity.TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("SHOW_UI_INTERACTION")));
			s_oLever.m_sPrompt = oLeverPrompt(scene);
			s_oLever.m_fTravelBefore = travel->GetTravel();
		}
		else if (since == c_uLeverUseFrames)
		{
			entity.TriggerEvent(oCGameNamedEvent(oCTStrLiteral<char>("OBJECT_ACTIVATED_BY_PLAYER")));
			s_oLever.m_bOn = lever->IsSwitchedOn();
			s_oLever.m_sPromptWhenOn = oLeverPrompt(scene);
		}
		else if (since > c_uLeverUseFrames && since <= c_uLeverUseFrames + 22)
			s_oLever.m_afTravel.push_back(travel->GetTravel());
	}

private:
	unsigned m_uFrame = 0;
	// Into the gate, then up the road beyond it.
	oCRoadWalk m_oWalk{{oCVec3(0.f, 0.f, c_fLeverGateZ), oCVec3(0.f, 0.f, c_fLeverBeyondZ)}};
};
oREGISTER_CLASS(oCLeverTestRootGs)
void oCLeverTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void ArenaLeverRun()
	{
		s_oLever = oSLeverSeen();
		s_uLeverDraw = 0;
		oTK7RandomSource const previous = oK7SetRandomSource(&oLeverDraw);
		oCGameHarness harness(oCGameHarness::MakeRoot("ArenaLeverRoad"), oCLeverTestGame::c_uClassId, oCLeverTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = 50000;
		oCGameHarness* self = &harness;
		harness.m_oBeforeSwap = [self](unsigned) {
			if (s_oLever.m_uLoaded)
				self->m_uCaptureFrame = s_oLever.m_uLoaded + c_uLeverShotFrames;
		};
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		oK7SetRandomSource(previous);
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oLever.m_bArena) << "walking beyond the gate loads the arena";
		ASSERT_GT(s_oLever.m_uLoaded, 0u) << "its checkpoint came and the loading screen went";
		EXPECT_FLOAT_EQ(s_oLever.m_fTravelBefore, 1.f) << "the gate is down";
		EXPECT_EQ(s_oLever.m_sPrompt, "Pull the lever") << "in range: the prompt";
		EXPECT_TRUE(s_oLever.m_bOn) << "the use pulls it";
		EXPECT_EQ(s_oLever.m_sPromptWhenOn, "Push the lever back");
		ASSERT_EQ(s_oLever.m_afTravel.size(), 22u);
		// A twentieth a frame of 50 ms: up in one second, then at rest.
		for (size_t k = 0; k < 19; ++k)
			EXPECT_NEAR(s_oLever.m_afTravel[k], 1.f - 0.05f * float(k + 1), 1e-3f) << "frame " << k;
		EXPECT_FLOAT_EQ(s_oLever.m_afTravel[20], 0.f);
		EXPECT_FLOAT_EQ(s_oLever.m_afTravel[21], 0.f);
		EXPECT_EQ(run.m_uGlErrors, 0u);
		ASSERT_EQ(run.m_uWidth, c_uLeverWidth);
		ASSERT_EQ(run.m_uHeight, c_uLeverHeight);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/ArenaLever.png", run.m_aRgba, run.m_uWidth, run.m_uHeight, 3, 0.005));
	}
} // namespace

TEST(ArenaLeverRoad, TheLeverShowsItsPromptAndRaisesThePortcullisInOneSecond) { oGAME_HARNESS_ISOLATED(ArenaLeverRun); }
