// The walker on Mesa played by an animatic geometry component: the cooked
// geometry, idle and walk of TarnResources/, a level object (a dummy) with
// the component whose one looping group holds the idle and the walk, the
// draws handed in (idle, then walk). The idle (2 s, blend-in 0.6 s) draws
// the walk at 1.4 s; frame 90 at 60 frames a second (1.5 s) shows the fade
// under way, drawn through the first level's deferred pipeline at 320 x 240
// beside the floor of Tests/Game/Data/Walker.level.ot, and matches
// Data/AnimaticWalker.png within 3 per channel on all but 0.5 % of the
// pixels. Regenerate with
//     TARN_REGENERATE_GOLDENS=1 ./TestAnimaticGame --gtest_filter='AnimaticWalkerFrames.*'
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Animatic/AnimaticTestTypes.h"
#include "AnimaticGame/oAnimaticGeometryGoCpt.h"
#include "Engine/Scene/oGameLevel.h"
#include "Engine/Scene/oGameScene.h"
#include "Game/FirstLevelSetup.h"
#include "Game/Lights/oLightGo.h"
#include "Game/Meshes/oStaticMeshGo.h"
#include "Game/Objects/oPosRotGo.h"
#include "Game/PlacedLights.h"
#include "GlEngine/GlSceneFixture.h"
#include "GlEngine/oGlFunctions.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Support/SceneRunner.h"
#include "Support/TestPng.h"

namespace
{
	constexpr unsigned c_uWalkerWidth = 320;
	constexpr unsigned c_uWalkerHeight = 240;
	constexpr float c_fNear = 0.3f, c_fFar = 40.f;

	class AnimaticWalkerFrames : public GlSceneTest
	{
	protected:
		void WriteProbes() override { oFirstLevelCopyCooked(m_sRoot, {"Meshes", "Materials", "Textures", "Animations"}); }
		void SetUp() override
		{
			GlSceneTest::SetUp();
			if (HasFatalFailure())
				return;
			g_oLibraryManager.Init(g_oArchiveManager);
			SetUpScene(oCUInt2(c_uWalkerWidth, c_uWalkerHeight));
			oFirstLevelBuildPipeline(m_oView, oEFirstLevelPost::None);
			m_oView.GrabPipeline()._ComputeLayersOrdering();
			m_pRun = std::make_unique<oCSceneRunner>();
			ASSERT_TRUE(m_pRun->LoadLevel(m_oLevel, TARN_TEST_DATA "/../../Game/Data/Walker.level.ot"));
			m_pLights = std::make_unique<oCGameLevel>();
			oCAmbientLightGo* ambient = &oTestPlacedLight<oCAmbientLightGo>(*m_pLights, "Ambient", oCVec3(0.f, 3.f, 0.f), oCColor(0.45f, 0.5f, 0.6f, 1.f), 0.6f);
			oCDirectionnalLightGo* sun = &oTestPlacedLight<oCDirectionnalLightGo>(*m_pLights, "Sun", oCVec3(0.f, 6.f, 0.f), oCColor(1.f, 0.95f, 0.85f, 1.f), 1.4f);
			sun->SetInitialRot(oCQuaternion::FromAtAndUp(oCVec3(-0.5f, -1.f, -0.6f) * (1.f / std::sqrt(1.61f)), oCVec3(0.f, 0.f, -1.f)));
			m_pRun->AddLevel(*m_pLights);
			ambient->SetVisible(true);
			sun->SetVisible(true);

			m_oCamera.SetPosition(oCVec3(1.5f, 1.3f, 2.3f));
			m_oCamera.SetLookAt(oCVec3(0.f, 0.9f, 0.f));
			m_oCamera.SetHeightFovInDegree(45.f);
			m_oCamera.SetNear(c_fNear);
			m_oCamera.SetFar(c_fFar);
			m_oCamera.SetClearColor(oCColor(0.f, 0.f, 0.f, 0.f));
			oFirstLevelSetLayersScene(m_oView.GrabPipeline(), &m_oCamera, &m_pRun->GrabScene().GrabSceneGraph());
			if (oCPostFxRenderLayer* compose = Compose())
			{
				compose->m_aPixelParams[0] = oCVec4(c_fNear, c_fFar, 0.f, 0.f);
				compose->m_aPixelParams[1] = oCVec4(1.f, 1.f, 1.f, 0.f);
				compose->m_aPixelParams[2] = oCVec4(0.35f, 0.4f, 0.5f, 1.f);
			}
		}
		void TearDown() override
		{
			if (m_pRun)
			{
				m_pRun->Stop();
				if (m_bAnimaticIn)
					m_pRun->RemoveLevel(m_oAnimaticLevel);
				oFirstLevelSetLayersScene(m_oView.GrabPipeline(), nullptr, nullptr);
			}
			m_oAnimaticLevel.RemoveGameObject(m_oGo);
			m_oGo.RemoveComponent(m_oCpt);
			m_pRun.reset();
			m_pLights.reset();
			m_oView.SetPipeline(new oCRenderPipeline);
			g_oLibraryManager.ShutDown();
			GlSceneTest::TearDown();
		}

