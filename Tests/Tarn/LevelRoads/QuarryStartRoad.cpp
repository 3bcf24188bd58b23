// The quarry's first seconds as a player meets them, played as TarnGame
// plays it through the game harness (GameHarness.h), frames of 1/20 s, on a
// user-data folder of its own shared by two processes:
// 1. The play state pushed on "Levels/Quarry/Quarry.level.ot" as a new
//    game at the quarry pushes it: its entrance checkpoint becomes current
//    and is saved.
// 2. A new process reads its saves as the game's start does, then
//    continues (the play state pushed with the save to load, as the main
//    menu's Continue pushes it): the quarry again, at that checkpoint.
// In both, once the heroes stand at the entrance, Brannic waits a second,
// then runs on the arrow keys up the approach. Through those first seconds
// Gorvald, his partner, and the standing stone he carries over his head
// (0.9 by 1.8 m) keep out of the line from the camera to Brannic: neither
// his body nor the stone's box comes within a margin of it, so that the
// player sees Brannic and the way ahead, not a grey wall.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Basis/oCamera.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "RoadWalk.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7PlayGs.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/World/oK7EntityCpntCheckpoint.h"
#include "Tarn/World/oK7EntityCpntDolmarController.h"

namespace
{
	constexpr unsigned c_uStartLastFrame = 600;
	// Frames watched from the first with both heroes and the camera there
	// (5 s), the ones the camera still cuts to its place left out, and the
	// frames Brannic stands before he runs.
	constexpr unsigned c_uStartWatched = 100;
	constexpr unsigned c_uStartCutFrames = 3;
	constexpr unsigned c_uStartStand = 20;
	constexpr unsigned c_uStartPushFrame = 10;
	constexpr unsigned c_uStartGiveUpFrame = 200;
	// How far the line must pass from Gorvald's body and from the stone's
	// box (m); his body is a capsule of this radius from his feet up.
	constexpr float c_fStartMargin = 0.3f;
	constexpr float c_fStartBodyRadius = 0.35f, c_fStartBodyHeight = 1.8f;
	// Where the line ends on Brannic: his middle.
	constexpr float c_fStartBrannicMiddle = 1.f;
	// The stone's box about its foot (StandingStone.meshsrc).
	oCVec3 const c_v3StartStoneHalf(0.45f, 0.9f, 0.25f);
	oCVec3 const c_v3StartStoneCentre(0.f, 0.9f, 0.f);
	// Up the approach, west of its middle (the geyser and the tent east).
	oCVec3 const c_av3StartCourse[] = {oCVec3(-1.f, 0.f, -14.f), oCVec3(-1.f, 0.f, -8.f)};
	oCVec3 const c_v3StartEntrance(0.f, 0.f, -20.f);
	oCResourceRef const c_rrStartQuarry(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Quarry/Quarry.level.ot"));

	struct oSStartSeen
	{
		bool m_bContinue = false;
		bool m_bQuarry = false, m_bCheckpoint = false, m_bCarried = false;
		unsigned m_uWatched = 0;
		// The least clearance of each (m) and the frame it was seen.
		float m_fBody = 99.f, m_fStone = 99.f;
		unsigned m_uBodyFrame = 0, m_uStoneFrame = 0;
		oCVec3 m_v3Brannic = oCVec3(0.f, 0.f, 0.f), m_v3Gorvald = oCVec3(0.f, 0.f, 0.f);
		float m_fRun = 0.f;
		std::string m_sNotes;
	};
	oSStartSeen s_oStart;
	std::string s_sStartUserData;

	// The points of segment [a, b] sampled every 2 cm or so.
	template <class Fn>
	float oStartLeastAlong(oCVec3 const& a, oCVec3 const& b, Fn&& distance)
	{
		int const steps = std::max(2, int((b - a).GetNorm() * 50.f));
		float least = 1e9f;
		for (int i = 0; i <= steps; ++i)
			least = std::min(least, distance(a + (b - a) * (float(i) / float(steps))));
		return least;
	}
	float oStartPointToSegment(oCVec3 const& p, oCVec3 const& a, oCVec3 const& b)
	{
		oCVec3 const ab = b - a;
		float const t = std::clamp((p - a).Dot(ab) / std::max(ab.GetSquareNorm(), 1e-9f), 0.f, 1.f);
		return (p - (a + ab * t)).GetNorm();
	}
	// From p to the box of half sizes half about centre, turned by q.
	float oStartPointToBox(oCVec3 const& p, oCVec3 const& centre, oCQuaternion const& q, oCVec3 const& half)
	{
		oCVec3 const local = q.InvTransformVector(p - centre);
		oCVec3 const out(std::max(std::fabs(local.m_fX) - half.m_fX, 0.f), std::max(std::fabs(local.m_fY) - half.m_fY, 0.f),
			std::max(std::fabs(local.m_fZ) - half.m_fZ, 0.f));
		return out.GetNorm();
	}
} // namespace

class oCQuarryStartTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCQuarryStartTestRootGs, oCK7RootGs, 0x7E5A15E0)
public:
	oCQuarryStartTestRootGs() : oCK7RootGs(false) {}
	void PreUpdate(oSTime const& time) override
	{
		++m_uFrame;
		if (m_uFrame > c_uStartLastFrame || s_oStart.m_uWatched >= c_uStartWatched)
		{
			m_oWalk.Stop();
			AskPopThisStateRec();
			return;
		}
		oCK7RootGs::PreUpdate(time);
		oCK7GameScene& scene = GrabK7Scene();
		if (s_oStart.m_bContinue && m_uFrame == 2)
			if (oCK7SavesSceneContext* saves = scene.GetSavesContext())
				_ReadAllSaves(*saves);
		if (s_oStart.m_bContinue ? oRoadPushContinue(*this, scene, m_uFrame, m_bPushed, c_uStartPushFrame, c_uStartGiveUpFrame)
								 : oRoadPushPlay(*this, scene, m_uFrame, c_rrStartQuarry))
			return;
		auto* spawner = static_cast<oCEntitySpawnerGo*>(scene.FindGameObjectByNameAndType(oCTStrLiteral<char>("QuarryStone"), oCEntitySpawnerGo::c_uClassId));
		oCEntity* stone = spawner ? spawner->GetEntity() : nullptr;
		auto* stoneCpnt = stone ? static_cast<oCK7EntityCpntDolmarController*>(stone->FindFirstEntityCpnt(
									  *oCTRegisterClass<oCK7EntityCpntDolmarController>::MetaClass(), oCHashId(), false))
								: nullptr;
		oCEntity* brannic = scene.GrabBrannic().m_pEntity;
		oCEntity* gorvald = scene.GrabGorvald().m_pEntity;
		oCCamera const* camera = scene.GetGameCamera();
		if (!stoneCpnt || !brannic || !gorvald || !camera || !scene.GetCurrentCheckpoint())
			return;
		s_oStart.m_bQuarry = true;
		oCEntity const* at = scene.GetCurrentCheckpoint()->GetEntity();
		s_oStart.m_bCheckpoint = at && std::hypot(at->GetPosition().m_fX - c_v3StartEntrance.m_fX, at->GetPosition().m_fZ - c_v3StartEntrance.m_fZ) < 0.1f;
		unsigned const watched = ++s_oStart.m_uWatched;
		if (watched == 1)
			s_oStart.m_v3Brannic = brannic->GetPosition(), s_oStart.m_v3Gorvald = gorvald->GetPosition();
		if (watched > c_uStartStand)
			m_oWalk.Frame(scene);
		if (watched <= c_uStartCutFrames)
			return;
		s_oStart.m_bCarried = s_oStart.m_bCarried || stoneCpnt->GetHandleState() == oSK7DolmarHandleState::Carried;
		s_oStart.m_fRun = brannic->GetPosition().m_fZ - s_oStart.m_v3Brannic.m_fZ;
		oCVec3 const eye = camera->GetPosition();
		oCVec3 const middle = brannic->GetPosition() + oCVec3(0.f, c_fStartBrannicMiddle, 0.f);
		oCVec3 const feet = gorvald->GetPosition();
		oCVec3 const head = feet + oCVec3(0.f, c_fStartBodyHeight, 0.f);
		float const body = oStartLeastAlong(eye, middle, [&](oCVec3 const& p) { return oStartPointToSegment(p, feet, head); }) - c_fStartBodyRadius;
		oCQuaternion const q = stone->GetOrientation();
		oCVec3 const centre = stone->GetPosition() + q.TransformVector(c_v3StartStoneCentre);
		float const box = oStartLeastAlong(eye, middle, [&](oCVec3 const& p) { return oStartPointToBox(p, centre, q, c_v3StartStoneHalf); });
		if (body < s_oStart.m_fBody)
			s_oStart.m_fBody = body, s_oStart.m_uBodyFrame = watched;
		if (box < s_oStart.m_fStone)
			s_oStart.m_fStone = box, s_oStart.m_uStoneFrame = watched;
		char line[256];
		std::snprintf(line, sizeof(line),
			"%3u camera (%.2f %.2f %.2f) Brannic (%.2f %.2f) Gorvald (%.2f %.2f) stone (%.2f %.2f %.2f): body %.2f, stone %.2f\n", watched,
			eye.m_fX, eye.m_fY, eye.m_fZ, middle.m_fX, middle.m_fZ, feet.m_fX, feet.m_fZ, centre.m_fX, centre.m_fY, centre.m_fZ, body, box);
		s_oStart.m_sNotes += line;
	}

