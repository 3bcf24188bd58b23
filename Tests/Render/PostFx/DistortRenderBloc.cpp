/*
 * Checks how the distortion bloc wires its two layers and feeds their shader parameters, using a
 * recording module and a small source layer. The fixture builds the chain source, distortion pass,
 * post effect: the distortion pass draws with the source's depth, and the post effect reads the
 * source's colour and the distortion's. CreateLayers has to follow the creation of the source's
 * target, because the layers refer to its colour and depth textures. No frame is rendered, so the
 * tests look at layer state and parameters, not at pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Basis/oCamera.h"
#include "RecordingRenderModule.h"
#include "RenderPipelineTestSupport.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/PostFx/oDistortRenderBloc.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Views/oViewRenderLayer.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"

namespace
{
	class DistortRenderBloc : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			m_oView.SetSize(oCUInt2(320, 240));
			oSTexturePixelFormat::Type const format = oSTexturePixelFormat::RGBA8;
			m_oSource.CreateColorsAndDepthRt(m_oView, &format, 1);
			m_pLast = m_oBloc.CreateLayers(m_oView, m_oPipeline, m_oSource, oSTexturePixelFormat::RGBA8);
			m_oBloc.Init();
		}
		// Destroy runs while the pipeline still holds the layers, and the base TearDown comes
		// last. After the reset below, m_oSource refers to a dead object and must not be used.
		void TearDown() override
		{
			m_oBloc.Destroy();
			m_oPipeline.ClearLayers();
			// Its target goes before the libraries are flushed.
			m_pSource.reset();
			oFlushGraphicLibraries();
			oCGraphicResourceTest::TearDown();
		}
		// A missing parameter gives (-1, -1), which no test expects, so a wrong name fails a
		// comparison instead of dereferencing null. The cast is unchecked: the name must belong to
		// an oCVec2 parameter.
		oCVec2 Value(char const* name) const
		{
			auto* p = static_cast<oCVec2ShaderParam const*>(m_oBloc.GetPostFxLayer()->m_oParams._FindParam(oCGfxId(name)));
			return p ? p->m_tValue : oCVec2(-1.f, -1.f);
		}

		oCRecordingRenderModule m_oModule;
		std::vector<std::string> m_asTrace;
		std::unique_ptr<oCRecordingRenderLayer> m_pSource = std::make_unique<oCRecordingRenderLayer>("Source", m_asTrace);
		oCRecordingRenderLayer& m_oSource = *m_pSource;
		oCGfxView m_oView;
		oCRenderPipeline m_oPipeline;
		oCDistortRenderBloc m_oBloc;
		oIRenderLayer* m_pLast = nullptr;
	};
}

TEST_F(DistortRenderBloc, ViewLayerDrawsTheDistortionPassOverTheSceneDepth)
{
	oCViewRenderLayer const* d = m_oBloc.GetDistortionLayer();
	ASSERT_NE(d, nullptr);
	EXPECT_EQ(oTestStr(d->GetName()), "Distortions");
	EXPECT_FALSE(d->m_bHarvestLights);
	// The depth buffer is the scene's own, so clearing it would lose what hides distorting objects
	// behind geometry. The colour target belongs to this layer and is cleared.
	EXPECT_TRUE(d->m_bNoDepthClear);
	EXPECT_FALSE(d->m_bNoColorClear);
	EXPECT_TRUE(d->HasOwnClearColor());
	EXPECT_EQ(d->GetOwnClearColor(), oCColor(0.f, 0.f, 0.f, 1.f)) << "nothing distorting: opaque black";
	EXPECT_TRUE(d->IsPreventingShadows());
	ASSERT_NE(d->GetRenderTarget(), nullptr);
	EXPECT_EQ(d->GetRenderTarget()->GetColor(0)->GetPixelFormat(), oSTexturePixelFormat::RGBA16F);
	EXPECT_EQ(d->GetRenderTarget()->GetDepth().Get(), m_oSource.GetRenderTarget()->GetDepth().Get()) << "the scene's depth";
	EXPECT_EQ(d->GetInputDependency(0), &m_oSource);

	oCPostFxRenderLayer const* fx = m_oBloc.GetPostFxLayer();
	EXPECT_EQ(m_pLast, fx);
	EXPECT_EQ(oTestStr(fx->GetName()), "Distort Post Fx");
	EXPECT_EQ(oTestStr(fx->GetMaterial()->GetShaderRef().GetPath()), "DistortPass.px.ot");
	EXPECT_EQ(fx->GetInputDependency(0), d);
	EXPECT_EQ(fx->GetCustomColorMaps()[0].Get(), m_oSource.GetRenderTarget()->GetColor(0).Get());
	EXPECT_EQ(fx->GetCustomColorMaps()[1].Get(), d->GetRenderTarget()->GetColor(0).Get());
}

TEST_F(DistortRenderBloc, SizeFactorResizesBothAndTheTexelFollows)
{
	// These are the values after Init and before the first Update.
	EXPECT_EQ(Value("v2ScreenSize"), oCVec2(1.f, 1.f));
	EXPECT_EQ(Value("v2NearFar"), oCVec2(1.f, 100.f));
	m_oBloc.UpdateAutoRenderTargetSizeFactor(0.5f);
	EXPECT_EQ(m_oBloc.GetDistortionLayer()->GetAutoRenderTargetSizeFactor(), 0.5f);
	EXPECT_EQ(m_oBloc.GetPostFxLayer()->GetAutoRenderTargetSizeFactor(), 0.5f);
	oCCamera camera;
	camera.SetNear(0.25f);
	camera.SetFar(80.f);
	m_oBloc.Update(camera);
	// The factor is already 0.5, yet the target is still 320×240 here. A resized target would give
	// 1/160 and 1/120.
	EXPECT_EQ(Value("v2ScreenSize"), oCVec2(1.f / 320.f, 1.f / 240.f)) << "the target resizes at its next frame";
	EXPECT_EQ(Value("v2NearFar"), oCVec2(0.25f, 80.f));
	m_oBloc.SetRenderCamera(&camera);
	EXPECT_EQ(m_oBloc.GetDistortionLayer()->GetCamera(), &camera);
}