		oCPostFxRenderLayer* Compose()
		{
			return static_cast<oCPostFxRenderLayer*>(m_oView.GrabPipeline().FindLayerByName(oCTStrLiteral<char>("compose")));
		}
		std::vector<uint8_t> Frame()
		{
			m_oView.GrabPipeline().Render(m_oView);
			oCPostFxRenderLayer* compose = Compose();
			return oFirstLevelToRgba8(ReadFloats(compose && compose->GetRenderTarget() ? compose->GetRenderTarget()->GetColor(0).Get() : nullptr));
		}
		oCStaticMeshGO& LevelWalker()
		{
			oCStaticMeshGO* walker = static_cast<oCStaticMeshGO*>(m_pRun->GrabScene().FindGameObjectByName(oCTStrLiteral<char>("Walker")));
			EXPECT_NE(walker, nullptr);
			return *walker;
		}

		oCGameLevel m_oLevel; // outlives the run, which takes it out
		std::unique_ptr<oCGameLevel> m_pLights;
		std::unique_ptr<oCSceneRunner> m_pRun;
		oCGameLevel m_oAnimaticLevel;
		oCDummyGo m_oGo;
		oCAnimaticGeometryGoCpt m_oCpt;
		bool m_bAnimaticIn = false;
	};
} // namespace

TEST_F(AnimaticWalkerFrames, TheWalkersIdleFadesIntoItsWalk)
{
	oCStaticMeshGO& level = LevelWalker();
	// The animatic walker takes the level walker's geometry and place.
	m_oCpt.SetGeometryRef(level.Ui_GetGeoCpt().GetGeometryRef());
	m_oCpt.GrabPlayer().SetInternalGroupsCount(1);
	oCAnimaticsGroup& group = *m_oCpt.GrabPlayer().GrabSet().GetInternalGroup(0);
	group.m_sName = "Idle and walk";
	group.SetBlendInDuration(0.6f);
	group.GetAlternate(0)->SetAnim(oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("WalkerIdle.animsrc")));
	group.AddAlternate()->SetAnim(oCResourceRef(oCTStrLiteral<char>("Animations"), oCTStrLiteral<char>("WalkerWalk.animsrc")));
	m_oGo.AddExistingComponent(m_oCpt, oCTStrLiteral<char>("Body"));
	m_oGo.SetGoName(oCTStrLiteral<char>("AnimaticWalker"));
	m_oGo.SetInitialPos(level.GetInitialPos());
	m_oGo.SetInitialRot(level.GetInitialRot());
	m_oAnimaticLevel.AddGameObject(m_oGo);
	m_pRun->AddLevel(m_oAnimaticLevel);
	m_bAnimaticIn = true;
	level.Ui_GetGeoCpt().SetVisible(false);
	m_pRun->Start();
	ASSERT_NE(m_oCpt.GetAnim3dObject(), nullptr);
	ASSERT_TRUE(group.GetAlternate(0)->IsAnimLoaded());
	ASSERT_TRUE(group.GetAlternate(1)->IsAnimLoaded());
	EXPECT_FLOAT_EQ(group.GetAlternate(0)->GetAnimDuration(), 2.f);

	oCTestDraws draws({0, 999}); // the idle, then the walk
	ASSERT_EQ(m_oCpt.GrabPlayer().BlendAnimatic(0u, oCAnimaticPlayParam(), c_fAnimaticDefaultBlend), group.GetAlternate(0));
	for (unsigned frame = 0; frame < 90; ++frame)
		m_pRun->Step(1.f / 60.f);
	EXPECT_EQ(oCTestDraws::Count(), 2u);
	EXPECT_EQ(m_oCpt.GetPlayer().GetBlendNode().GetCurrentAnimatic(), group.GetAlternate(1)) << "the walk fades in";
	EXPECT_TRUE(m_oCpt.GetPlayer().GetBlendNode().GetNode().IsFading());
	std::vector<uint8_t> const shown = Frame();
	EXPECT_TRUE(oTestMatchGoldenPngWithin(TARN_TEST_DATA "/AnimaticWalker.png", shown, c_uWalkerWidth, c_uWalkerHeight, 3, 0.005));
	EXPECT_EQ(g_oGl.GetError(), GLenum(GL_NO_ERROR));
}
