// The arena's gate lever played as TarnGame plays it through the game
// harness (GameHarness.h), in a process of its own: "New game", Brannic
// runs up the road into the arena on the arrow keys, an arena he has
// cleared (RoadClearedArena.h: the lever waits for that), then on to the lever
// west of the gate in the ring's northern wall, and stands still before it,
// facing north. Coming into range shows the lever's prompt in the HUD ("Pull
// the lever"); one press of the interaction key (E) pulls it: the portcullis
// rises in one second (its travel down falls by a twentieth each 50 ms
// frame, to 0, then rests) and the prompt becomes "Push the lever back".
// The trace (the way there, the prompt, the press, each frame's travel, the
// frame read back) matches Data/ArenaLever.trace; that frame, the gate open,
// matches Data/ArenaLever.png within 3 per channel, at most 0.5 % of pixels
// off. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='ArenaLeverRoad.*'

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadClearedArena.h"
#include "RoadPlayer.h"
#include "RoadTrace.h"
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
	constexpr unsigned c_uLeverLastFrame = 1100;
	// Frames after the loading screen went before Brannic runs (the gate
	// has come down in the level's first second); frames he must stand
	// still before the press; the frames of travel kept from the press on;
	// the frame read back after the press (the gate up, at rest); frames
	// after the press to the end.
	constexpr unsigned c_uLeverStartFrames = 10, c_uLeverStillFrames = 4, c_uLeverTravelFrames = 23, c_uLeverShotFrames = 24,
					   c_uLeverEndFrames = 26;
	// Within this a frame, Brannic stands still [Units: m].
	constexpr float c_fLeverStill = 0.005f;
	constexpr float c_fLeverGateZ = 6.f;
	constexpr float c_fLeverBeyondZ = 29.5f;
	// Up the ring's west half to the lever's front: the keys let go within
	// the walk's reach of the last point, he comes to rest about 0.9 m on,
	// about (-2.6, 0, 11.6), 1.2 m before the lever's post.
	oCVec3 const c_v3LeverWest(-2.6f, 0.f, 4.f);
	oCVec3 const c_v3LeverFront(-2.6f, 0.f, 11.5f);

	struct oSLeverSeen
	{
		bool m_bArena = false;
		unsigned m_uArrival = 0;
		unsigned m_uLoaded = 0;
		unsigned m_uPressed = 0;
		float m_fTravelBefore = -1.f;
		oCVec3 m_v3Stand = oCVec3(0.f, 0.f, 0.f);
		float m_fFacingNorth = -2.f; // the cosine of his facing's angle to +Z
		std::string m_sPrompt, m_sPromptWhenOn;
		bool m_bOn = false;
		std::vector<float> m_afTravel; // each frame from the press on
		std::string m_sTrace;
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
	std::string oLeverTenths(float v)
	{
		char text[32];
		std::snprintf(text, sizeof(text), "%.1f", double(std::fabs(v) < 0.05f ? 0.f : v));
		return text;
	}
	std::string oLeverHundredths(float v)
	{
		char text[32];
		std::snprintf(text, sizeof(text), "%.2f", double(v));
		return text;
	}
	void oLeverTrace(unsigned since, std::string const& line) { s_oLever.m_sTrace += "+" + std::to_string(since) + " " + line + "\n"; }
} // namespace

oROAD_TEST_GAME(oCLeverTestGame, 0x7E5A1240, c_uLeverWidth, c_uLeverHeight)

class oCLeverTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCLeverTestRootGs, oCK7RootGs, 0x7E5A1241)
public:
	oCLeverTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		if (m_uFrame > c_uLeverLastFrame || (s_oLever.m_uPressed && m_uFrame > s_oLever.m_uPressed + c_uLeverEndFrames))
		{
			m_oWalk.Stop();
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrK7FirstPlayLevel))
			return;
		oCEntity* hero = oCRoadWalk::Hero(scene);
		oCEntitySpawnerGo* gate = oLeverSpawner(scene, "ArenaGate");
		oCEntitySpawnerGo* entrance = oLeverSpawner(scene, "CheckPoint_Arena");
		if (!gate || !gate->GetEntity() || !entrance)
		{
			m_oWalk.Frame(scene);
			return;
		}
		s_oLever.m_bArena = true;
		m_oCleared.Frame(scene);
		if (!s_oLever.m_uArrival && scene.GetCurrentCheckpoint() && scene.GetCurrentCheckpoint() == oCK7EntityCpntCheckpoint::TryFindOn(entrance))
		{
			m_oWalk.Stop();
			s_oLever.m_uArrival = m_uFrame;
			return;
		}
		if (!s_oLever.m_uArrival)
		{
			m_oWalk.Stop();
			return;
		}
		if (!s_oLever.m_uLoaded)
		{
			if (!scene.GrabLoadingScreen().IsActive())
				s_oLever.m_uLoaded = m_uFrame;
			return;
		}
		unsigned const since = m_uFrame - s_oLever.m_uLoaded;
		oCEntity& entity = *gate->GetEntity();
		auto* travel = static_cast<oCK7EntityCpntNotchedLeverController*>(
			entity.FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntNotchedLeverController>::MetaClass(), oCHashId(), false));
		auto* lever = static_cast<oCK7EntityCpntActivable*>(
			entity.FindFirstEntityCpnt(*oCTRegisterClass<oCK7EntityCpntActivable>::MetaClass(), oCHashId(), false));
		if (!travel || !lever || !hero || since < c_uLeverStartFrames)
			return;
		if (since == c_uLeverStartFrames)
		{
			oLeverTrace(since, "in the arena, Brannic runs to the lever");
			m_oWalk.Restart({c_v3LeverWest, c_v3LeverFront});
		}
		if (!s_oLever.m_uPressed)
			_ToThePress(scene, *hero, *travel, *lever, since);
		else
			_AfterThePress(scene, *travel, *lever);
		m_v3Last = hero->GetPosition();
	}

