// The first play level's pursuer, played as TarnGame plays it: the game
// harness (GameHarness.h) runs the game headless on a copy of the cooked
// TarnResources/, a root state loads "Levels/Road/Road.level.ot" into the
// game scene, frames of 1/20 s at 640 x 360. The pursuer spawned
// north of the north wall's west half finds Brannic's own body node,
// plans a path on the level's baked navigation mesh, walks east along the
// wall, through the gate and to the hero, never inside a wall's footprint
// widened by its radius, and stops within its range facing the hero. The
// arrow keys then run Brannic south past the column to the courtyard's
// south-east, clear of the crates and of the triggers (the checkpoint's
// level change would bring him back to the first checkpoint, the shop's
// counter would open its menu): the pursuer plans again and arrives
// again. Its first plan and its position every 0.5 s match
// Data/RoadPursuer.trace; the frames with the pursuer in the
// gate and by the hero match Data/RoadPursuerGate.png and
// Data/RoadPursuerNear.png (every channel within 3, at most 0.5 % of the
// pixels off). A second run gives the same trace. Regenerate them with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='RoadPursuer.*'

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "GameEntity/Move/oEntityCpntAttackPosComputer.h"
#include "GameEntity/Move/oEntityCpntCharacterMove.h"
#include "GameEntity/Move/oEntityCpntGoToSteering.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadTrace.h"
#include "RoadPlayer.h"
#include "Kernel/Platform/oPlatform.h"
#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "Input/oInputModule.h"
#include "RoadWalk.h"
#include "RoadWalls.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Render/oK7RenderPipeline.h"

namespace
{
	constexpr unsigned c_uPursuitWidth = 640;
	constexpr unsigned c_uPursuitHeight = 360;
	constexpr long long c_iPursuitFrameMicroseconds = 50000;
	// The trace takes the pursuer's position every 10 frames (0.5 s).
	constexpr unsigned c_uPursuitTraceEvery = 10;
	// The frames read back (counted from 1): the pursuer between the gate's
	// jambs, and standing by the hero, turned to it.
	constexpr unsigned c_uPursuitGateFrame = 67;
	constexpr unsigned c_uPursuitNearFrame = 172;
	// How long the pursuer stands by the hero before the move order, and
	// the run's end after it stood again (or the last frame).
	constexpr unsigned c_uPursuitStandFrames = 30;
	constexpr unsigned c_uPursuitRestFrames = 20;
	constexpr unsigned c_uPursuitLastFrame = 900;
	// The first arrival comes within 20 s.
	constexpr unsigned c_uPursuitArrivalLimit = 400;
	// Where the move order sends the hero, by way of a point east of the
	// column, his way keeping 1 m west of the shop's trigger (x from 5).
	oCVec3 const c_v3PursuitOrderWay(4.f, 0.f, -2.f);
	oCVec3 const c_v3PursuitOrder(4.f, 0.f, -6.f);
	// The pursuer's radius, its range from the hero's edge, the hero's
	// radius, and the heading error allowed once it stands.
	constexpr float c_fPursuerRadius = 0.4f;
	constexpr float c_fPursuerRange = 1.5f;
	constexpr float c_fHeroRadius = 0.4f;
	constexpr float c_fFacingError = 0.1f;


	// One frame of the pursuit, after the game's update.
	struct oSPursuitFrame
	{
		oCVec3 m_v3Pursuer, m_v3Hero;
		float m_fFacing = 0.f;
		bool m_bStatic = false;
		bool m_bInRange = false;
		bool m_bHasTarget = false;
		bool m_bTargetIsBrannic = false; // his own node
	};

	struct oSPursuitSeen
	{
		bool m_bLoaded = false, m_bHero = false, m_bPursuer = false;
		std::vector<oSPursuitFrame> m_aFrames;
		// The first plan: its points, start to end, and where the hero
		// stood when it was drawn.
		std::vector<oCVec3> m_av3Plan;
		oCVec3 m_v3PlanHero;
		// The end of the plan when the order was given, and the first one
		// that ended elsewhere after it.
		oCVec3 m_v3PlanEndBefore, m_v3PlanEndAfter;
		unsigned m_uFirstArrival = 0, m_uOrder = 0, m_uReplanned = 0, m_uSecondArrival = 0;
		std::string m_sTrace;
		std::vector<uint8_t> m_aGate;
	};
	oSPursuitSeen s_oPursuitSeen;

