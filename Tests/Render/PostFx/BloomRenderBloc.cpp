/*
 * Checks the bloom bloc and its settings. CreateLayers builds the chain: each level after the
 * first halves the one before, every level is blurred horizontally and vertically, and combine
 * layers add the blurred levels up. Init then adds the blur parameters to the layers,
 * ApplySettings fills the kernels and switches the layers, Update writes the texel size, and
 * Destroy removes the parameters while the pipeline still owns the layers. The tests read the
 * result back from the layers, their parameters and materials. The settings tests at the end cover
 * blending, the game check and the saved form without a pipeline.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Basis/oCamera.h"
#include "Basis/oGameAtom.h"
#include "Basis/oGameReport.h"
#include "Kernel/Numbers/oMath.h"
#include "RecordingRenderModule.h"
#include "RenderPipelineTestSupport.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/PostFx/oBloomRenderBloc.h"
#include "Render/Shaders/oShaderParam.h"
#include "Resource/oResourceRef.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// Shader of level 0 when CreateLayers is given one; the overload without it copies there
	// instead.
	oCResourceRef const c_rBrightPass(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_16bBloomBrightPass.px.ot"));

	// An unknown name gives null and the cast keeps it null. The type is not checked, so T must be
	// the class the parameter was added with.
	template <class T>
	T* Param(oCShaderParamSet const& set, char const* name)
	{
		return static_cast<T*>(set._FindParam(oCGfxId(name)));
	}

	class oCBloomTestAtom : public oIGameLeaf
	{
		oREFLECTED_VIRTUAL_CLASS(oCBloomTestAtom, oIGameLeaf, 289125901)
	public:
		oCBloomTestAtom() = default;
	};

	// A pipeline with the bloc built behind a source layer of a view of that
	// size, with the game's reference (W × 1080 / H, 1080).
	class BloomRenderBloc : public oCGraphicResourceTest
	{
	protected:
		void Build(unsigned w, unsigned h)
		{
			m_oView.SetSize(oCUInt2(w, h));
			// The reference must be set before CreateLayers, which sizes the levels from it.
			// Multiplying first keeps the integer division exact for the views used here: 1280 x
			// 1080 / 720 = 1920, and 3840 x 1080 / 2160 = 1920 as well. h must not be 0.
			m_oBloom.SetReferenceSize(oCUInt2(w * 1080 / h, 1080));
			m_pLast = m_oBloom.CreateLayers(m_oPipeline, m_oSource, c_rBrightPass, m_oView, oSTexturePixelFormat::RGBA16F);
		}
		// Each pipeline layer's enabled flag, in order.
		std::vector<bool> LayersEnabled() const
		{
			std::vector<bool> flags;
			for (oIRenderLayer const* layer : m_oPipeline.GetLayers())
				flags.push_back(layer->IsEnabled());
			return flags;
		}
		void TearDown() override
		{
			// The bloc goes first because it takes its parameters out of layers that ClearLayers
			// frees; the other way round it would reach into freed memory. The libraries are
			// flushed once the pipeline's layers are gone.
			m_oBloom.Destroy();
			m_oPipeline.ClearLayers();
			oFlushGraphicLibraries();
			oCGraphicResourceTest::TearDown();
		}
		// Level e's two blur layers, horizontal first.
		std::vector<oCPostFxRenderLayer*> Blurs(unsigned level) const
		{
			return {m_oBloom.GetHorizontalBlurLayer(level), m_oBloom.GetVerticalBlurLayer(level)};
		}
		// A null layer gets a printable name, so a missing input shows up as a failed comparison
		// instead of a crash.
		std::string Name(oIRenderLayer const* layer) const { return layer ? oTestStr(layer->GetName()) : "<null>"; }
		std::vector<std::string> Inputs(oCPostFxRenderLayer const* layer) const
		{
			std::vector<std::string> names;
			for (unsigned i = 0; layer && i < layer->GetInputDependencyCount(); ++i)
				names.push_back(Name(layer->GetInputDependency(i)));
			return names;
		}
		// Entries [0, count) of a float array of a layer's set.
		std::vector<float> Floats(oCPostFxRenderLayer const* layer, char const* name, unsigned count) const
		{
			// A missing layer or array yields no values and a short array fewer; the caller's size
			// check catches both.
			auto* array = layer ? Param<oCFloatArrayShaderParam>(layer->m_oParams, name) : nullptr;
			std::vector<float> values;
			for (unsigned i = 0; array && i < count && i < array->GetCapacity(); ++i)
				values.push_back(array->m_aValues[i]);
			return values;
		}
		int KernelCount(oCPostFxRenderLayer const* layer) const
		{
			auto* count = layer ? Param<oCIntShaderParam>(layer->m_oParams, "uBlurKernelCount") : nullptr;
			return count ? count->m_tValue : -1;
		}
		float PassWeight(unsigned level) const
		{
			// Read from the material's parameters, unlike the blur values, which sit in the
			// layer's own set. Level 0 has no combine layer and gives -1.
			oCPostFxRenderLayer const* combine = m_oBloom.GetCombineLayer(level);
			auto* weight = combine && combine->GetMaterial() ? Param<oCFloatShaderParam>(combine->GetMaterial()->GetParams(), "_passWeight") : nullptr;
			return weight ? weight->m_tValue : -1.f;
		}

		oCRecordingRenderModule m_oModule;
		// Declared before m_oSource, which is built with a reference to it; members are
		// constructed in this order and destroyed in reverse.
		std::vector<std::string> m_asTrace;
		oCRecordingRenderLayer m_oSource{"Source", m_asTrace};
		oCGfxView m_oView;
		oCRenderPipeline m_oPipeline;
		oCBloomRenderBloc m_oBloom;
		oIRenderLayer* m_pLast = nullptr;
	};

	// The Part's steps, computed here: the one-sided kernel of n taps folded
	// into linear pairs.
	void oExpectedGaussian(unsigned n, std::vector<float>& weights, std::vector<float>& offsets)
	{
		// n must be at least 1: with 0 there is no centre tap, and the unsigned n - 1 below would
		// wrap.
		std::vector<float> g(n);
		for (unsigned j = 0; j < n; ++j)
			g[j] = std::exp(-float(j * j) / (2.f * (n / 6.f) * (n / 6.f))) / std::sqrt(2.f * float(M_PI) * (n / 6.f) * (n / 6.f));
		// The centre tap plus one entry for each pair (1, 2), (3, 4) and so on. With 5 taps that
		// is 3 entries; with 16 it is 8, and tap 15, which has no partner, is left out.
		unsigned const count = (n - 1) / 2 + 1;
		weights.assign(1, g[0]);
		offsets.assign(1, 0.f);
		for (unsigned k = 1; k < count; ++k)
		{
			// One linear read between two texels returns both, mixed by its position, so a pair
			// needs the sum of its weights and the weighted mean of its offsets. For n = 3, where
			// sigma is 0.5, the first pair lies at about 1.0025, close to tap 1 because tap 2
			// weighs almost nothing.
			weights.push_back(g[2 * k - 1] + g[2 * k]);
			offsets.push_back((2.f * k * g[2 * k] + (2.f * k - 1.f) * g[2 * k - 1]) / weights.back());
		}
	}
}

void oCBloomTestAtom::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCBloomTestAtom)

TEST_F(BloomRenderBloc, LevelsKeepTheirLinesWhateverTheOutput)
{
	for (oCUInt2 const view : {oCUInt2(3840, 2160), oCUInt2(1280, 720)})
	{
		SCOPED_TRACE(view.m_uX);
		m_oBloom.Destroy();
		m_oPipeline.ClearLayers();
		Build(view.m_uX, view.m_uY);
		ASSERT_EQ(m_oBloom.GetLevelCount(), 3u);
		// Half, a quarter and an eighth of the 1920 x 1080 reference, which both views share.
		oCUInt2 const sizes[3] = {oCUInt2(960, 540), oCUInt2(480, 270), oCUInt2(240, 135)};
		for (unsigned level = 0; level < 3; ++level)
		{
			std::vector<oCPostFxRenderLayer*> layers = Blurs(level);
			layers.push_back(m_oBloom.GetLevelLayer(level));
			for (oCPostFxRenderLayer const* layer : layers)
			{
				ASSERT_NE(layer, nullptr);
				EXPECT_EQ(layer->GetRenderTarget()->GetSize(), sizes[level]) << Name(layer);
				EXPECT_EQ(layer->GetRenderTarget()->GetColor(0)->GetPixelFormat(), oSTexturePixelFormat::RGBA16F);
				EXPECT_EQ(layer->GetAutoRenderTargetSizeFactor(), 0.f) << "fixed sizes";
			}
			if (level)
			{
				EXPECT_EQ(m_oBloom.GetCombineLayer(level)->GetRenderTarget()->GetSize(), sizes[0]) << "combines at level 0's size";
			}
		}
		EXPECT_EQ(m_oPipeline.GetLayers().GetLength(), 11u) << "three levels, six blurs, two combines";
	}
}

TEST_F(BloomRenderBloc, LayersAreNamedAndChained)
{
	Build(1280, 720);
	oCBloomRenderBloc const& b = m_oBloom;
	EXPECT_EQ(Name(b.GetLevelLayer(0)), "Ib/NormalizeSize_0");
	EXPECT_EQ(Name(b.GetLevelLayer(2)), "Ib/DownSample16_2");
	EXPECT_EQ(Name(b.GetHorizontalBlurLayer(1)), "glowHBlur1");
	EXPECT_EQ(Name(b.GetVerticalBlurLayer(1)), "glowVBlur1");
	EXPECT_EQ(Name(b.GetCombineLayer(2)), "Ib/CombinePass16_2");
	EXPECT_EQ(b.GetCombineLayer(0), nullptr) << "level 0's result is its vertical blur";
	EXPECT_EQ(m_pLast, b.GetCombineLayer(2));
	EXPECT_EQ(m_oBloom.GrabLastLayer(), m_pLast);
	EXPECT_EQ(b.GetFinalCombineLayer(), nullptr) << "off";

	// The down-samples form a chain, each reading the level before, and each combine adds one
	// blurred level to the sum so far. The first horizontal blur also depends on the last
	// down-sample, which holds the blurs back until that chain is complete.
	EXPECT_EQ(Inputs(b.GetLevelLayer(0)), std::vector<std::string>{"Source"});
	EXPECT_EQ(Inputs(b.GetLevelLayer(1)), std::vector<std::string>{"Ib/NormalizeSize_0"});
	EXPECT_EQ(Inputs(b.GetLevelLayer(2)), std::vector<std::string>{"Ib/DownSample16_1"});
	EXPECT_EQ(Inputs(b.GetHorizontalBlurLayer(0)), (std::vector<std::string>{"Ib/NormalizeSize_0", "Ib/DownSample16_2"}))
		<< "the last level as well: every down-sample before every blur";
	EXPECT_EQ(Inputs(b.GetHorizontalBlurLayer(2)), std::vector<std::string>{"Ib/DownSample16_2"});
	EXPECT_EQ(Inputs(b.GetVerticalBlurLayer(2)), std::vector<std::string>{"glowHBlur2"});
	EXPECT_EQ(Inputs(b.GetCombineLayer(1)), (std::vector<std::string>{"glowVBlur0", "glowVBlur1"}));
	EXPECT_EQ(Inputs(b.GetCombineLayer(2)), (std::vector<std::string>{"Ib/CombinePass16_1", "glowVBlur2"}));

	oCHalfSize const* down = dynamic_cast<oCHalfSize const*>(b.GetLevelLayer(1));
	ASSERT_NE(down, nullptr) << "the down-samples halve";
	EXPECT_EQ(down->m_fOffsetScale, 0.25f);
	EXPECT_EQ(oTestStr(down->GetMaterial()->GetShaderRef().GetPath()), "K7_16bBloomDownSample.px.ot");
	EXPECT_EQ(oTestStr(b.GetLevelLayer(0)->GetMaterial()->GetShaderRef().GetPath()), "K7_16bBloomBrightPass.px.ot");
	EXPECT_EQ(oTestStr(b.GetHorizontalBlurLayer(0)->GetMaterial()->GetShaderRef().GetPath()), "K7_Directional_Gaussian_Blur.px.ot");
	EXPECT_EQ(oTestStr(b.GetCombineLayer(1)->GetMaterial()->GetShaderRef().GetPath()), "IbCombinePass16.px.ot");
	for (unsigned level = 0; level < 3; ++level)
	{
		EXPECT_EQ(b.GetHorizontalBlurLayer(level)->m_fStrength, 1.f);
		EXPECT_EQ(b.GetVerticalBlurLayer(level)->m_fRadius, 1.f);
		// Taps beyond the edge read a transparent border and not the last texel repeated, so a
		// bright edge is not smeared.
		EXPECT_EQ(b.GetHorizontalBlurLayer(level)->GetRenderTarget()->GetColor(0)->GetUvClampMode(), oSTextureUvClampMode::ClampToTransparentBorder);
		EXPECT_EQ(b.GetVerticalBlurLayer(level)->GetRenderTarget()->GetColor(0)->GetUvClampMode(), oSTextureUvClampMode::ClampToTransparentBorder);
	}
	// Present without Init, which this test does not call: the threshold comes with CreateLayers,
	// unlike the blur parameters.
	auto* threshold = Param<oCFloatShaderParam>(b.GetLevelLayer(0)->m_oParams, "_threshold");
	ASSERT_NE(threshold, nullptr);
	EXPECT_EQ(threshold->m_tValue, 1.f) << "the initial threshold";

	// The plain form copies at level 0.
	oCRenderPipeline other;
	oCBloomRenderBloc plain;
	plain.SetReferenceSize(oCUInt2(1920, 1080));
	plain.CreateLayers(other, m_oSource, m_oView, oSTexturePixelFormat::RGBA8);
	EXPECT_EQ(oTestStr(plain.GetLevelLayer(0)->GetMaterial()->GetShaderRef().GetPath()), "DirectCopy.px.ot");
	other.ClearLayers();
}

TEST_F(BloomRenderBloc, AViewTooSmallMakesNoLevelAndStaysOff)
{
	// The reference's half is below 4 lines: no level at all.
	m_oView.SetSize(oCUInt2(320, 240));
	// Half of 10 x 6 is 5 x 3, and 3 lines are under the minimum of 4.
	m_oBloom.SetReferenceSize(oCUInt2(10, 6));
	m_pLast = m_oBloom.CreateLayers(m_oPipeline, m_oSource, c_rBrightPass, m_oView, oSTexturePixelFormat::RGBA16F);
	EXPECT_EQ(m_pLast, nullptr);
	EXPECT_EQ(m_oBloom.GetLevelCount(), 0u);
	EXPECT_EQ(m_oPipeline.GetLayers().GetLength(), 0u);
	EXPECT_FALSE(m_oBloom.IsActive()) << "nothing to switch on";
	// Init, ApplySettings and Update must each cope with having no layers.
	m_oBloom.Init();
	oCBloomRenderBlocSettings settings;
	m_oBloom.ApplySettings(settings);
	EXPECT_FALSE(m_oBloom.IsActive()) << "settings do not switch it on";
	m_oBloom.Update(oCCamera());

	// An empty view divides nothing.
	oCRenderPipeline other;
	oCBloomRenderBloc empty;
	oCGfxView none;
	none.SetSize(oCUInt2(0, 0));
	EXPECT_EQ(empty.CreateLayers(other, m_oSource, c_rBrightPass, none, oSTexturePixelFormat::RGBA16F), nullptr);

	// Two levels when the third would be under 4 lines.
	oCRenderPipeline two;
	oCBloomRenderBloc small;
	oCGfxView view;
	view.SetSize(oCUInt2(64, 36));
	small.SetReferenceSize(oCUInt2(48, 28));
	small.CreateLayers(two, m_oSource, c_rBrightPass, view, oSTexturePixelFormat::RGBA16F);
	EXPECT_EQ(small.GetLevelCount(), 2u) << "24 x 14, 12 x 7, then 6 x 3.5 stops";
	two.ClearLayers();
}

TEST_F(BloomRenderBloc, CombineWeightsAreOneOnceSettingsApply)
{
	Build(1280, 720);
	// Level 1 has 0.2 x 8 = 1.6 and level 2 has 0.2 x 27 = 5.4. These last until the first
	// ApplySettings, which makes them 1 even with default settings.
	EXPECT_FLOAT_EQ(PassWeight(1), 1.6f) << "0.2 (e + 1)^3";
	EXPECT_FLOAT_EQ(PassWeight(2), 5.4f);
	oCBloomRenderBlocSettings settings;
	m_oBloom.ApplySettings(settings);
	EXPECT_EQ(PassWeight(1), 1.f);
	EXPECT_EQ(PassWeight(2), 1.f);
	EXPECT_EQ(oCBloomRenderBloc::ComputeCombineWeight(3), 3.f);
}

TEST_F(BloomRenderBloc, GaussianArraysFollowTheKernelOfEachLevel)
{
	Build(1280, 720);
	m_oBloom.Init();
	for (oCPostFxRenderLayer const* blur : {Blurs(0)[0], Blurs(2)[1]})
	{
		// 128 entries hold the largest kernel allowed: 255 taps fold into (255 - 1) / 2 + 1 = 128.
		EXPECT_EQ(Param<oCFloatArrayShaderParam>(blur->m_oParams, "avBlurWeights")->GetCapacity(), 128u);
		EXPECT_EQ(Param<oCFloatArrayShaderParam>(blur->m_oParams, "avBlurOffsets")->GetCapacity(), 128u);
	}
	EXPECT_EQ(Param<oCVec2ShaderParam>(m_oBloom.GetHorizontalBlurLayer(1)->m_oParams, "v2Direction")->m_tValue, oCVec2(1.f, 0.f));
	EXPECT_EQ(Param<oCVec2ShaderParam>(m_oBloom.GetVerticalBlurLayer(1)->m_oParams, "v2Direction")->m_tValue, oCVec2(0.f, 1.f));
	EXPECT_EQ(m_oBloom.GetFilledKernelSize(), 2u) << "Init fills kernel 2";
	EXPECT_EQ(KernelCount(m_oBloom.GetHorizontalBlurLayer(0)), 1) << "2 taps: one linear tap";

	struct
	{
		// The size applied is rounded up to odd and capped at 79. Each further level takes
		// trunc(1.8 x the taps before): 79, then 142.2 cut to 142, then 255.6 cut to 255. Starting
		// from 81 would give 145 and 261, and 261 taps need 131 entries, more than the arrays
		// hold.
		uint32_t m_uSetting;
		unsigned m_aTaps[3];
		int m_aCounts[3];
		char const* m_szWhy;
	} const rows[] = {
		{3, {3, 5, 9}, {2, 3, 5}, "kernel 3"},
		{4, {5, 9, 16}, {3, 5, 8}, "4 is applied as 5; trunc(1.8 x 9) = 16"},
		{2, {3, 5, 9}, {2, 3, 5}, "the default 2 is applied as 3"},
		{79, {79, 142, 255}, {40, 71, 128}, "the largest that fits"},
		{80, {79, 142, 255}, {40, 71, 128}, "80 would need 131 entries at level 2: applied as 79"},
		{0xFFFFFFFFu, {79, 142, 255}, {40, 71, 128}, "any larger value too"},
		{0, {1, 1, 1}, {1, 1, 1}, "0 becomes 1"},
	};
	// The rows reuse one bloc, so large kernels are followed by small ones, and entries left over
	// from a larger kernel must not matter.
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCBloomRenderBlocSettings settings;
		settings.m_uKernelSize = row.m_uSetting;
		m_oBloom.ApplySettings(settings);
		EXPECT_EQ(m_oBloom.GetFilledKernelSize(), row.m_aTaps[0]);
		for (unsigned level = 0; level < 3; ++level)
		{
			std::vector<float> weights, offsets;
			oExpectedGaussian(row.m_aTaps[level], weights, offsets);
			// Checks the helper against the typed count, so that a slip in either shows here and
			// not as a wrong weight.
			ASSERT_EQ(weights.size(), size_t(row.m_aCounts[level]));
			for (oCPostFxRenderLayer const* blur : Blurs(level))
			{
				EXPECT_EQ(KernelCount(blur), row.m_aCounts[level]) << Name(blur);
				std::vector<float> const w = Floats(blur, "avBlurWeights", unsigned(weights.size()));
				std::vector<float> const o = Floats(blur, "avBlurOffsets", unsigned(offsets.size()));
				ASSERT_EQ(w.size(), weights.size());
				for (size_t k = 0; k < weights.size(); ++k)
				{
					EXPECT_NEAR(w[k], weights[k], 1e-5f) << Name(blur) << " weight " << k;
					// Offsets grow to about 253 for 255 taps, where neighbouring floats are some
					// 1.5e-5 apart, so they need a wider tolerance than the weights.
					EXPECT_NEAR(o[k], offsets[k], 1e-4f) << Name(blur) << " offset " << k;
				}
				// At least, not exactly: the used count only has to cover the entries of this
				// kernel.
				EXPECT_GE(Param<oCFloatArrayShaderParam>(blur->m_oParams, "avBlurWeights")->GetUsedCount(), unsigned(row.m_aCounts[level]));
			}
		}
	}
}

TEST_F(BloomRenderBloc, UpdateSetsTheFirstLevelTexelOnEveryBlur)
{
	Build(1280, 720);
	m_oBloom.Init();
	m_oBloom.Update(oCCamera());
	// Every level gets level 0's texel, 1/960 x 1/540, though level 2 is 240 x 135: there a step
	// of that size is a quarter of the level's own texel.
	for (unsigned level = 0; level < 3; ++level)
		for (oCPostFxRenderLayer const* blur : Blurs(level))
			EXPECT_EQ(Param<oCVec2ShaderParam>(blur->m_oParams, "v2ScreenSizeInfo")->m_tValue, oCVec2(1.f / 960.f, 1.f / 540.f)) << Name(blur);

	// Inactive: left alone.
	oCBloomRenderBlocSettings off;
	off.m_bActive = false;
	m_oBloom.ApplySettings(off);
	Param<oCVec2ShaderParam>(m_oBloom.GetHorizontalBlurLayer(0)->m_oParams, "v2ScreenSizeInfo")->m_tValue = oCVec2(7.f, 7.f);
	m_oBloom.Update(oCCamera());
	EXPECT_EQ(Param<oCVec2ShaderParam>(m_oBloom.GetHorizontalBlurLayer(0)->m_oParams, "v2ScreenSizeInfo")->m_tValue, oCVec2(7.f, 7.f));

	// Destroy takes back what Init added.
	oCPostFxRenderLayer* blur = m_oBloom.GetHorizontalBlurLayer(0);
	m_oBloom.Destroy();
	for (char const* name : {"v2ScreenSizeInfo", "v2Direction", "uBlurKernelCount", "avBlurWeights", "avBlurOffsets"})
		EXPECT_EQ(blur->m_oParams._FindParam(oCGfxId(name)), nullptr) << name;
	EXPECT_EQ(m_oBloom.GrabLastLayer(), nullptr) << "the layers are forgotten (the pipeline frees them)";
}

TEST_F(BloomRenderBloc, SettingsToggleTheLayersAndOtherKindsAreIgnored)
{
	Build(1280, 720);
	m_oBloom.Init();
	std::vector<bool> const on(11, true), off(11, false);
	oCBloomRenderBlocSettings settings;
	// Reaches the shader parameter although the same call switches the bloc off.
	settings.m_fThreshold = 0.8f;
	settings.m_bActive = false;
	m_oBloom.ApplySettings(settings);
	EXPECT_FALSE(m_oBloom.IsActive());
	EXPECT_EQ(LayersEnabled(), off) << "every level, blur and combine layer";
	EXPECT_EQ(Param<oCFloatShaderParam>(m_oBloom.GetLevelLayer(0)->m_oParams, "_threshold")->m_tValue, 0.8f);
	for (oIRenderLayer const* layer : m_oPipeline.GetLayers())
		EXPECT_EQ(static_cast<oCPostFxRenderLayer const*>(layer)->GetClearColor(), oCColor(0.f, 0.f, 0.f, 0.f))
			<< "an inactive bloom leaves black, which adds nothing";

	// While off, a new kernel waits for the switch back on.
	EXPECT_EQ(m_oBloom.GetFilledKernelSize(), 3u) << "filled while still on, then switched off";
	settings.m_uKernelSize = 7;
	m_oBloom.ApplySettings(settings);
	EXPECT_EQ(m_oBloom.GetFilledKernelSize(), 3u);
	settings.m_bActive = true;
	m_oBloom.ApplySettings(settings);
	EXPECT_TRUE(m_oBloom.IsActive());
	EXPECT_EQ(LayersEnabled(), on);
	EXPECT_EQ(m_oBloom.GetFilledKernelSize(), 7u) << "filled when switched on";

	// Inactive on purpose: if the class were not checked first, its flag would switch the bloom
	// off.
	oCTestFogSettings fog;
	fog.m_bActive = false;
	m_oBloom.ApplySettings(fog);
	EXPECT_TRUE(m_oBloom.IsActive()) << "another class: ignored";

	m_oBloom.ForceDefinitiveDeactivation();
	m_oBloom.ApplySettings(settings);
	EXPECT_FALSE(m_oBloom.IsActive()) << "off for good until reactivated";
	EXPECT_EQ(LayersEnabled(), off);
	// Takes effect at once, with no further ApplySettings.
	m_oBloom.DisableDefinitiveDeactivationAndReactivate();
	EXPECT_EQ(LayersEnabled(), on);
}

TEST_F(BloomRenderBloc, TheRenderSettingsSwitchTurnsTheLayersOffWhileTheBlocStaysActive)
{
	struct oSRestore
	{
		// The switch is shared by the whole process. Restoring it in a destructor also covers an
		// early return, so later tests find bloom on.
		~oSRestore() { oCRenderSettings::Grab().m_bBloom = true; }
	} const restore;
	Build(1280, 720);
	m_oBloom.Init();
	std::vector<bool> const on(11, true), off(11, false);
	m_oBloom.Update(oCCamera());
	EXPECT_EQ(LayersEnabled(), on);

	oCRenderSettings::Grab().m_bBloom = false;
	EXPECT_EQ(LayersEnabled(), on) << "read at the next Update";
	m_oBloom.Update(oCCamera());
	EXPECT_EQ(LayersEnabled(), off) << "every level, blur and combine layer clears only";
	EXPECT_TRUE(m_oBloom.IsActive()) << "the settings' state is kept";
	// Settings switching the bloc off and on again while the switch is off.
	oCBloomRenderBlocSettings settings;
	// A layer is enabled only when both the settings and the switch allow it, so turning the
	// settings back on must not bring the layers back.
	settings.m_bActive = false;
	m_oBloom.ApplySettings(settings);
	settings.m_bActive = true;
	// Changed while the layers are off; the next Update with the switch on must leave kernel 7 in
	// place.
	settings.m_uKernelSize = 7;
	m_oBloom.ApplySettings(settings);
	EXPECT_EQ(LayersEnabled(), off) << "still off";

	oCRenderSettings::Grab().m_bBloom = true;
	m_oBloom.Update(oCCamera());
	EXPECT_EQ(LayersEnabled(), on);
	EXPECT_EQ(m_oBloom.GetFilledKernelSize(), 7u) << "the kernel applied while off";
	EXPECT_EQ(Param<oCVec2ShaderParam>(m_oBloom.GetHorizontalBlurLayer(0)->m_oParams, "v2ScreenSizeInfo")->m_tValue, oCVec2(1.f / 960.f, 1.f / 540.f));

	// An inactive bloc stays off whatever the switch.
	settings.m_bActive = false;
	m_oBloom.ApplySettings(settings);
	m_oBloom.Update(oCCamera());
	EXPECT_EQ(LayersEnabled(), off);
}

TEST_F(BloomRenderBloc, KeepAlphaSwitchesOnlyAFinalCombine)
{
	m_oView.SetSize(oCUInt2(1280, 720));
	// Has to come before CreateLayers, which decides there whether to add the extra layer.
	m_oBloom.SetFinalCombine(true);
	m_pLast = m_oBloom.CreateLayers(m_oPipeline, m_oSource, m_oView, oSTexturePixelFormat::RGBA16F);
	oCPostFxRenderLayer* final = m_oBloom.GetFinalCombineLayer();
	ASSERT_NE(final, nullptr);
	EXPECT_EQ(m_pLast, final);
	EXPECT_EQ(Name(final), "Bloom/FinalCombine16");
	EXPECT_EQ(Inputs(final), (std::vector<std::string>{"Source", "Ib/CombinePass16_2"}));
	EXPECT_EQ(oTestStr(final->GetMaterial()->GetShaderRef().GetPath()), "IbFinalCombine16.px.ot");
	// Swaps the layer's material for the alpha one. A new material has its own parameters, so the
	// pass weight must be set on it again.
	m_oBloom.SetKeepAlpha(true);
	EXPECT_EQ(oTestStr(final->GetMaterial()->GetShaderRef().GetPath()), "IbFinalCombine16Alpha.px.ot");
	EXPECT_EQ(Param<oCFloatShaderParam>(final->GetMaterial()->GetParams(), "_passWeight")->m_tValue, 1.f) << "on the new material too";

	// Without a final combine the last layer is a combine: its shader stays.
	oCRenderPipeline other;
	oCBloomRenderBloc plain;
	oIRenderLayer* last = plain.CreateLayers(other, m_oSource, m_oView, oSTexturePixelFormat::RGBA16F);
	// The flag is stored, but the last layer here is an ordinary combine whose shader must not
	// change.
	plain.SetKeepAlpha(true);
	EXPECT_TRUE(plain.GetKeepAlpha());
	EXPECT_EQ(oTestStr(static_cast<oCPostFxRenderLayer*>(last)->GetMaterial()->GetShaderRef().GetPath()), "IbCombinePass16.px.ot");
	other.ClearLayers();
}

TEST(BloomRenderBlocSettings, BlendResetAndCheck)
{
	oCBloomRenderBlocSettings a, b;
	a.m_uKernelSize = 2;
	b.m_uKernelSize = 7;
	a.m_fThreshold = 1.f;
	b.m_fThreshold = 0.5f;
	a.m_fGlowMix = 0.f;
	b.m_fGlowMix = 1.f;
	// The size is blended as a number and cut: 2 + (7 - 2) x 0.5 = 4.5 gives 4. It is made odd
	// only when applied, so 4 turns into 5 there.
	a.LerpTo(b, 0.5f);
	EXPECT_EQ(a.m_uKernelSize, 4u) << "trunc(4.5)";
	EXPECT_EQ(oCBloomRenderBloc::ComputeAppliedKernelSize(a.m_uKernelSize), 5u);
	EXPECT_FLOAT_EQ(a.m_fThreshold, 0.75f);
	EXPECT_FLOAT_EQ(a.m_fGlowMix, 0.5f);
	oCBloomRenderBlocSettings c;
	c.LerpTo(b, std::nanf(""));
	EXPECT_EQ(c.m_uKernelSize, 2u) << "a NaN moves nothing";
	// Unclamped, 2 + (7 - 2) x 3 would be 17.
	c.LerpTo(b, 3.f);
	EXPECT_EQ(c.m_uKernelSize, 7u) << "clamped to 1";
	c.ResetToDefault();
	EXPECT_EQ(c.m_uKernelSize, 2u);
	EXPECT_EQ(c.m_fThreshold, 1.f);
	EXPECT_EQ(c.m_fGlowMix, 0.f);

	oCBloomTestAtom atom;
	struct
	{
		float m_fThreshold;
		bool m_bActive;
		oSGameCheck::EType m_eType;
		unsigned m_uEntries;
		char const* m_szWhy;
	} const rows[] = {
		{1.5f, true, oSGameCheck::PreStart, 1, "above 1 on an active object"},
		{1.5f, false, oSGameCheck::PreStart, 0, "an inactive object"},
		{1.f, true, oSGameCheck::PreStart, 0, "1 is allowed"},
		{1.5f, true, oSGameCheck::PostStart, 0, "another check"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCBloomRenderBlocSettings settings;
		settings.m_fThreshold = row.m_fThreshold;
		settings.m_bActive = row.m_bActive;
		oCGameReport report;
		static_cast<oIRenderPipelineSettings const&>(settings).GameCheck(row.m_eType, report, &atom, 7, oCTString<char>("Cave"));
		ASSERT_EQ(report.GetEntries().GetLength(), row.m_uEntries);
		if (!row.m_uEntries)
			continue;
		EXPECT_EQ(report.GetEntries()[0]->GetLevel(), oSGameReportLevel::Warn);
		EXPECT_EQ(oTestStr(report.GetEntries()[0]->GetText()),
			"BloomRenderBlocSettings Cave have an extract threshold of 1.5, it should not be superior to 1, or it shoud be disabled");
		EXPECT_EQ(report.GetEntries()[0]->GetObject(), &atom);
	}
}

// Typed from the saved form: the base's two flags, then kernel size, glow
// mix, threshold.
TEST(BloomRenderBlocSettings, SavedInTheOrderKernelGlowMixThreshold)
{
	oExpectClassRegistration({"oCBloomRenderBlocSettings", 289125747, "oIRenderPipelineSettings", 1, 0, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCBloomRenderBlocSettings>::MetaClass()->GetLabel()), "Bloom Settings");
	// The table lists the derived class first, and Object=C0 refers to it by index. The base is at
	// minor 2, so both flags are present: override 1, active 0.
	std::string const head = "//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n"
							 "*Class0=oCBloomRenderBlocSettings[289125747](1.0)<[256747207]\n"
							 "*Class1=oIRenderPipelineSettings[256747207](1.2)<[1941868]\n*Class2=oISerializable[1941868](1.0)\n"
							 "*Objects=0\nObject=C0\n{\nb|=1\nb|=0\n";
	oCBloomRenderBlocSettings loaded;
	// Glow mix and threshold get different values, so reading them in the wrong order would show.
	ASSERT_TRUE(oTestLoadObject(loaded, head + "u|=9\nf|=0.25\nf|=0.75\n}\n", false));
	EXPECT_EQ(loaded.m_uKernelSize, 9u);
	EXPECT_EQ(loaded.m_fGlowMix, 0.25f);
	EXPECT_EQ(loaded.m_fThreshold, 0.75f);
	EXPECT_FALSE(loaded.m_bActive);

	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCBloomRenderBlocSettings again;
		ASSERT_TRUE(oTestLoadObject(again, oTestSaveObject(loaded, binary), binary));
		EXPECT_EQ(again.m_uKernelSize, 9u);
		EXPECT_EQ(again.m_fGlowMix, 0.25f);
		EXPECT_EQ(again.m_fThreshold, 0.75f);
		std::string cut = oTestSaveObject(loaded, binary);
		cut.resize(cut.size() / 2);
		oCBloomRenderBlocSettings kept;
		EXPECT_FALSE(oTestLoadObject(kept, cut, binary)) << "half a file is refused";
		// A refused load leaves the default in place, although the full data holds 9.
		EXPECT_EQ(kept.m_uKernelSize, 2u);
	}
	std::string const text = oTestSaveObject(loaded, false);
	// The saver writes (null) where the typed text above has no name; the reader takes both forms.
	EXPECT_NE(text.find("u|(null)=9\nf|(null)=0.25\nf|(null)=0.75\n"), std::string::npos) << text;

	// Values no bloom can use are refused, the defaults kept, in both forms.
	struct
	{
		// A NaN, an infinity and negative values; the other number in each row is valid, so it
		// cannot be the cause of the refusal.
		float m_fGlowMix, m_fThreshold;
	} const bad[] = {{std::nanf(""), 1.f}, {0.5f, -1.f}, {-0.5f, 1.f}, {INFINITY, 1.f}};
	for (auto const& row : bad)
		for (bool binary : {false, true})
		{
			SCOPED_TRACE(std::to_string(row.m_fGlowMix) + " " + std::to_string(row.m_fThreshold) + (binary ? " binary" : " text"));
			oCBloomRenderBlocSettings source;
			// A valid 3, stored ahead of the bad value. It must not survive either: a refused load
			// keeps all defaults, so the kernel size checked below is 2.
			source.m_uKernelSize = 3;
			source.m_fGlowMix = row.m_fGlowMix;
			source.m_fThreshold = row.m_fThreshold;
			std::string const data = oTestSaveObject(source, binary);
			oCBloomRenderBlocSettings refused;
			// gtest allows a single stderr capture at a time, so each one is closed in the same
			// round. The check in between is an EXPECT, because a failed ASSERT would return with
			// the capture still open.
			testing::internal::CaptureStderr();
			EXPECT_FALSE(oTestLoadObject(refused, data, binary));
			std::string const errors = testing::internal::GetCapturedStderr();
			// The text form has no spelling for a NaN or an infinity: its reader refuses those itself.
			if (binary || std::isfinite(row.m_fGlowMix))
			{
				EXPECT_NE(errors.find("Bloom settings"), std::string::npos) << "a clear error: " << errors;
			}
			EXPECT_EQ(refused.m_uKernelSize, 2u);
			EXPECT_EQ(refused.m_fGlowMix, 0.f);
			EXPECT_EQ(refused.m_fThreshold, 1.f);
		}
}
