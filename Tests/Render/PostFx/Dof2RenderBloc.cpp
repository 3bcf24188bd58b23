/*
 * Checks the four-pass depth of field bloc (information, mask, blur, composite) and its settings
 * class. The fixture gives the bloc a colour source and a separate depth texture, then sets a size
 * factor of 0.5 before Init. Settings reach the layers through ApplySettings, camera values
 * through Update, and the tests read the outcome back from layer state and shader parameters. No
 * frame is rendered, so target sizes can lag behind the size factors. The settings tests need no
 * graphics: they cover the warnings of GameCheck and the blending of LerpTo.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Basis/oCamera.h"
#include "Basis/oGameReport.h"
#include "RecordingRenderModule.h"
#include "RenderPipelineTestSupport.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/PostFx/oDof2RenderBloc.h"
#include "Render/Shaders/oShaderParam.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"

namespace
{
	// The static fallback lets the function return a reference even when the parameter is missing.
	// EXPECT_NE does not stop the test, so the failure is recorded with the parameter's name and
	// the caller goes on with a value-initialised T. T must match the parameter's real type, as
	// the cast is unchecked.
	template <class T>
	T const& Dof2Value(oCPostFxRenderLayer const* layer, char const* name)
	{
		static T const s_tMissing{};
		auto* p = static_cast<oCTShaderParam<T> const*>(layer->m_oParams._FindParam(oCGfxId(name)));
		EXPECT_NE(p, nullptr) << name;
		return p ? p->m_tValue : s_tMissing;
	}

	// The bloc behind a 640×480 source layer with a target of its own.
	class Dof2RenderBloc : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			m_oView.SetSize(oCUInt2(640, 480));
			// The source needs its target before CreateLayers, because the composite pass takes
			// that target's colour as map 1.
			m_oSource.CreateColorOnlyRt(m_oView, oSTexturePixelFormat::RGBA8, 1);
			m_pLast = m_oBloc.CreateLayers(m_oView, m_oPipeline, m_oSource, m_pDepth, oSTexturePixelFormat::RGBA12);
			m_oBloc.UpdateAutoRenderTargetSizeFactor(0.5f);
			m_oBloc.Init();
		}
		void TearDown() override
		{
			m_oBloc.Destroy();
			m_oPipeline.ClearLayers();
			// Its target goes before the libraries are flushed.
			m_pSource.reset();
			// The fixture's own reference to the depth texture is dropped before the flush too,
			// for the same reason as the source's target.
			m_pDepth = nullptr;
			oFlushGraphicLibraries();
			oCGraphicResourceTest::TearDown();
		}
		std::string Name(oIRenderLayer const* layer) const { return layer ? oTestStr(layer->GetName()) : "<null>"; }
		oCPostFxRenderLayer const* Info() const { return m_oBloc.GetInfoLayer(); }

		oCRecordingRenderModule m_oModule;
		std::vector<std::string> m_asTrace;
		std::unique_ptr<oCRecordingRenderLayer> m_pSource = std::make_unique<oCRecordingRenderLayer>("Source", m_asTrace);
		oCRecordingRenderLayer& m_oSource = *m_pSource;
		// Depth comes in as a texture of its own, since the source's target holds colour only. It
		// has the size of the view.
		oCTResourcePtr<oCTexture> m_pDepth = oCTexture::RequestEmpty(oCUInt2(640, 480), oCRscRequest(oCRscRequest::Default));
		oCGfxView m_oView;
		oCRenderPipeline m_oPipeline;
		oCDof2RenderBloc m_oBloc;
		oIRenderLayer* m_pLast = nullptr;
	};
}

TEST_F(Dof2RenderBloc, FourPassesReadTheDepthAndTheFrame)
{
	oCDof2RenderBloc const& b = m_oBloc;
	EXPECT_EQ(Name(b.GetInfoLayer()), "Dof-InfoPass");
	EXPECT_EQ(Name(b.GetMaskLayer()), "Dof-MaskPass");
	EXPECT_EQ(Name(b.GetBlurLayer()), "Dof Post Fx");
	EXPECT_EQ(Name(b.GetCompositeLayer()), "DoF composite");
	EXPECT_EQ(m_pLast, b.GetCompositeLayer());
	EXPECT_EQ(b.GetInfoLayer()->GetCustomColorMaps()[1].Get(), m_pDepth.Get());
	EXPECT_TRUE(b.GetInfoLayer()->m_bUseDepthInputs);
	EXPECT_EQ(b.GetBlurLayer()->GetCustomColorMaps()[1].Get(), b.GetInfoLayer()->GetRenderTarget()->GetColor(0).Get());
	EXPECT_EQ(b.GetBlurLayer()->GetCustomColorMaps()[2].Get(), m_pDepth.Get());
	EXPECT_EQ(b.GetCompositeLayer()->GetCustomColorMaps()[1].Get(), m_oSource.GetRenderTarget()->GetColor(0).Get());
	for (oCPostFxRenderLayer const* layer : {b.GetInfoLayer(), b.GetMaskLayer(), b.GetBlurLayer()})
		EXPECT_EQ(layer->GetClearColor(), oCColor(0.5f, 0.5f, 0.5f, 0.f)) << Name(layer);
	// These sizes date from before any frame: the information target is still 320×240 although its
	// factor, checked below, is already 0.25 and would give 160×120. The mask is a sixteenth of
	// the view on each axis: 640/16 = 40 and 480/16 = 30.
	EXPECT_EQ(b.GetInfoLayer()->GetRenderTarget()->GetSize(), oCUInt2(320, 240));
	EXPECT_EQ(b.GetMaskLayer()->GetRenderTarget()->GetSize(), oCUInt2(40, 30));
	EXPECT_EQ(b.GetBlurLayer()->GetRenderTarget()->GetSize(), oCUInt2(320, 240));
	EXPECT_EQ(b.GetCompositeLayer()->GetRenderTarget()->GetSize(), oCUInt2(640, 480));
	// The game's scale of 0.5: the information pass at a quarter, the blur at half.
	EXPECT_EQ(b.GetInfoLayer()->GetAutoRenderTargetSizeFactor(), 0.25f);
	EXPECT_EQ(b.GetBlurLayer()->GetAutoRenderTargetSizeFactor(), 0.5f);
	EXPECT_EQ(b.GetMaskLayer()->GetAutoRenderTargetSizeFactor(), 0.0625f);

	// Inactive: the three working passes clear to mid-grey, alpha 0; the composite runs.
	oCDof2RenderBlocSettings off;
	// Only the flag differs from default settings, so the change in the enabled states comes from
	// it alone. The composite has to stay enabled because it is the last layer of the chain.
	off.m_bActive = false;
	m_oBloc.ApplySettings(off);
	EXPECT_FALSE(b.GetInfoLayer()->IsEnabled());
	EXPECT_FALSE(b.GetMaskLayer()->IsEnabled());
	EXPECT_FALSE(b.GetBlurLayer()->IsEnabled());
	EXPECT_TRUE(b.GetCompositeLayer()->IsEnabled());
}

TEST_F(Dof2RenderBloc, PlanesAndNormalisations)
{
	// The creation value 0.1 matches none of the rows below, so a call to ApplySettings that left
	// the parameter alone would show up.
	EXPECT_EQ(Dof2Value<float>(Info(), "g_fNearNormalize"), 0.1f) << "before the settings";
	// Each normalisation is the reciprocal of a ramp width. With weight 0 the near planes become
	// -10 and 10 whatever is configured, so the near value is 1/20 = 0.05. With weight 1 the
	// planes 2 and 6 give 1/4 = 0.25, and the far planes 100 and 200 give 1/100 = 0.01. Equal
	// planes would divide by zero; the width is held at 0.001, hence 1000.
	struct
	{
		float m_fWeight, m_fBlurry, m_fSharp, m_fFarSharp, m_fFarBlurry;
		float m_fNearBlurryZ, m_fNearSharpZ, m_fNear, m_fFar;
		char const* m_szWhy;
	} const rows[] = {
		{0.f, -10.f, 0.f, 100.f, 200.f, -10.f, 10.f, 0.05f, 0.01f, "the defaults: the neutral near range"},
		{1.f, 2.f, 6.f, 100.f, 200.f, 2.f, 6.f, 0.25f, 0.01f, "near weight 1: the configured planes"},
		{1.f, 5.f, 5.f, 50.f, 50.f, 5.f, 5.f, 1000.f, 1000.f, "equal planes: the narrowest ramp, not an infinity"},
	};
	for (auto const& row : rows)
	{
		oCDof2RenderBlocSettings s;
		s.m_fNearWeight = row.m_fWeight;
		s.m_fNearBlurryPlaneZ = row.m_fBlurry;
		s.m_fNearSharpPlaneZ = row.m_fSharp;
		s.m_fFarSharpPlaneZ = row.m_fFarSharp;
		s.m_fFarBlurryPlaneZ = row.m_fFarBlurry;
		m_oBloc.ApplySettings(s);
		EXPECT_FLOAT_EQ(Dof2Value<float>(Info(), "g_fNearBlurryPlaneZ"), row.m_fNearBlurryZ) << row.m_szWhy;
		EXPECT_FLOAT_EQ(Dof2Value<float>(Info(), "g_fNearSharpPlaneZ"), row.m_fNearSharpZ) << row.m_szWhy;
		EXPECT_FLOAT_EQ(Dof2Value<float>(Info(), "g_fNearNormalize"), row.m_fNear) << row.m_szWhy;
		EXPECT_FLOAT_EQ(Dof2Value<float>(Info(), "g_fFarNormalize"), row.m_fFar) << row.m_szWhy;
	}
}

TEST_F(Dof2RenderBloc, WorkingScaleAndScreenSizes)
{
	oCCamera camera;
	camera.SetNear(0.5f);
	camera.SetFar(300.f);
	m_oBloc.Update(camera);
	EXPECT_EQ(Dof2Value<oCVec2>(Info(), "v2NearFar"), oCVec2(0.5f, 300.f));
	EXPECT_EQ(Dof2Value<oCVec2>(m_oBloc.GetBlurLayer(), "v2ScreenSize"), oCVec2(1.f / 320.f, 1.f / 240.f));
	// The mask's step is 16 times the working scale, in texels of a 320×240 target: 16 here, and 8
	// once the scale is 0.5.
	EXPECT_EQ(Dof2Value<oCVec2>(m_oBloc.GetMaskLayer(), "v2ScreenSize"), oCVec2(16.f / 320.f, 16.f / 240.f)) << "working scale 1 at first";

	// The fixture's factor of 0.5 is multiplied by the working scale over 0.5: 0.5 × (0.25 / 0.5)
	// = 0.25. Default settings have a scale of 0.5 and so give 0.5 back. Applying settings also
	// puts the information pass on the same factor as the blur, whereas it starts at half of it.
	oCDof2RenderBlocSettings quarter;
	quarter.m_fWorkingScale = 0.25f;
	m_oBloc.ApplySettings(quarter);
	EXPECT_EQ(m_oBloc.GetInfoLayer()->GetAutoRenderTargetSizeFactor(), 0.25f) << "0.25 halves both against 0.5";
	EXPECT_EQ(m_oBloc.GetBlurLayer()->GetAutoRenderTargetSizeFactor(), 0.25f);
	oCDof2RenderBlocSettings half;
	m_oBloc.ApplySettings(half);
	EXPECT_EQ(m_oBloc.GetInfoLayer()->GetAutoRenderTargetSizeFactor(), 0.5f);
	EXPECT_EQ(m_oBloc.GetBlurLayer()->GetAutoRenderTargetSizeFactor(), 0.5f);
	// The divisors remain 320 and 240 although the factor went to 0.25 and back, since no frame
	// has resized a target.
	m_oBloc.Update(camera);
	EXPECT_EQ(Dof2Value<oCVec2>(m_oBloc.GetMaskLayer(), "v2ScreenSize"), oCVec2(8.f / 320.f, 8.f / 240.f));
}

TEST(Dof2RenderBlocSettings, ChecksAndBlends)
{
	// Texts are compared as a whole list, so their order and number count as well as their
	// wording. The last row sets the far sharp plane to 200, equal to the default far blurry
	// plane, which makes the ramp 0. The first row must stay silent.
	struct
	{
		float m_fScale, m_fSpeed;
		bool m_bDebug;
		float m_fFarSharp;
		std::vector<std::string> m_asTexts;
	} const rows[] = {
		{0.5f, 3.f, false, 100.f, {}},
		{0.25f, 0.4f, true, 100.f,
			{"DofRenderSettings Cave has invalid working scale of 0.25, it should be 50%",
				"DofRenderSettings Cave has dangerous speed value of 0.4, it should be as high as possible", "DofRenderSettings Cave is in debug mod"}},
		{0.5f, 3.f, false, 200.f, {"DofRenderSettings Cave has a far ramp of 0, narrower than 0.001: it is taken as 0.001"}},
	};
	for (auto const& row : rows)
	{
		oCDof2RenderBlocSettings s;
		s.m_fWorkingScale = row.m_fScale;
		s.m_fSpeed = row.m_fSpeed;
		s.m_bDebug = row.m_bDebug;
		s.m_fFarSharpPlaneZ = row.m_fFarSharp;
		oCGameReport report;
		s.GameCheck(oSGameCheck::PreStart, report, nullptr, 7, oCTString<char>("Cave"));
		std::vector<std::string> texts;
		for (unsigned i = 0; i < report.GetEntries().GetLength(); ++i)
		{
			EXPECT_EQ(report.GetEntries()[i]->GetLevel(), oSGameReportLevel::Warn);
			texts.push_back(oTestStr(report.GetEntries()[i]->GetText()));
		}
		EXPECT_EQ(texts, row.m_asTexts);
	}

	oCDof2RenderBlocSettings from, to;
	to.m_bDebug = true;
	to.m_fSpeed = 5.f;
	// Speed runs from the default 3 to 5: at 0.51 it is 3 + 2 × 0.51 = 4.02. The debug flag cannot
	// be blended, so it switches only above one half: 0.5 still keeps the old value. A NaN leaves
	// the object as it was, and 7 is clamped to 1.
	struct
	{
		float m_fT;
		bool m_bDebug;
		float m_fSpeed;
	} const blends[] = {{0.5f, false, 4.f}, {0.51f, true, 4.02f}, {std::numeric_limits<float>::quiet_NaN(), false, 3.f}, {7.f, true, 5.f}};
	for (auto const& blend : blends)
	{
		oCDof2RenderBlocSettings s = from;
		s.LerpTo(to, blend.m_fT);
		EXPECT_EQ(s.m_bDebug, blend.m_bDebug) << blend.m_fT;
		EXPECT_FLOAT_EQ(s.m_fSpeed, blend.m_fSpeed) << blend.m_fT;
	}
}