	oCK7RenderPipeline* oPursuitPipeline()
	{
		oIRenderWindow* window = oIEngine::GetSingleton() ? oIEngine::GetSingleton()->GetMainRenderWindow() : nullptr;
		oCGfxView* view = window ? window->GetGfxView() : nullptr;
		return view ? dynamic_cast<oCK7RenderPipeline*>(&view->GrabPipeline()) : nullptr;
	}

	std::string oPursuitPoint(char const* what, oCVec3 const& p)
	{
		char line[96];
		std::snprintf(line, sizeof(line), "%s %.4f %.4f %.4f\n", what, double(p.m_fX), double(p.m_fY), double(p.m_fZ));
		return line;
	}

	// The first run's trace, for the second to match exactly: named after
	// the test process whose children both runs are.
	std::string oPursuitTracePath(pid_t process)
	{
		return (std::filesystem::temp_directory_path() / ("TarnRoadPursuer-trace-" + std::to_string(process) + ".txt")).string();
	}

	float oPursuitFlat(oCVec3 const& a, oCVec3 const& b) { return std::hypot(a.m_fX - b.m_fX, a.m_fZ - b.m_fZ); }
} // namespace

oROAD_TEST_GAME(oCPursuitTestGame, 0x7E5A0C30, c_uPursuitWidth, c_uPursuitHeight)

