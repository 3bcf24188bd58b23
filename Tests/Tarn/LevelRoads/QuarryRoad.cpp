// The way out of the arena into the quarry, the second chapter, played as
// TarnGame plays it: the game harness (GameHarness.h) runs the game
// headless on a copy of the cooked TarnResources/ at 640 x 360, frames of
// 1/20 s; the root state pushes the play state on the arena level (as the
// road's gate leads there), found as a player who has cleared it finds it
// (RoadClearedArena.h: its exit gate open), and Brannic runs on the arrow keys south
// through the gap in the ring, into the detector there: the master level
// becomes "Levels/Quarry/Quarry.level.ot" behind the loading screen. There
// the quarry's own "CheckPoint_Quarry" is current, the hero stands on it at
// the approach's south end, the level's chapter is the second, the yard's
// standing stone is the scene's registered stone, and the frame 60 frames
// after the quarry came matches Data/QuarryEntrance.png (every channel
// within 3, at most 0.5 % of the pixels off), no GL error. Regenerate it with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='QuarryRoad.*'

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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
#include "Tarn/World/oK7EntityCpntCheckpoint.h"
#include "Tarn/World/oK7EntityCpntDolmarController.h"

namespace
{
	constexpr unsigned c_uQuarryWidth = 640;
	constexpr unsigned c_uQuarryHeight = 360;
	constexpr long long c_iQuarryFrameMicroseconds = 50000;
	// The frames in the quarry before the one read back, and the road's end.
	constexpr unsigned c_uQuarryFrames = 60;
	constexpr unsigned c_uQuarryLastFrame = 900;
	// Out of the arena: north of the gap, then through it.
	oCVec3 const c_v3QuarryBeforeGap(0.f, 0.f, -11.f);
	oCVec3 const c_v3QuarryThroughGap(0.f, 0.f, -17.5f);
	// The quarry's entrance, where its checkpoint and the heroes stand.
	oCVec3 const c_v3QuarryEntrance(0.f, 0.f, -20.f);
	oCResourceRef const c_rrQuarryArena(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Arena/Arena.level.ot"));

	struct oSQuarrySeen
	{
		bool m_bPlay = false, m_bArena = false, m_bQuarry = false;
		unsigned m_uQuarryFrame = 0;
		bool m_bCheckpoint = false, m_bStone = false;
		unsigned m_uChapter = 99;
		oCVec3 m_v3Hero = oCVec3(0.f, 0.f, 0.f);
	};
	oSQuarrySeen s_oQuarry;

	template <class T>
	T* oQuarryFind(oCGameScene& scene, char const* name)
	{
		return static_cast<T*>(scene.FindGameObjectByNameAndType(oCTStr<char>(name), T::c_uClassId));
	}
} // namespace

oROAD_TEST_GAME(oCQuarryTestGame, 0x7E5A1140, c_uQuarryWidth, c_uQuarryHeight)

// The root without its front end: play pushed on the arena.
class oCQuarryTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCQuarryTestRootGs, oCK7RootGs, 0x7E5A1141)
public:
	oCQuarryTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		if (m_uFrame > c_uQuarryLastFrame || (s_oQuarry.m_uQuarryFrame && m_uFrame > s_oQuarry.m_uQuarryFrame + c_uQuarryFrames + 2))
		{
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (oRoadPushPlay(*this, scene, m_uFrame, c_rrQuarryArena))
		{
			s_oQuarry.m_bPlay = true;
			return;
		}
		m_oCleared.Frame(scene);
		oCEntity* hero = oCRoadWalk::Hero(scene);
		auto* exit = oQuarryFind<oCEntitySpawnerGo>(scene, "GruntSpawner");
		auto* stoneGo = oQuarryFind<oCEntitySpawnerGo>(scene, "QuarryStone");
		if (hero && exit && !stoneGo && m_oCleared.Applied())
		{
			// In the arena: south to the gap, then through it.
			s_oQuarry.m_bArena = true;
			m_oWalk.Frame(scene);
		}
		else
			m_oWalk.Stop();
		if (!hero || !stoneGo)
			return;
		if (!s_oQuarry.m_bQuarry)
		{
			s_oQuarry.m_bQuarry = true;
			s_oQuarry.m_uQuarryFrame = m_uFrame;
		}
		if (m_uFrame != s_oQuarry.m_uQuarryFrame + c_uQuarryFrames)
			return;
		auto* entrance = oQuarryFind<oCEntitySpawnerGo>(scene, "CheckPoint_Quarry");
		s_oQuarry.m_bCheckpoint = entrance && scene.GetCurrentCheckpoint() && scene.GetCurrentCheckpoint() == oCK7EntityCpntCheckpoint::TryFindOn(entrance);
		s_oQuarry.m_uChapter = scene.m_uChapter;
		s_oQuarry.m_v3Hero = hero->GetPosition();
		s_oQuarry.m_bStone = stoneGo->GetEntity() && scene.GetDolmar() == stoneGo->GetEntity() && scene.m_pDolmarController;
	}

private:
	unsigned m_uFrame = 0;
	oCRoadClearedArena m_oCleared;
	oCRoadWalk m_oWalk{{c_v3QuarryBeforeGap, c_v3QuarryThroughGap}};
};
oREGISTER_CLASS(oCQuarryTestRootGs)
void oCQuarryTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void QuarryRoadRun()
	{
		s_oQuarry = oSQuarrySeen();
		oCGameHarness harness(oCGameHarness::MakeRoot("QuarryRoad"), oCQuarryTestGame::c_uClassId, oCQuarryTestRootGs::c_uClassId);
		harness.m_iFrameMicroseconds = c_iQuarryFrameMicroseconds;
		harness.m_oDraftSize = oCUInt2(160, 90);
		oCGameHarness* self = &harness;
		harness.m_oBeforeSwap = [self](unsigned) {
			if (s_oQuarry.m_uQuarryFrame)
				// The swap that ends the root's update of that frame (both count from 1).
				self->m_uCaptureFrame = s_oQuarry.m_uQuarryFrame + c_uQuarryFrames;
		};
		// Progress drawn during a load would add frames as often as the
		// host is slow, moving the engine's clock (and so the game time the
		// frames after it count from).
		oSGameHarnessStillProgress const still;
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oQuarry.m_bPlay);
		ASSERT_TRUE(s_oQuarry.m_bArena) << "the arena came in";
		ASSERT_TRUE(s_oQuarry.m_bQuarry) << "walking through the ring's gap loads the quarry";
		EXPECT_TRUE(s_oQuarry.m_bCheckpoint) << "its entrance checkpoint is current";
		EXPECT_EQ(s_oQuarry.m_uChapter, 1u) << "the second chapter";
		EXPECT_LT(std::hypot(s_oQuarry.m_v3Hero.m_fX - c_v3QuarryEntrance.m_fX, s_oQuarry.m_v3Hero.m_fZ - c_v3QuarryEntrance.m_fZ), 0.5f)
			<< "the hero at the entrance";
		EXPECT_TRUE(s_oQuarry.m_bStone) << "the yard's stone is the scene's stone";
		EXPECT_TRUE(oRoadRunMatches(run, "QuarryEntrance.png", c_uQuarryWidth, c_uQuarryHeight));
	}
} // namespace

TEST(QuarryRoad, WalkingOutOfTheArenaLoadsTheQuarryAtItsEntrance) { oGAME_HARNESS_ISOLATED(QuarryRoadRun); }
