// Three render-settings blocks of a cinematic fading together over the
// first play level, "Levels/Road/Road.level.ot", played as TarnGame plays it
// (the game harness, GameHarness.h): one block fades a brighter gamma out,
// one fades a warm near fog in, one fades a blue sky light in. The frame at
// their crossing (1.5 s: intensities 0.5, 0.5 and 0.25) matches the golden
// Tests/CinematicGame/Data/RenderSettingsBlend.png, every channel within 3
// and at most 0.5 % of the pixels off. Regenerate it with
//     TARN_REGENERATE_GOLDENS=1 SDL_VIDEODRIVER=offscreen ./TestTarn --gtest_filter='CineRenderSettingsBlend.*'

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Cinematic/oCinematic.h"
#include "CinematicGame/Scene/oRenderSettingsCineBloc.h"
#include "CinematicGame/oCinematicGo.h"
#include "Engine/Scene/oGameStreamer.h"
#include "Game/Look/oMainViewPipeline.h"
#include "Game/Look/oRenderSettingsGo.h"
#include "GameHarness.h"
#include "RoadPlayer.h"
#include "Kernel/Platform/oPlatform.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/PostFx/oGammaRenderSettings.h"
#include "Support/TestPng.h"
#include "Tarn/App/oK7Game.h"
#include "Tarn/App/oK7RootGs.h"
#include "Tarn/Render/oK7RenderSettings.h"

namespace
{
	constexpr unsigned c_uBlendWidth = 640;
	constexpr unsigned c_uBlendHeight = 360;
	// Frames of 1/20 s; the cinematic starts in the first, so the frame
	// drawn at 1.5 s of it is the 31st.
	constexpr long long c_iBlendFrameMicroseconds = 50000;
	constexpr unsigned c_uBlendCaptureFrame = 31;
	constexpr unsigned c_uBlendLastFrame = 32;

	struct oSBlendSeen
	{
		bool m_bLoaded = false;
		bool m_bPlaying = false;
		float m_fTime = -1.f;
		std::vector<float> m_afIntensities; // at the captured frame, one a block
		unsigned m_uStackUsers = 0;
	};
	oSBlendSeen s_oBlendSeen;

	template <class T>
	T* AddGo(oCGameLevel& level, char const* name)
	{
		T* go = oNew<T>();
		go->SetGoName(oCTStr<char>(name));
		level.AddGameObject(*go);
		return go;
	}
} // namespace

oROAD_TEST_GAME(oCBlendTestGame, 0x7E5A0C00, c_uBlendWidth, c_uBlendHeight)