// Loads the level into the game scene and watches the pursuer.
class oCPursuitTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCPursuitTestRootGs, oCK7RootGs, 0x7E5A0C31)
public:
	oCPursuitTestRootGs() : oCK7RootGs(false) {}
	void OnEnter(oSTime const& time) override
	{
		oCK7RootGs::OnEnter(time);
		oCK7GameScene& scene = GrabK7Scene();
		s_oPursuitSeen.m_bLoaded = scene.GrabStreamer().AddMasterLevel(
			oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot")), m_pLevel, true);
		if (oCK7RenderPipeline* pipeline = oPursuitPipeline())
			pipeline->SetDefaultSceneGraph(&scene.GrabSceneGraph());
		scene.SetFirstCheckPoint();
		m_pSpawner = static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("PursuerSpawn"), oCEntitySpawnerGo::c_uClassId));
		oPlatform::SetHasFocusFunction(nullptr);
		// The gameplay keys on, as the play state puts them.
		if (oCInputModule* input = oCInputModule::GetSingleton())
			input->SetKeyActionSingleActiveFlag(4, true);
	}
	void PreUpdate(oSTime const& time) override
	{
		bool const end = m_uFrame == c_uPursuitLastFrame ||
						 (s_oPursuitSeen.m_uSecondArrival && m_uFrame == s_oPursuitSeen.m_uSecondArrival + c_uPursuitRestFrames);
		if (end)
		{
			AskPopThisStateRec();
			return;
		}
		++m_uFrame;
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		oCEntity* pursuer = m_pSpawner ? m_pSpawner->GetEntity() : nullptr;
		oCEntity* hero = oCRoadWalk::Hero(scene);
		s_oPursuitSeen.m_bPursuer = s_oPursuitSeen.m_bPursuer || pursuer != nullptr;
		s_oPursuitSeen.m_bHero = s_oPursuitSeen.m_bHero || hero != nullptr;
		if (s_oPursuitSeen.m_uOrder)
			m_oWalk.Frame(scene);
		if (!pursuer || !hero)
			return;
		auto* move = static_cast<oCEntityCpntCharacterMove*>(pursuer->FindFirstEntityCpnt(oCHashId(oCTStrLiteral<char>("Move")), false));
		auto* attack = static_cast<oCEntityCpntAttackPosComputer*>(pursuer->FindFirstEntityCpnt(oCHashId(oCTStrLiteral<char>("Attack")), false));
		auto* goTo = static_cast<oCEntityCpntGoToSteering*>(pursuer->FindFirstEntityCpnt(oCHashId(oCTStrLiteral<char>("GoTo")), false));
		if (!move || !attack || !goTo)
			return;
		oSPursuitFrame f;
		f.m_v3Pursuer = pursuer->GetPosition();
		f.m_v3Hero = hero->GetPosition();
		f.m_fFacing = pursuer->GetOrientation().ComputeAtXZAngle();
		f.m_bStatic = move->GetState() == oCEntityCpntCharacterMove::EState::Static;
		f.m_bInRange = attack->IsInRange();
		f.m_bHasTarget = attack->GetTarget() != nullptr;
		f.m_bTargetIsBrannic = f.m_bHasTarget && attack->GetTarget() == hero->FindFirstEntityCpnt(oCHashId(oCTStrLiteral<char>("Node")), false);
		s_oPursuitSeen.m_aFrames.push_back(f);
		unsigned const frame = m_uFrame;
		oCDetourRequest const& request = goTo->GetRequest();
		bool const planned = request.IsAvailable() && request.GetPointCount() >= 2;
		// The first plan toward the hero (before the detector found its node,
		// the attack position is the pursuer's own).
		if (s_oPursuitSeen.m_av3Plan.empty() && planned && f.m_bHasTarget &&
			oPursuitFlat(request.GetPoint(request.GetPointCount() - 1), request.GetPoint(0)) > 1.f)
		{
			for (unsigned i = 0; i < request.GetPointCount(); ++i)
				s_oPursuitSeen.m_av3Plan.push_back(request.GetPoint(i));
			s_oPursuitSeen.m_v3PlanHero = f.m_v3Hero;
			std::string& trace = s_oPursuitSeen.m_sTrace;
			trace += oPursuitPoint("start", s_oPursuitSeen.m_av3Plan.front());
			for (size_t i = 1; i + 1 < s_oPursuitSeen.m_av3Plan.size(); ++i)
				trace += oPursuitPoint("corner", s_oPursuitSeen.m_av3Plan[i]);
			trace += oPursuitPoint("end", s_oPursuitSeen.m_av3Plan.back());
		}
		if (frame % c_uPursuitTraceEvery == 0)
			s_oPursuitSeen.m_sTrace += oPursuitPoint("at", f.m_v3Pursuer);
		// Standing within range, after it walked.
		bool const stands = f.m_bStatic && f.m_bInRange && frame > 20;
		if (!s_oPursuitSeen.m_uFirstArrival && stands)
			s_oPursuitSeen.m_uFirstArrival = frame;
		if (s_oPursuitSeen.m_uFirstArrival && !s_oPursuitSeen.m_uOrder && frame == s_oPursuitSeen.m_uFirstArrival + c_uPursuitStandFrames)
		{
			s_oPursuitSeen.m_uOrder = frame;
			s_oPursuitSeen.m_v3PlanEndBefore = planned ? request.GetPoint(request.GetPointCount() - 1) : oCVec3(0.f, 0.f, 0.f);
			m_oWalk.Restart({c_v3PursuitOrderWay, c_v3PursuitOrder});
		}
		else if (s_oPursuitSeen.m_uOrder && !s_oPursuitSeen.m_uReplanned && planned &&
				 oPursuitFlat(request.GetPoint(request.GetPointCount() - 1), s_oPursuitSeen.m_v3PlanEndBefore) > 1.f)
		{
			s_oPursuitSeen.m_uReplanned = frame;
			s_oPursuitSeen.m_v3PlanEndAfter = request.GetPoint(request.GetPointCount() - 1);
		}
		else if (s_oPursuitSeen.m_uReplanned && !s_oPursuitSeen.m_uSecondArrival && stands && m_oWalk.IsDone())
			s_oPursuitSeen.m_uSecondArrival = frame;
	}
	void OnExit(oSTime const& time) override
	{
		if (oCK7RenderPipeline* pipeline = oPursuitPipeline())
			pipeline->SetDefaultSceneGraph(nullptr);
		GrabK7Scene().GrabStreamer().RemoveAllMasterLevels();
		oCK7RootGs::OnExit(time);
	}

