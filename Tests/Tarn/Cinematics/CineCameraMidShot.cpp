// A cinematic moving the first play level's camera, "Levels/Road/Road.level.ot"
// played as TarnGame plays it (the game harness, GameHarness.h), between two
// shots: a camera root block blends the cinematic camera in over 0.5 s and
// a point animation block travels for 2 s from behind the hero to the
// courtyard's west side looking at the gate. The frame at mid-shot (1 s:
// the root at full weight, the shot half way along its ease) matches the
// golden Data/CineCameraMidShot.png, every channel within 3 and at most
// 0.5 % of the pixels off. Regenerate it with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='CineCameraMidShot.*'

#include <gtest/gtest.h>

#include <string>

#include "Cinematic/oCinematic.h"
#include "CinematicGame/Camera/oCamAnimPointsCineBloc.h"
#include "CinematicGame/Camera/oCamRootCineBlocs.h"
#include "CinematicGame/oCinematicGo.h"
#include "Engine/Scene/oGameStreamer.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "Kernel/Platform/oPlatform.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"

namespace
{
	constexpr unsigned c_uShotWidth = 640;
	constexpr unsigned c_uShotHeight = 360;
	// Frames of 1/20 s; the cinematic starts in the first, so the frame
	// drawn at 1 s of it is the 21st.
	constexpr long long c_iShotFrameMicroseconds = 50000;
	constexpr unsigned c_uShotCaptureFrame = 21;
	constexpr unsigned c_uShotLastFrame = 22;

	// Behind the hero standing at (5.5, 0, 0), then from the west wall at
	// the gate; half way (the ease at 0.5) between the two.
	oCVec3 const c_v3StartEye(5.5f, 2.5f, -6.f), c_v3StartTarget(5.5f, 1.2f, 0.f);
	oCVec3 const c_v3EndEye(-4.f, 3.f, -2.f), c_v3EndTarget(2.f, 1.f, 6.f);

	struct oSShotSeen
	{
		bool m_bLoaded = false;
		bool m_bPlaying = false;
		float m_fTime = -1.f;
		float m_fRootWeight = -1.f;
		oCVec3 m_v3Eye, m_v3Target;
		float m_fFov = 0.f;
	};
	oSShotSeen s_oShotSeen;
} // namespace

oROAD_TEST_GAME(oCShotTestGame, 0x7E5A0C20, c_uShotWidth, c_uShotHeight)

// The road level, and beside it a level with the cinematic of the two shots.
class oCShotTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCShotTestRootGs, oCK7RootGs, 0x7E5A0C21)
public:
	oCShotTestRootGs() : oCK7RootGs(false) {}
	void OnEnter(oSTime const& time) override
	{
		oCK7RootGs::OnEnter(time);
		oCK7GameScene& scene = GrabK7Scene();
		s_oShotSeen.m_bLoaded = scene.GrabStreamer().AddMasterLevel(
			oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot")), m_pRoad, true);
		m_pCine = oNew<oCCinematicGo>();
		m_pCine->SetGoName(oCTStrLiteral<char>("Cine"));
		m_oLevel.AddGameObject(*m_pCine);
		oCCinematic& cine = m_pCine->GrabCpt().GrabCinematic();
		cine.SetDuration(3.f);
		m_pRoot = oNew<oCCamRootCineBloc>();
		m_pRoot->SetDuration(3.f);
		m_pRoot->m_eTransitionMode = oECameraTransitionMode::Linear;
		m_pRoot->m_fTransitionTime = 0.5f;
		cine.AddBloc(*m_pRoot);
		oCCamAnimPointsCineBloc& shot = *oNew<oCCamAnimPointsCineBloc>();
		shot.SetDuration(2.f);
		shot.m_v3StartEye = c_v3StartEye;
		shot.m_v3StartTarget = c_v3StartTarget;
		shot.m_v3EndEye = c_v3EndEye;
		shot.m_v3EndTarget = c_v3EndTarget;
		shot.m_fStartFov = 55.f;
		shot.m_fEndFov = 45.f;
		cine.AddBloc(shot);
		scene.AddLevel(m_oLevel, true);
		m_pCine->Sc_PlayCinematic();
		oPlatform::SetHasFocusFunction(nullptr);
	}
	void PreUpdate(oSTime const& time) override
	{
		if (m_uFrame == c_uShotLastFrame)
		{
			AskPopThisStateRec();
			return;
		}
		++m_uFrame;
		oCK7RootGs::PreUpdate(time);
		if (m_uFrame != c_uShotCaptureFrame)
			return;
		oCCinematicPlayer const& player = m_pCine->GrabCpt().GrabCinematic().GetPlayer();
		s_oShotSeen.m_bPlaying = player.IsPlaying();
		s_oShotSeen.m_fTime = player.GetTime();
		s_oShotSeen.m_fRootWeight = m_pRoot->GrabModifier().m_fWeight;
		if (oIGame* game = GrabK7Scene().GetGame())
		{
			oCCamera const& camera = game->GrabGameCamera();
			s_oShotSeen.m_v3Eye = camera.GetPosition();
			s_oShotSeen.m_v3Target = camera.GetTarget();
			s_oShotSeen.m_fFov = camera.GetHeightFovInDegree();
		}
	}
	void OnExit(oSTime const& time) override
	{
		GrabK7Scene().RemoveLevel(m_oLevel);
		oCK7RootGs::OnExit(time);
	}

private:
	oCStreamedGameLevel* m_pRoad = nullptr;
	oCGameLevel m_oLevel;
	oCCinematicGo* m_pCine = nullptr;
	oCCamRootCineBloc* m_pRoot = nullptr;
	unsigned m_uFrame = 0;
};
oREGISTER_CLASS(oCShotTestRootGs)
void oCShotTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void ShotRun()
	{
		s_oShotSeen = oSShotSeen();
		oCGameHarness harness(oCGameHarness::MakeRoot("CineCameraMidShot"), oCShotTestGame::c_uClassId, oCShotTestRootGs::c_uClassId);
		harness.m_uCaptureFrame = c_uShotCaptureFrame;
		harness.m_iFrameMicroseconds = c_iShotFrameMicroseconds;
		harness.m_oDraftSize = oCUInt2(160, 90);
		harness.m_uFullSizeFrames = 2;
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oShotSeen.m_bLoaded);
		ASSERT_TRUE(s_oShotSeen.m_bPlaying);
		EXPECT_NEAR(s_oShotSeen.m_fTime, 1.f, 1e-3f) << "mid-shot";
		EXPECT_NEAR(s_oShotSeen.m_fRootWeight, 1.f, 1e-4f) << "blended in after 0.5 s";
		// The game camera the frame shows: the shot at 1 s, its ease at 0.5.
		float const w = 0.5f;
		oCVec3 const eye = c_v3StartEye * (1.f - w) + c_v3EndEye * w;
		EXPECT_NEAR((s_oShotSeen.m_v3Eye - eye).GetNorm(), 0.f, 1e-3f);
		EXPECT_NEAR(s_oShotSeen.m_fFov, 55.f * (1.f - w) + 45.f * w, 1e-3f);
		ASSERT_EQ(run.m_uWidth, c_uShotWidth);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/CineCameraMidShot.png", run.m_aRgba, run.m_uWidth, run.m_uHeight, 3, 0.005));
	}
} // namespace

TEST(CineCameraMidShot, TwoShotsOverTheFirstPlayLevel)
{
	oGAME_HARNESS_ISOLATED(ShotRun);
}
