/*
 * Builds a six-layer post-effect chain against a recording render module and checks what it set
 * up: the layer order, the targets' format, size and filter, the input maps, and the values
 * written to shader parameters. The fixture creates the bloc's layers behind a source layer and
 * then initialises it. The tests drive it through ApplySettings, Update and
 * UpdateAutoRenderTargetSizeFactor and read the results back from the layers' parameter sets by
 * name. Nothing is rendered, so parameter names, types and values are the contract under test. One
 * test works on the settings object alone, covering interpolation and loading from stored text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Basis/oCamera.h"
#include "Kernel/Numbers/oMath.h"
#include "RecordingRenderModule.h"
#include "RenderPipelineTestSupport.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Support/TestFiles.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/PostFx/oSsgiRenderBloc.h"
#include "Render/Shaders/oShaderParam.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestSerialization.h"

namespace
{
	// The cast is unchecked, so T has to be the parameter's real class; a wrong T still compiles
	// and misreads the object. Floats and the kernel test allow for a null result, the other
	// callers dereference it at once.
	template <class T>
	T* SsgiParam(oCShaderParamSet const& set, char const* name)
	{
		return static_cast<T*>(set._FindParam(oCGfxId(name)));
	}

	// A pipeline with the bloc at scale 0.5 behind a source layer of a
	// 320×240 view, with four maps.
	class SsgiRenderBloc : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			// The view needs its size before the layers are created and initialised, since their
			// targets derive from it: 320×240 times the factor 0.5 gives the 160×120 the tests
			// expect.
			m_oView.SetSize(oCUInt2(320, 240));
			oCSsgiRenderBlocInitParam param(m_apMaps[0]);
			param.m_pInputMap1 = m_apMaps[1];
			param.m_pInputMap2 = m_apMaps[2];
			param.m_pInputMap3 = m_apMaps[3];
			m_pLast = m_oBloc.CreateLayers(m_oView, m_oPipeline, m_oSource, param, 0.5f);
			m_oBloc.Init();
		}
		void TearDown() override
		{
			// The bloc goes first, while the pipeline still holds its layers. Fixture members
			// outlive TearDown, so without the loop below the four maps would still be referenced
			// while the libraries are flushed.
			m_oBloc.Destroy();
			m_oPipeline.ClearLayers();
			for (auto& map : m_apMaps)
				map = nullptr;
			oFlushGraphicLibraries();
			oCGraphicResourceTest::TearDown();
		}
		std::string Name(oIRenderLayer const* layer) const { return layer ? oTestStr(layer->GetName()) : "<null>"; }
		// Null means either an empty slot or an index past the end, so a caller that cares has to
		// compare the array's length as well.
		oCTexture* Map(oCPostFxRenderLayer const* layer, unsigned i) const
		{
			return i < layer->GetCustomColorMaps().GetLength() ? layer->GetCustomColorMaps()[i].Get() : nullptr;
		}
		oCTexture* Colour(oCPostFxRenderLayer const* layer) const { return layer->GetRenderTarget()->GetColor(0).Get(); }
		oCShaderParamSet& Ray() { return m_oBloc.GetRayLayer()->m_oParams; }
		std::vector<float> Floats(oCPostFxRenderLayer const* layer, char const* name)
		{
			// A missing parameter gives an empty vector rather than a crash. Only the used entries
			// are copied, not the whole capacity.
			auto* array = SsgiParam<oCFloatArrayShaderParam>(layer->m_oParams, name);
			std::vector<float> values;
			for (unsigned i = 0; array && i < array->GetUsedCount(); ++i)
				values.push_back(array->m_aValues[i]);
			return values;
		}

		// Declared first so that it is built before the maps below, whose initialisers already
		// request textures, and destroyed after them. m_asTrace likewise has to precede m_oSource,
		// which is handed it.
		oCRecordingRenderModule m_oModule;
		std::vector<std::string> m_asTrace;
		oCRecordingRenderLayer m_oSource{"Source", m_asTrace};
		// Four separate textures of one size, so that comparing pointers tells which input landed
		// in which slot.
		oCTResourcePtr<oCTexture> m_apMaps[4] = {oCTexture::RequestEmpty(oCUInt2(320, 240), oCRscRequest(oCRscRequest::Default)),
			oCTexture::RequestEmpty(oCUInt2(320, 240), oCRscRequest(oCRscRequest::Default)),
			oCTexture::RequestEmpty(oCUInt2(320, 240), oCRscRequest(oCRscRequest::Default)),
			oCTexture::RequestEmpty(oCUInt2(320, 240), oCRscRequest(oCRscRequest::Default))};
		oCGfxView m_oView;
		oCRenderPipeline m_oPipeline;
		oCSsgiRenderBloc m_oBloc;
		oIRenderLayer* m_pLast = nullptr;
	};
}

TEST_F(SsgiRenderBloc, SixLayersInTheFrameOrder)
{
	// Each reads the one before: the frame runs them in this order.
	oCSsgiRenderBloc const& b = m_oBloc;
	std::vector<std::string> order;
	// Walks backwards from the last layer through input 0 and inserts at the front, which yields
	// the running order. It has to stop at the ray layer: that layer's input is m_oSource, which
	// is not an oCPostFxRenderLayer, so the cast would be invalid.
	for (oCPostFxRenderLayer const* layer = b.GetFinalBlurLayer(); layer;
		 layer = layer == b.GetRayLayer() ? nullptr : static_cast<oCPostFxRenderLayer const*>(layer->GetInputDependency(0)))
		order.insert(order.begin(), Name(layer));
	EXPECT_EQ(order, (std::vector<std::string>{"Ssgi PostFx", "Ssgi TF PostFx", "SSGI History", "SSGI Horizontal Blur", "SSGI Vertical Blur",
						 "SSGI final blur"}));
	EXPECT_EQ(b.GetRayLayer()->GetInputDependency(0), &m_oSource);
	EXPECT_EQ(m_pLast, b.GetFinalBlurLayer());
	for (oCPostFxRenderLayer const* layer : {b.GetRayLayer(), b.GetTemporalFilterLayer(), b.GetHistoryLayer(), b.GetHorizontalBlurLayer(),
			 b.GetVerticalBlurLayer(), b.GetFinalBlurLayer()})
	{
		EXPECT_EQ(Colour(layer)->GetPixelFormat(), oSTexturePixelFormat::RGBA16F) << Name(layer);
		EXPECT_EQ(layer->GetRenderTarget()->GetSize(), oCUInt2(160, 120)) << Name(layer);
		EXPECT_EQ(layer->GetClearColor(), oCColor(0.f, 0.f, 0.f, 1.f)) << Name(layer);
	}
	// Expected custom maps by slot; a null entry means the slot exists but holds no map. The
	// temporal filter takes the targets of the vertical blur and the history layer, which both run
	// after it, so it sees what they wrote in the previous frame. The horizontal blur takes the
	// temporal filter's target, although the layer just before it is the history.
	struct
	{
		oCPostFxRenderLayer const* m_pLayer;
		std::vector<oCTexture*> m_apMaps;
		oSTextureFilterMode::Type m_eFilter;
	} const rows[] = {
		{b.GetRayLayer(), {m_apMaps[0].Get(), m_apMaps[1].Get(), m_apMaps[2].Get(), m_apMaps[3].Get()}, oSTextureFilterMode::Linear},
		{b.GetHistoryLayer(), {nullptr, m_apMaps[0].Get()}, oSTextureFilterMode::Linear},
		{b.GetHorizontalBlurLayer(), {Colour(b.GetTemporalFilterLayer()), m_apMaps[0].Get(), m_apMaps[1].Get()}, oSTextureFilterMode::Linear},
		{b.GetVerticalBlurLayer(), {nullptr, m_apMaps[0].Get(), m_apMaps[1].Get()}, oSTextureFilterMode::Nearest},
		{b.GetTemporalFilterLayer(),
			{m_apMaps[0].Get(), m_apMaps[1].Get(), m_apMaps[2].Get(), m_apMaps[3].Get(), Colour(b.GetRayLayer()), Colour(b.GetVerticalBlurLayer()),
				Colour(b.GetHistoryLayer())},
			oSTextureFilterMode::Linear},
		{b.GetFinalBlurLayer(), {nullptr, m_apMaps[0].Get()}, oSTextureFilterMode::Default},
	};
	for (auto const& row : rows)
	{
		// The length is settled first because Map also answers null past the end, so a missing
		// slot could pass for an expected empty one.
		ASSERT_EQ(row.m_pLayer->GetCustomColorMaps().GetLength(), row.m_apMaps.size()) << Name(row.m_pLayer);
		for (unsigned i = 0; i < row.m_apMaps.size(); ++i)
			EXPECT_EQ(Map(row.m_pLayer, i), row.m_apMaps[i]) << Name(row.m_pLayer) << " map " << i;
		EXPECT_EQ(Colour(row.m_pLayer)->GetMinFilter(), row.m_eFilter) << Name(row.m_pLayer);
	}
	EXPECT_EQ(oTestStr(b.GetRayLayer()->GetMaterial()->GetShaderRef().GetPath()), "SsgiFx.px.ot");
	// The scale follows the half-size target, not the view: 160 / 128 = 1.25 and 120 / 128 =
	// 0.9375.
	EXPECT_EQ(SsgiParam<oCVec2ShaderParam>(Ray(), "v2NoiseScale")->m_tValue, oCVec2(160.f / 128.f, 120.f / 128.f));
	EXPECT_EQ(SsgiParam<oCIntShaderParam>(b.GetHorizontalBlurLayer()->m_oParams, "uBlurKernelCount")->m_tValue, 1);
	EXPECT_EQ(SsgiParam<oCVec2ShaderParam>(b.GetVerticalBlurLayer()->m_oParams, "direction")->m_tValue, oCVec2(0.f, 1.f));
	EXPECT_EQ(SsgiParam<oCBoolShaderParam>(b.GetFinalBlurLayer()->m_oParams, "bActive")->m_tValue, true);
}

TEST_F(SsgiRenderBloc, KernelIsAGoldenSpiral)
{
	auto* kernel = SsgiParam<oCVec3ArrayShaderParam>(Ray(), "av3Kernel");
	ASSERT_NE(kernel, nullptr);
	EXPECT_EQ(kernel->GetCapacity(), 8u);
	EXPECT_EQ(SsgiParam<oCIntShaderParam>(Ray(), "iKernelCount")->m_tValue, 0) << "count 0 until the settings";
	EXPECT_EQ(kernel->GetUsedCount(), 0u) << "the kernel untouched";

	oCSsgiRenderBlocSettings settings;
	settings.m_uKernelCount = 4;
	m_oBloc.ApplySettings(settings);
	EXPECT_EQ(SsgiParam<oCIntShaderParam>(Ray(), "iKernelCount")->m_tValue, 4);
	// With n directions the planar length is 1 - (j + 0.5) / n, so n = 4 and j = 0 give 0.875. The
	// height completes a unit vector: sqrt(1 - 0.875²) ≈ 0.484.
	float const planar[4] = {0.875f, 0.625f, 0.375f, 0.125f};
	float const height[4] = {0.484f, 0.781f, 0.927f, 0.992f};
	for (unsigned j = 0; j < 4; ++j)
	{
		// The array is stored in reverse: entry 0 is the steepest direction (planar 0.125) and
		// entry 3 the flattest (0.875).
		oCVec3 const d = kernel->m_aValues[3 - j];
		EXPECT_NEAR(std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY), planar[j], 1e-5f) << j;
		EXPECT_NEAR(d.m_fZ, height[j], 1e-3f) << j;
		EXPECT_NEAR(d.m_fX * d.m_fX + d.m_fY * d.m_fY + d.m_fZ * d.m_fZ, 1.f, 1e-5f) << j;
	}
	settings.m_uKernelCount = 20;
	m_oBloc.ApplySettings(settings);
	EXPECT_EQ(SsgiParam<oCIntShaderParam>(Ray(), "iKernelCount")->m_tValue, 8) << "at most 8";
}

TEST_F(SsgiRenderBloc, BlurTapsAreClampedGaussians)
{
	// The tap count is the size made odd, then limited to 15: 4 becomes 5, and 40 becomes 41 and
	// then 15.
	struct
	{
		uint32_t m_uSize;
		unsigned m_uTaps;
		char const* m_szWhy;
	} const cases[] = {
		{4, 5, "even sizes round up to odd"},
		{7, 7, "odd sizes stay"},
		{15, 15, "the arrays' capacity"},
		{40, 15, "beyond the capacity: 15 taps, never past the arrays"},
	};
	for (auto const& c : cases)
	{
		oCSsgiRenderBlocSettings settings;
		settings.m_uBlurKernelSize = c.m_uSize;
		// Sigma differs in each case (10, 13, 21, 46), so weights left over from the case before
		// would not match.
		settings.m_fBlurSigma = 6.f + float(c.m_uSize);
		m_oBloc.ApplySettings(settings);
		for (oCPostFxRenderLayer const* blur : {m_oBloc.GetHorizontalBlurLayer(), m_oBloc.GetVerticalBlurLayer()})
		{
			EXPECT_EQ(SsgiParam<oCIntShaderParam>(blur->m_oParams, "uBlurKernelCount")->m_tValue, int(c.m_uTaps)) << c.m_szWhy;
			std::vector<float> const weights = Floats(blur, "avBlurWeights"), offsets = Floats(blur, "avBlurOffsets");
			ASSERT_GE(weights.size(), c.m_uTaps) << c.m_szWhy;
			for (unsigned i = 0; i < c.m_uTaps; ++i)
			{
				float const sigma = settings.m_fBlurSigma;
				// Weights are plain Gaussian densities for taps 0, 1, 2 and so on to one side, not
				// rescaled to sum to one. With sigma 10, tap 0 is about 0.0399 and tap 4 about
				// 0.0368.
				EXPECT_NEAR(weights[i], std::exp(-float(i * i) / (2.f * sigma * sigma)) / (sigma * std::sqrt(2.f * float(M_PI))), 1e-6f)
					<< c.m_szWhy << " tap " << i;
				EXPECT_EQ(offsets[i], float(i)) << c.m_szWhy;
			}
		}
	}
}

TEST_F(SsgiRenderBloc, PreviousInverseViewProjectionLagsAFrame)
{
	oCShaderParamSet& tf = m_oBloc.GetTemporalFilterLayer()->m_oParams;
	oCCamera camera;
	camera.SetPosition(oCVec3(0.f, 2.f, 5.f));
	camera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
	m_oBloc.Update(camera);
	// There is no earlier frame to take a matrix from yet, so the identity stands in for it.
	EXPECT_EQ(SsgiParam<oCMatrix4ShaderParam>(tf, "mPreviousInvViewProj")->m_tValue, oCMatrix4::Identity) << "first frame";
	oCMatrix4 const first = SsgiParam<oCMatrix4ShaderParam>(Ray(), "mInvViewProj")->m_tValue;
	EXPECT_NE(first, oCMatrix4::Identity);
	EXPECT_EQ(SsgiParam<oCMatrix4ShaderParam>(tf, "mInvViewProj")->m_tValue, first);
	// The camera has to move between the updates. If it stood still, both frames would share one
	// matrix and a previous value copied from the current frame would pass unnoticed.
	camera.SetPosition(oCVec3(1.f, 2.f, 5.f));
	m_oBloc.Update(camera);
	EXPECT_EQ(SsgiParam<oCMatrix4ShaderParam>(tf, "mPreviousInvViewProj")->m_tValue, first) << "second frame";
	// Width, height and their reciprocals, again of the ray target rather than the 320×240 view.
	EXPECT_EQ(SsgiParam<oCVec4ShaderParam>(Ray(), "v4ScreenSizeInfo")->m_tValue, oCVec4(160.f, 120.f, 1.f / 160.f, 1.f / 120.f));
	EXPECT_EQ(SsgiParam<oCVec2ShaderParam>(m_oBloc.GetHistoryLayer()->m_oParams, "v2NearFar")->m_tValue,
		oCVec2(camera.GetNear(), camera.GetFar()));
}

TEST_F(SsgiRenderBloc, InactiveClearsBlackAndKeepsItsSize)
{
	oCSsgiRenderBlocSettings off;
	off.m_bActive = false;
	m_oBloc.ApplySettings(off);
	for (oCPostFxRenderLayer const* layer : {m_oBloc.GetRayLayer(), m_oBloc.GetFinalBlurLayer()})
		EXPECT_FALSE(layer->IsEnabled()) << Name(layer);
	m_oBloc.UpdateAutoRenderTargetSizeFactor(0.25f);
	EXPECT_EQ(m_oBloc.GetRayLayer()->GetAutoRenderTargetSizeFactor(), 0.5f) << "ignored while inactive";
	// Default settings are active, so the same request that was ignored above now goes through.
	m_oBloc.ApplySettings(oCSsgiRenderBlocSettings());
	m_oBloc.UpdateAutoRenderTargetSizeFactor(0.25f);
	EXPECT_EQ(m_oBloc.GetHistoryLayer()->GetAutoRenderTargetSizeFactor(), 0.25f);
}

TEST(SsgiRenderBlocSettings, LerpAndStoredForms)
{
	oCSsgiRenderBlocSettings from, to;
	to.m_bFinalBlurActive = false;
	// A flag cannot blend, so it switches at the halfway point: 0.49 keeps the start value and 0.5
	// already takes the target's.
	for (auto const& [t, expected] : {std::pair{0.49f, true}, std::pair{0.5f, false}})
	{
		oCSsgiRenderBlocSettings s = from;
		s.LerpTo(to, t);
		EXPECT_EQ(s.m_bFinalBlurActive, expected) << t;
	}

	// Minor 0 under the former class name: read into this class, the
	// override flag cleared, the later fields at their defaults.
	std::string const former = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n"
							   "*Class0=oCSsdoRenderBlocSettings[278887280](1.0)<[256747207]\n"
							   "*Class1=oIRenderPipelineSettings[256747207](1.2)<[1941868]\n*Class2=oISerializable[1941868](1.0)\n"
							   "*Objects=0\nObject=C0\n{\nb|=1\nb|=1\nu|=1\nu|=2\nf|=0.5\nf|=0.1\nf|=2\nu|=4\nu|=3\nf|=0.1\nf|=40\n}\n";
	// The stored values are matched by position, not by name: the fourth (2) becomes the noise
	// seed, the sixth and seventh (0.1, 2) the radius pair, the eighth (4) the kernel count and
	// the eleventh (40) the cull distance. Reordering the fields the class reads would break old
	// data.
	oCSsgiRenderBlocSettings s;
	ASSERT_TRUE(oTestLoadObject(s, former, false));
	EXPECT_EQ(s.m_uNoiseSeed, 2u);
	EXPECT_EQ(s.m_v2RadiusMinMax, oCVec2(0.1f, 2.f));
	EXPECT_EQ(s.m_uKernelCount, 4u);
	EXPECT_EQ(s.m_uTapsPerRay, 3u);
	EXPECT_EQ(s.m_fCullDistance, 40.f);
	EXPECT_FALSE(s.m_bOverrideDefaultValues);
	EXPECT_EQ(s.m_fIntersectionBias, 0.001f);
	EXPECT_EQ(s.m_uBlurKernelSize, 1u);
	EXPECT_TRUE(s.m_bFinalBlurActive);
}

// A resized window resizes the ray target: the blue noise must tile the new
// size, or its tile shows stretched over the lit frame.
TEST_F(SsgiRenderBloc, NoiseFollowsAResizedTarget)
{
	oCCamera camera;
	camera.SetPosition(oCVec3(0.f, 2.f, 5.f));
	camera.SetLookAt(oCVec3(0.f, 0.f, 0.f));
	m_oBloc.Update(camera);
	EXPECT_EQ(SsgiParam<oCVec2ShaderParam>(Ray(), "v2NoiseScale")->m_tValue, oCVec2(160.f / 128.f, 120.f / 128.f));
	m_oView.SetSize(oCUInt2(640, 360));
	// Resizing the view alone does not resize the target here; this call does, from 640×360 to
	// 320×180. It is asserted because the checks below mean nothing on the old size.
	ASSERT_TRUE(m_oBloc.GetRayLayer()->GetRenderTarget()->UpdateSizeIfNeeded(m_oView, 0.5f, false));
	// Update has to follow the resize, as it is what refreshes both size-dependent parameters: 320
	// / 128 = 2.5 and 180 / 128 = 1.40625.
	m_oBloc.Update(camera);
	EXPECT_EQ(SsgiParam<oCVec2ShaderParam>(Ray(), "v2NoiseScale")->m_tValue, oCVec2(320.f / 128.f, 180.f / 128.f)) << "the 320×180 target";
	EXPECT_EQ(SsgiParam<oCVec4ShaderParam>(Ray(), "v4ScreenSizeInfo")->m_tValue, oCVec4(320.f, 180.f, 1.f / 320.f, 1.f / 180.f));
}