private:
	oCStreamedGameLevel* m_pLevel = nullptr;
	oCEntitySpawnerGo* m_pSpawner = nullptr;
	oCRoadWalk m_oWalk;
	unsigned m_uFrame = 0;
};
oREGISTER_CLASS(oCPursuitTestRootGs)
void oCPursuitTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	// One run; the frames read back only when asked.
	oSGameHarnessRun const& PursuitRun(char const* name, bool frames)
	{
		s_oPursuitSeen = oSPursuitSeen();
		static oCGameHarness* s_pHarness = nullptr;
		oCGameHarness harness(oCGameHarness::MakeRoot(name), oCPursuitTestGame::c_uClassId, oCPursuitTestRootGs::c_uClassId);
		s_pHarness = &harness;
		harness.m_iFrameMicroseconds = c_iPursuitFrameMicroseconds;
		// Frames nobody reads drawn small.
		harness.m_oDraftSize = oCUInt2(160, 90);
		harness.m_uCaptureFrame = frames ? c_uPursuitGateFrame : 0;
		harness.m_oBeforeSwap = [frames](unsigned frame) {
			if (frames && frame == c_uPursuitGateFrame)
			{
				s_oPursuitSeen.m_aGate = oCGameHarness::Last().m_aRgba;
				s_pHarness->m_uCaptureFrame = c_uPursuitNearFrame;
			}
		};
		oSGameHarnessRun const& run = harness.Run();
		s_pHarness = nullptr;
		return run;
	}

	void RoadPursuerRun()
	{
		oSGameHarnessRun const& run = PursuitRun("RoadPursuer", true);
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oPursuitSeen.m_bLoaded);
		ASSERT_TRUE(s_oPursuitSeen.m_bHero) << "Brannic spawned and registered";
		ASSERT_TRUE(s_oPursuitSeen.m_bPursuer) << "PursuerSpawn spawned its entity";
		std::vector<oSPursuitFrame> const& at = s_oPursuitSeen.m_aFrames;
		ASSERT_GT(at.size(), size_t(20));
		EXPECT_TRUE(at.back().m_bTargetIsBrannic) << "the detector found Brannic's own node";

		// Its first plan starts where it spawned and ends at its attack
		// position: the hero's radius and the approach offset (1 m) from the
		// hero's centre where he stood then (spawned at the first
		// checkpoint after the level's first frame).
		ASSERT_GE(s_oPursuitSeen.m_av3Plan.size(), 2u);
		EXPECT_LT(oPursuitFlat(s_oPursuitSeen.m_av3Plan.front(), oCVec3(-5.f, 0.f, 14.f)), 0.5f);
		EXPECT_NEAR(oPursuitFlat(s_oPursuitSeen.m_av3Plan.back(), s_oPursuitSeen.m_v3PlanHero), c_fHeroRadius + 1.f, 0.05f);

		// East along the wall, through the gate, never in a wall.
		unsigned const arrival = s_oPursuitSeen.m_uFirstArrival;
		ASSERT_GT(arrival, 0u) << "it stood by the hero";
		EXPECT_LE(arrival, c_uPursuitArrivalLimit) << "within 20 s";
		size_t inGate = 0;
		bool crossed = false;
		for (size_t i = 0; i < at.size(); ++i)
		{
			oCVec3 const p = at[i].m_v3Pursuer;
			for (oSRoadWall const& wall : c_aRoadWalls)
				EXPECT_FALSE(p.m_fX > wall.m_fX0 - c_fPursuerRadius && p.m_fX < wall.m_fX1 + c_fPursuerRadius &&
							 p.m_fZ > wall.m_fZ0 - c_fPursuerRadius && p.m_fZ < wall.m_fZ1 + c_fPursuerRadius)
					<< "in the " << wall.m_szName << " at frame " << i + 1 << ": " << p.m_fX << ", " << p.m_fZ;
			if (i < arrival && p.m_fZ >= c_fRoadNorthWallZ0 && p.m_fZ <= c_fRoadNorthWallZ1)
			{
				++inGate;
				EXPECT_LE(std::fabs(p.m_fX), c_fRoadGateHalfWidth - c_fPursuerRadius) << "between the jambs at frame " << i + 1;
			}
			if (i < arrival && !crossed)
			{
				crossed = p.m_fZ < c_fRoadNorthWallZ0;
				if (!crossed && i > 0)
				{
					EXPECT_GE(p.m_fX, at[i - 1].m_v3Pursuer.m_fX - 1e-3f) << "eastwards along the wall at frame " << i + 1;
				}
			}
		}
		EXPECT_GT(inGate, 0u) << "it walked through the gate";
		EXPECT_TRUE(crossed);

		// It stands within its range of the hero's edge, turned to it.
		oSPursuitFrame const& stood = at[arrival + c_uPursuitStandFrames - 2];
		EXPECT_TRUE(stood.m_bStatic);
		EXPECT_LE(oPursuitFlat(stood.m_v3Pursuer, stood.m_v3Hero) - c_fHeroRadius, c_fPursuerRange);
		float const toHero = oMoveHeading(stood.m_v3Hero.m_fX - stood.m_v3Pursuer.m_fX, stood.m_v3Hero.m_fZ - stood.m_v3Pursuer.m_fZ);
		EXPECT_LT(std::fabs(oMoveWrapAngle(stood.m_fFacing - toHero)), c_fFacingError);
		EXPECT_LT(oPursuitFlat(stood.m_v3Pursuer, at[arrival + c_uPursuitStandFrames - 12].m_v3Pursuer), 1e-3f) << "standing still";

		// Sent away, the hero draws a new plan and the pursuer after it.
		ASSERT_GT(s_oPursuitSeen.m_uOrder, 0u);
		ASSERT_GT(s_oPursuitSeen.m_uReplanned, s_oPursuitSeen.m_uOrder) << "a new plan";
		ASSERT_GT(s_oPursuitSeen.m_uSecondArrival, s_oPursuitSeen.m_uReplanned) << "it stood by the hero again";
		oSPursuitFrame const& again = at[s_oPursuitSeen.m_uSecondArrival - 1];
		EXPECT_LT(oPursuitFlat(again.m_v3Hero, c_v3PursuitOrder), 1.f) << "the hero where it was sent";
		EXPECT_LE(oPursuitFlat(again.m_v3Pursuer, again.m_v3Hero) - c_fHeroRadius, c_fPursuerRange);

		// The trace as it stands in the data folder.
		EXPECT_TRUE(oRoadTraceMatchesWithin("RoadPursuer.trace", s_oPursuitSeen.m_sTrace, 1e-3f));

		// The two frames.
		EXPECT_TRUE(oRoadFrameMatches("RoadPursuerGate.png", s_oPursuitSeen.m_aGate, run.m_uWidth, run.m_uHeight, c_uPursuitWidth, c_uPursuitHeight));
		EXPECT_TRUE(oRoadRunMatches(run, "RoadPursuerNear.png", c_uPursuitWidth, c_uPursuitHeight));

		std::ofstream(oPursuitTracePath(getppid())) << s_oPursuitSeen.m_sTrace;
	}

	// A second run, no frame read back, walks the same way.
	void RoadPursuerAgain()
	{
		std::string const path = oPursuitTracePath(getppid());
		std::ifstream in(path);
		std::stringstream first;
		first << in.rdbuf();
		std::remove(path.c_str());
		ASSERT_FALSE(first.str().empty()) << "the first run wrote its trace";
		PursuitRun("RoadPursuerAgain", false);
		EXPECT_EQ(s_oPursuitSeen.m_sTrace, first.str()) << "the same trace twice";
	}
} // namespace

TEST(RoadPursuer, ThePursuerWalksThroughTheGateToTheHeroAndFollowsItWhenItMoves)
{
	oGAME_HARNESS_ISOLATED(RoadPursuerRun);
	oGAME_HARNESS_ISOLATED(RoadPursuerAgain);
}