private:
	// On the keys to the lever, still before it, the prompt shown: E down.
	void _ToThePress(oCK7GameScene& scene, oCEntity& hero, oCK7EntityCpntNotchedLeverController const& travel,
		oCK7EntityCpntActivable const& lever, unsigned since)
	{
		if (!m_oWalk.Frame(scene))
			return;
		oCVec3 const at = hero.GetPosition();
		m_uStill = (at - m_v3Last).GetNorm() < c_fLeverStill ? m_uStill + 1 : 0;
		std::string const prompt = oLeverPrompt(scene);
		if (m_uStill < c_uLeverStillFrames || prompt.empty())
			return;
		s_oLever.m_v3Stand = at;
		s_oLever.m_fFacingNorth = hero.GetOrientation().TransformVector(oCVec3(0.f, 0.f, 1.f)).Dot(oCVec3(0.f, 0.f, 1.f));
		s_oLever.m_sPrompt = prompt;
		oLeverTrace(since, "still at (" + oLeverTenths(at.m_fX) + ", " + oLeverTenths(at.m_fZ) + ")" +
							   (s_oLever.m_fFacingNorth > 0.9f ? " facing north" : " facing away") + ", the prompt \"" + prompt + "\"" +
							   (lever.IsSwitchedOn() ? ", the lever on" : ", the lever off"));
		s_oLever.m_fTravelBefore = travel.GetTravel();
		oLeverTrace(since, "E down, the travel " + oLeverHundredths(travel.GetTravel()));
		oGameHarnessPushKey(SDL_SCANCODE_E, SDLK_e, true);
		s_oLever.m_uPressed = m_uFrame;
	}
	// E up the frame after; the lever on; its travel each frame.
	void _AfterThePress(oCK7GameScene& scene, oCK7EntityCpntNotchedLeverController const& travel, oCK7EntityCpntActivable const& lever)
	{
		unsigned const after = m_uFrame - s_oLever.m_uPressed;
		if (after == 1)
			oGameHarnessPushKey(SDL_SCANCODE_E, SDLK_e, false);
		if (after <= c_uLeverTravelFrames)
		{
			s_oLever.m_afTravel.push_back(travel.GetTravel());
			if (lever.IsSwitchedOn() && !s_oLever.m_bOn)
			{
				s_oLever.m_bOn = true;
				s_oLever.m_sPromptWhenOn = oLeverPrompt(scene);
				oLeverTrace(after, "the lever on, the prompt \"" + s_oLever.m_sPromptWhenOn + "\"");
			}
			oLeverTrace(after, "travel " + oLeverHundredths(travel.GetTravel()));
		}
		if (after == c_uLeverShotFrames)
			oLeverTrace(after, "read back: the portcullis up in the lintel, the lever pulled");
	}

	unsigned m_uFrame = 0;
	unsigned m_uStill = 0;
	oCVec3 m_v3Last = oCVec3(0.f, 0.f, 0.f);
	// Into the gate, then up the road beyond it.
	oCRoadClearedArena m_oCleared;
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
			if (s_oLever.m_uPressed)
				self->m_uCaptureFrame = s_oLever.m_uPressed + c_uLeverShotFrames;
		};
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		oK7SetRandomSource(previous);
		SCOPED_TRACE(s_oLever.m_sTrace);
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oLever.m_bArena) << "walking beyond the gate loads the arena";
		ASSERT_GT(s_oLever.m_uLoaded, 0u) << "its checkpoint came and the loading screen went";
		EXPECT_FLOAT_EQ(s_oLever.m_fTravelBefore, 1.f) << "the gate is down at the press";
		ASSERT_GT(s_oLever.m_uPressed, 0u) << "Brannic came to a stand before the lever with its prompt shown";
		EXPECT_EQ(s_oLever.m_sPrompt, "Pull the lever") << "in range: the prompt";
		EXPECT_NEAR(s_oLever.m_v3Stand.m_fX, -2.6f, 0.5f) << "before the lever";
		EXPECT_NEAR(s_oLever.m_v3Stand.m_fZ, 11.6f, 0.6f) << "before the lever";
		EXPECT_GT(s_oLever.m_fFacingNorth, 0.9f) << "facing it";
		EXPECT_TRUE(s_oLever.m_bOn) << "the interaction key pulls it";
		EXPECT_EQ(s_oLever.m_sPromptWhenOn, "Push the lever back");
		ASSERT_EQ(s_oLever.m_afTravel.size(), size_t(c_uLeverTravelFrames));
		// From the first frame it falls, a twentieth a frame of 50 ms: up
		// in one second, then at rest.
		size_t first = 0;
		while (first < s_oLever.m_afTravel.size() && s_oLever.m_afTravel[first] >= 1.f)
			++first;
		ASSERT_LE(first, 2u) << "the press takes at once";
		for (size_t k = 0; k + first < s_oLever.m_afTravel.size() && k < 19; ++k)
			EXPECT_NEAR(s_oLever.m_afTravel[first + k], 1.f - 0.05f * float(k + 1), 1e-3f) << "frame " << k;
		EXPECT_FLOAT_EQ(s_oLever.m_afTravel.back(), 0.f);
		EXPECT_FLOAT_EQ(s_oLever.m_afTravel[s_oLever.m_afTravel.size() - 2], 0.f);
		// The trace as it stands in the data folder.
		EXPECT_TRUE(oRoadTraceMatches("ArenaLever.trace", s_oLever.m_sTrace));
		EXPECT_TRUE(oRoadRunMatches(run, "ArenaLever.png", c_uLeverWidth, c_uLeverHeight));
	}
} // namespace

TEST(ArenaLeverRoad, TheLeverShowsItsPromptAndRaisesThePortcullisInOneSecond) { oGAME_HARNESS_ISOLATED(ArenaLeverRun); }
