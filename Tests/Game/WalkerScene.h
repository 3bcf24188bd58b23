#pragma once
// The walker's scene on Mesa, for the frame tests that draw the walker:
// Data/Walker.level.ot (a floor and the walker as static meshes) with the
// cooked geometry, materials and animations of TarnResources/, an ambient
// and a directional light, a camera on the walker, drawn through the first
// level's deferred pipeline (no post effect, no fog, a blue-grey sky) at
// 320 x 240 and read back composed.
//
//     class MyFrames : public WalkerSceneTest {};
//     TEST_F(MyFrames, X) { ... m_pRun->Step(dt); oTestMatchGoldenPngWithin(path, Frame(), c_uWalkerWidth, c_uWalkerHeight, 2, 0.005); }
//
// A test that adds levels or objects of its own lets them go in
// ReleaseBeforeRun (the run still holds its levels) or ReleaseAfterRun
// (levels the run took out when it went).

#include <cmath>
#include <memory>
#include <vector>

#include "FirstLevelSetup.h"
#include "Game/Lights/oLightGo.h"
#include "Game/Meshes/oStaticMeshGo.h"
#include "GlEngine/GlSceneFixture.h"
#include "PlacedLights.h"
#include "Support/SceneRunner.h"

class WalkerSceneTest : public GlSceneTest
{
protected:
	static constexpr unsigned c_uWalkerWidth = 320;
	static constexpr unsigned c_uWalkerHeight = 240;
	static constexpr float c_fWalkerNear = 0.3f, c_fWalkerFar = 40.f;

	// The cooked tree beside the shader sources the fixture copies.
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
		ASSERT_TRUE(m_pRun->LoadLevel(m_oLevel, TARN_RESOURCES "/../Tests/Game/Data/Walker.level.ot"));
		m_pLights = std::make_unique<oCGameLevel>();
		oCAmbientLightGo* ambient =
			&oTestPlacedLight<oCAmbientLightGo>(*m_pLights, "Ambient", oCVec3(0.f, 3.f, 0.f), oCColor(0.45f, 0.5f, 0.6f, 1.f), 0.6f);
		oCDirectionnalLightGo* sun =
			&oTestPlacedLight<oCDirectionnalLightGo>(*m_pLights, "Sun", oCVec3(0.f, 6.f, 0.f), oCColor(1.f, 0.95f, 0.85f, 1.f), 1.4f);
		sun->SetInitialRot(oCQuaternion::FromAtAndUp(oCVec3(-0.5f, -1.f, -0.6f) * (1.f / std::sqrt(1.61f)), oCVec3(0.f, 0.f, -1.f)));
		m_pRun->AddLevel(*m_pLights);
		ambient->SetVisible(true);
		sun->SetVisible(true);

		m_oCamera.SetPosition(oCVec3(1.5f, 1.3f, 2.3f));
		m_oCamera.SetLookAt(oCVec3(0.f, 0.9f, 0.f));
		m_oCamera.SetHeightFovInDegree(45.f);
		m_oCamera.SetNear(c_fWalkerNear);
		m_oCamera.SetFar(c_fWalkerFar);
		m_oCamera.SetClearColor(oCColor(0.f, 0.f, 0.f, 0.f));
		oFirstLevelSetLayersScene(m_oView.GrabPipeline(), &m_oCamera, &m_pRun->GrabScene().GrabSceneGraph());
		// No fog; the sky a plain blue-grey.
		if (oCPostFxRenderLayer* compose = Compose())
		{
			compose->m_aPixelParams[0] = oCVec4(c_fWalkerNear, c_fWalkerFar, 0.f, 0.f);
			compose->m_aPixelParams[1] = oCVec4(1.f, 1.f, 1.f, 0.f);
			compose->m_aPixelParams[2] = oCVec4(0.35f, 0.4f, 0.5f, 1.f);
		}
	}
	virtual void ReleaseBeforeRun() {}
	virtual void ReleaseAfterRun() {}
	void TearDown() override
	{
		ReleaseBeforeRun();
		if (m_pRun)
			oFirstLevelSetLayersScene(m_oView.GrabPipeline(), nullptr, nullptr);
		// The level's objects hold the geometries, and through them the materials.
		m_pRun.reset();
		m_pLights.reset();
		ReleaseAfterRun();
		// The first level's layers hold render targets: gone while the module is.
		m_oView.SetPipeline(new oCRenderPipeline);
		g_oLibraryManager.ShutDown();
		GlSceneTest::TearDown();
	}

	oCPostFxRenderLayer* Compose()
	{
		return static_cast<oCPostFxRenderLayer*>(m_oView.GrabPipeline().FindLayerByName(oCTStrLiteral<char>("compose")));
	}
	// The pipeline draws the scene's graph as it stands.
	std::vector<uint8_t> Frame()
	{
		m_oView.GrabPipeline().Render(m_oView);
		oCPostFxRenderLayer* compose = Compose();
		return oFirstLevelToRgba8(ReadFloats(compose && compose->GetRenderTarget() ? compose->GetRenderTarget()->GetColor(0).Get() : nullptr));
	}
	// The level's walker, a static mesh.
	oCStaticMeshGO& LevelWalker()
	{
		oCStaticMeshGO* walker = static_cast<oCStaticMeshGO*>(m_pRun->GrabScene().FindGameObjectByName(oCTStrLiteral<char>("Walker")));
		EXPECT_NE(walker, nullptr);
		return *walker;
	}

	oCGameLevel m_oLevel; // outlives the run, which takes it out
	std::unique_ptr<oCGameLevel> m_pLights;
	std::unique_ptr<oCSceneRunner> m_pRun;
};
