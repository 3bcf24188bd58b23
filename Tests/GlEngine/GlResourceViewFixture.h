#pragma once
// Effects drawn on Mesa from the game's resources: GlResourceViewTest opens
// TarnResources, starts the GLSL module on it and draws its scene graph
// through one view layer (opaque, transparent and additive passes) into a
// 320 x 240 RGBA8 target, with a camera of 60 degrees the test places.
//
//     class MyEffect : public GlResourceViewTest
//     {   void SetUp() override { GlResourceViewTest::SetUp(); m_oCamera.SetPosition(...); }
//         void ReleaseScene() override { m_apEffects.clear(); } };
//     TEST_F(MyEffect, Golden) { ...Step()... ; std::vector<uint8_t> rgba = Render(); ... }
//
// The graph runs in editor mode: its own scheduler takes the effects' steps.
// TearDown lets the test release what it made (ReleaseScene), then empties
// the pipeline, the graph, the particle merger and the libraries before the
// module and the archives go.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Basis/oCamera.h"
#include "GlEngine/oGlslRenderModule.h"
#include "GlTestTarget.h"
#include "GlslModuleFixture.h"
#include "Render/Module/oGfxView.h"
#include "Render/Particles/oParticleTank.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Support/GlTestContext.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestResourceRoot.h"

class GlResourceViewTest : public GlContextTest
{
public:
	static constexpr unsigned c_uFrameWidth = 320, c_uFrameHeight = 240;

protected:
	void SetUp() override
	{
		GlContextTest::SetUp();
		if (HasFatalFailure())
			return;
		ASSERT_TRUE(oOpenResourceRoot(TARN_RESOURCES "/"));
		m_bRoot = true;
		m_pModule = oTestStartGlslModule();
		m_oView.SetSize(oCUInt2(c_uFrameWidth, c_uFrameHeight));
		m_oGraph.SetEditorMode();
		m_oCamera.SetHeightFovInDegree(60.f);
		m_oCamera.SetNear(0.1f);
		m_oCamera.SetFar(50.f);
		m_oCamera.SetClearColor(oCColor(0.02f, 0.03f, 0.08f, 1.f));
		m_pLayer = new oCViewRenderLayer;
		m_pLayer->SetName(oCTStrLiteral<char>("Base Layer"));
		m_pLayer->AddDefaultOpaquePass();
		m_pLayer->AddDefaultTransparentPass();
		m_pLayer->AddDefaultAdditivePass();
		m_pLayer->SetCamera(&m_oCamera);
		m_pLayer->SetSceneGraph(&m_oGraph);
		m_pLayer->SetOutput(true);
		ASSERT_NE(m_pLayer->CreateColorAndDepthRt(m_oView, oSTexturePixelFormat::RGBA8, 1), nullptr);
		m_oPipeline.AddLayer(*m_pLayer);
		m_oPipeline._ComputeLayersOrdering();
	}
	// The test's effects and settings, before anything else goes.
	virtual void ReleaseScene() {}
	void TearDown() override
	{
		if (m_bRoot)
		{
			ReleaseScene();
			m_oPipeline.ClearLayers();
			m_oGraph.GrabRootNode().DestroyAllChildren();
			m_oGraph.GrabParticlesMerger().Terminate();
			g_oParticleTankLibrary.Clear();
			if (m_pModule)
			{
				m_pModule->FreeModuleResources();
				oFlushGraphicLibraries();
				m_pModule->TerminateModule();
				m_pModule.reset();
			}
			g_oLibraryManager.ShutDown();
			g_oArchiveManager.ShutDown();
		}
		GlContextTest::TearDown();
	}

	// One run of the graph's scheduler.
	void Step(float dt = 1.f / 60.f)
	{
		m_oTime.Increment(dt);
		m_oGraph.GrabScheduler()->Run(m_oTime);
	}
	void Draw()
	{
		m_oGraph._UpdateSceneGraph();
		m_oPipeline.Render(m_oView);
	}
	// A frame drawn and read back, bottom row first.
	std::vector<uint8_t> Render()
	{
		Draw();
		std::vector<uint8_t> rgba(size_t(c_uFrameWidth) * c_uFrameHeight * 4);
		oCTexture* colour = m_pLayer->GetRenderTarget()->GetColor(0).Get();
		EXPECT_NE(colour, nullptr);
		if (colour)
		{
			EXPECT_TRUE(m_pModule->GetTextureBufferFromVideoMemory(*colour, rgba.data(), oCUInt2(c_uFrameWidth, c_uFrameHeight)));
		}
		return rgba;
	}

	std::unique_ptr<oCGlslRenderModule> m_pModule;
	oCRenderPipeline m_oPipeline;
	oCGfxView m_oView;
	oCCamera m_oCamera;
	oCSceneGraph m_oGraph;
	oCViewRenderLayer* m_pLayer = nullptr; // owned by the pipeline
	oSTime m_oTime;
	bool m_bRoot = false;
};