// The road level, and beside it a level of the three settings objects and
// the cinematic that blends them.
class oCBlendTestRootGs : public oCK7RootGs
{
	oREFLECTED_VIRTUAL_CLASS(oCBlendTestRootGs, oCK7RootGs, 0x7E5A0C01)
public:
	oCBlendTestRootGs() : oCK7RootGs(false) {}
	void OnEnter(oSTime const& time) override
	{
		oCK7RootGs::OnEnter(time);
		oCK7GameScene& scene = GrabK7Scene();
		s_oBlendSeen.m_bLoaded = scene.GrabStreamer().AddMasterLevel(
			oCResourceRef(oCTStrLiteral<char>("Levels"), oCTStrLiteral<char>("Road/Road.level.ot")), m_pRoad, true);

		oCGammaRenderSettings* gamma = oNew<oCGammaRenderSettings>();
		gamma->m_fGamma = 0.7f;
		AddGo<oCRenderSettingsGo>(m_oLevel, "Bright")->AddSettings(*gamma);
		oCK7FogSettings* fog = oNew<oCK7FogSettings>();
		fog->m_cFogColor = oCColor(0.95f, 0.55f, 0.25f, 1.f);
		fog->m_v2FogRange = oCVec2(1.f, 25.f);
		AddGo<oCRenderSettingsGo>(m_oLevel, "Warm")->AddSettings(*fog);
		oCK7AmbientLightingSettings* sky = oNew<oCK7AmbientLightingSettings>();
		sky->m_cSkyColor = oCColor(0.2f, 0.4f, 1.f, 1.f);
		sky->m_fAmbientRatio = 1.f;
		AddGo<oCRenderSettingsGo>(m_oLevel, "Blue")->AddSettings(*sky);

		m_pCine = AddGo<oCCinematicGo>(m_oLevel, "Cine");
		oCCinematic& cine = m_pCine->GrabCpt().GrabCinematic();
		struct
		{
			char const* m_szSettings;
			float m_fStart, m_fDuration, m_fIn, m_fOut;
		} const blocs[] = {
			{"Bright", 0.f, 2.f, 0.f, 1.f}, // 0.5 at 1.5 s, fading out
			{"Warm", 1.f, 2.f, 1.f, 0.f},   // 0.5, fading in
			{"Blue", 1.f, 3.f, 2.f, 0.f},   // 0.25, fading in
		};
		for (auto const& b : blocs)
		{
			oCCineBlocRenderSettings& bloc = *oNew<oCCineBlocRenderSettings>();
			bloc.SetStartTime(b.m_fStart);
			bloc.SetDuration(b.m_fDuration);
			bloc.m_fFadeIn = b.m_fIn;
			bloc.m_fFadeOut = b.m_fOut;
			bloc.m_oSettings.AddTargetName(oCTStr<char>(b.m_szSettings));
			cine.AddBloc(bloc);
			m_apBlocs.push_back(&bloc);
		}
		scene.AddLevel(m_oLevel, true);
		m_pCine->Sc_PlayCinematic();
		oPlatform::SetHasFocusFunction(nullptr);
	}
	void PreUpdate(oSTime const& time) override
	{
		if (m_uFrame == c_uBlendLastFrame)
		{
			AskPopThisStateRec();
			return;
		}
		++m_uFrame;
		oCK7RootGs::PreUpdate(time);
		if (m_uFrame != c_uBlendCaptureFrame)
			return;
		oCCinematicPlayer const& player = m_pCine->GrabCpt().GrabCinematic().GetPlayer();
		s_oBlendSeen.m_bPlaying = player.IsPlaying();
		s_oBlendSeen.m_fTime = player.GetTime();
		for (oCCineBlocRenderSettings const* bloc : m_apBlocs)
			s_oBlendSeen.m_afIntensities.push_back(bloc->GetUsers().IsEmpty() ? -1.f : bloc->GetUsers()[0].GetIntensity());
		if (oCRenderPipeline* pipeline = oFindMainViewPipeline())
			s_oBlendSeen.m_uStackUsers = pipeline->GrabSettingsStack().GetUsers().GetLength();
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
	std::vector<oCCineBlocRenderSettings*> m_apBlocs;
	unsigned m_uFrame = 0;
};
oREGISTER_CLASS(oCBlendTestRootGs)
void oCBlendTestRootGs::StaticConstructor(oCMetaClass&) {}

namespace
{
	void BlendRun()
	{
		s_oBlendSeen = oSBlendSeen();
		oCGameHarness harness(oCGameHarness::MakeRoot("CineRenderSettingsBlend"), oCBlendTestGame::c_uClassId, oCBlendTestRootGs::c_uClassId);
		harness.m_uCaptureFrame = c_uBlendCaptureFrame;
		harness.m_iFrameMicroseconds = c_iBlendFrameMicroseconds;
		harness.m_oDraftSize = oCUInt2(160, 90);
		harness.m_uFullSizeFrames = 2;
		oSGameHarnessRun const& run = harness.Run();
		EXPECT_EQ(run.m_iResult, 0);
		ASSERT_TRUE(s_oBlendSeen.m_bLoaded);
		ASSERT_TRUE(s_oBlendSeen.m_bPlaying);
		EXPECT_NEAR(s_oBlendSeen.m_fTime, 1.5f, 1e-3f) << "the crossing";
		ASSERT_EQ(s_oBlendSeen.m_afIntensities.size(), 3u);
		EXPECT_NEAR(s_oBlendSeen.m_afIntensities[0], 0.5f, 1e-3f) << "the gamma fading out";
		EXPECT_NEAR(s_oBlendSeen.m_afIntensities[1], 0.5f, 1e-3f) << "the fog fading in";
		EXPECT_NEAR(s_oBlendSeen.m_afIntensities[2], 0.25f, 1e-3f) << "the sky light fading in";
		EXPECT_GE(s_oBlendSeen.m_uStackUsers, 3u) << "all three on the main view's stack";
		ASSERT_EQ(run.m_uWidth, c_uBlendWidth);
		EXPECT_TRUE(oTestMatchGoldenPngWithin(std::string(TARN_TEST_DATA) + "/../../CinematicGame/Data/RenderSettingsBlend.png", run.m_aRgba,
			run.m_uWidth, run.m_uHeight, 3, 0.005));
	}
} // namespace

TEST(CineRenderSettingsBlend, ThreeBlocksCrossingOverTheFirstPlayLevel)
{
	oGAME_HARNESS_ISOLATED(BlendRun);
}