private:
	unsigned m_uFrame = 0;
	bool m_bPushed = false;
	oCRoadWalk m_oWalk{std::vector<oCVec3>(std::begin(c_av3StartCourse), std::end(c_av3StartCourse))};
};
oREGISTER_CLASS(oCQuarryStartTestRootGs)
void oCQuarryStartTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void QuarryStartRun(bool second)
	{
		s_oStart = oSStartSeen();
		s_oStart.m_bContinue = second;
		oCGameHarness harness(oCGameHarness::MakeRoot(second ? "QuarryStartRoad2" : "QuarryStartRoad1"), oCK7Game::c_uClassId,
			oCQuarryStartTestRootGs::c_uClassId);
		harness.m_sUserData = s_sStartUserData;
		harness.m_iFrameMicroseconds = 50000;
		harness.m_oDraftSize = oCUInt2(160, 90);
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		SCOPED_TRACE(s_oStart.m_sNotes);
		ASSERT_TRUE(s_oStart.m_bQuarry) << (second ? "Continue starts the quarry" : "the quarry came in");
		EXPECT_TRUE(s_oStart.m_bCheckpoint) << "its entrance checkpoint current";
		EXPECT_EQ(s_oStart.m_uWatched, c_uStartWatched);
		EXPECT_TRUE(s_oStart.m_bCarried) << "Gorvald carries the stone";
		EXPECT_GT(s_oStart.m_fRun, 4.f) << "Brannic ran up the approach";
		EXPECT_GT(s_oStart.m_fBody, c_fStartMargin) << "Gorvald's body off the camera's line to Brannic; least at frame " << s_oStart.m_uBodyFrame;
		EXPECT_GT(s_oStart.m_fStone, c_fStartMargin) << "the stone off the camera's line to Brannic; least at frame " << s_oStart.m_uStoneFrame;
	}
	void QuarryStartNew() { QuarryStartRun(false); }
	void QuarryStartContinue() { QuarryStartRun(true); }
} // namespace

TEST(QuarryStartRoad, GorvaldAndHisStoneKeepOutOfTheCamerasLineToBrannicFromTheStartAndFromContinue)
{
	s_sStartUserData = (std::filesystem::temp_directory_path() / ("TarnQuarryStart-" + std::to_string(getpid()))).string() + "/";
	std::filesystem::remove_all(s_sStartUserData);
	std::filesystem::create_directories(s_sStartUserData);
	oGAME_HARNESS_ISOLATED(QuarryStartNew);
	oGAME_HARNESS_ISOLATED(QuarryStartContinue);
	std::filesystem::remove_all(s_sStartUserData);
}
