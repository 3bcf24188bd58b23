/*
 * Builds the multi-level blur's layer graph in a pipeline and inspects it without rendering a
 * frame. The source is resized to a fixed first level, halved six times, blurred horizontally and
 * vertically at each level, then summed up by a chain of combine layers whose weights come from
 * the settings. The fixture owns the view, pipeline, source and bloc that most tests share; a bloc
 * builds its graph once, so tests wanting another graph make their own bloc. The settings tests at
 * the end need no graph and cover blending, resetting and the versioned saved form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RecordingRenderModule.h"
#include "RenderPipelineTestSupport.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/PostFx/oInfiniteBlurRenderBloc.h"
#include "Render/Shaders/oShaderParam.h"
#include "Resource/oResourceRef.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestReflection.h"
#include "Support/TestSerialization.h"

namespace
{
	// Members are constructed in the order they are declared and destroyed in reverse, so
	// m_asTrace must stay above m_oSource, whose initialiser takes it.
	class InfiniteBlurRenderBloc : public oCGraphicResourceTest
	{
	protected:
		oIRenderLayer* Build(unsigned w, unsigned h)
		{
			m_oView.SetSize(oCUInt2(w, h));
			return m_oBlur.CreateLayers(m_oPipeline, m_oSource, m_oView, oSTexturePixelFormat::RGBA16F);
		}
		void TearDown() override
		{
			// The layers go first, so that what they hold is released before the graphic libraries
			// are flushed and the base fixture shuts down.
			m_oPipeline.ClearLayers();
			oFlushGraphicLibraries();
			oCGraphicResourceTest::TearDown();
		}
		std::string Name(oIRenderLayer const* layer) const { return layer ? oTestStr(layer->GetName()) : "<null>"; }
		// Lists the input names in dependency order, which the tests compare exactly. A null layer
		// gives an empty list, so a missing layer shows up as a mismatch and not as a crash.
		std::vector<std::string> Inputs(oCPostFxRenderLayer const* layer) const
		{
			std::vector<std::string> names;
			for (unsigned i = 0; layer && i < layer->GetInputDependencyCount(); ++i)
				names.push_back(Name(layer->GetInputDependency(i)));
			return names;
		}
		// Needs a layer that exists, is a post-effect layer and has a material: the cast is
		// unchecked and nothing here tests for null.
		static std::string Shader(oIRenderLayer const* layer)
		{
			return oTestStr(static_cast<oCPostFxRenderLayer const*>(layer)->GetMaterial()->GetShaderRef().GetPath());
		}
		// Looks the weight up in the material's own parameters, so it follows a reloaded material.
		// A missing layer, material or parameter gives -1, which none of the expected weights
		// equals.
		static float PassWeight(oIRenderLayer const* layer)
		{
			oCPostFxRenderLayer const* l = static_cast<oCPostFxRenderLayer const*>(layer);
			auto* weight = l && l->GetMaterial() ? static_cast<oCFloatShaderParam*>(l->GetMaterial()->GetParams()._FindParam(oCGfxId("_passWeight"))) : nullptr;
			return weight ? weight->m_tValue : -1.f;
		}
		// Unlike the pass weight, the threshold is read from the parameters of the level 0 layer
		// itself and not from its material. It needs a built graph; -1 means the parameter is
		// absent.
		float Threshold() const
		{
			auto* p = static_cast<oCFloatShaderParam*>(m_oBlur.GetLevelLayer(0)->m_oParams._FindParam(oCGfxId("_threshold")));
			return p ? p->m_tValue : -1.f;
		}

		oCRecordingRenderModule m_oModule;
		std::vector<std::string> m_asTrace;
		oCRecordingRenderLayer m_oSource{"Source", m_asTrace};
		oCGfxView m_oView;
		oCRenderPipeline m_oPipeline;
		oCInfiniteBlurRenderBloc m_oBlur;
	};
}

TEST_F(InfiniteBlurRenderBloc, SevenLevelsFrom960x540WhateverTheView)
{
	// Each level halves the one before and drops the remainder: 135 / 2 gives 67, then 33, 16 and
	// 8, while the widths halve exactly down to 15.
	oCUInt2 const sizes[7] = {oCUInt2(960, 540), oCUInt2(480, 270), oCUInt2(240, 135), oCUInt2(120, 67), oCUInt2(60, 33), oCUInt2(30, 16),
		oCUInt2(15, 8)};
	for (oCUInt2 const view : {oCUInt2(3840, 2160), oCUInt2(1280, 720), oCUInt2(320, 240)})
	{
		SCOPED_TRACE(std::to_string(view.m_uX) + "x" + std::to_string(view.m_uY));
		m_oPipeline.ClearLayers();
		// A new bloc for each view, because one that has already built its layers returns the
		// existing last layer and adds nothing. The pipeline is cleared as well, so the count of
		// 27 starts from zero. The 320x240 view is smaller than level 0 and still gets 960x540.
		oCInfiniteBlurRenderBloc blur;
		m_oView.SetSize(view);
		oIRenderLayer* last = blur.CreateLayers(m_oPipeline, m_oSource, m_oView, oSTexturePixelFormat::RGBA16F);
		ASSERT_EQ(blur.GetLevelCount(), 7u);
		EXPECT_EQ(m_oPipeline.GetLayers().GetLength(), 27u) << "seven levels, fourteen blurs, six combines";
		EXPECT_EQ(last, blur.GetCombineLayer(6));
		for (unsigned level = 0; level < 7; ++level)
		{
			for (oCPostFxRenderLayer const* layer : {static_cast<oCPostFxRenderLayer const*>(blur.GetLevelLayer(level)), static_cast<oCPostFxRenderLayer const*>(blur.GetHorizontalBlurLayer(level)),
					 static_cast<oCPostFxRenderLayer const*>(blur.GetVerticalBlurLayer(level))})
			{
				ASSERT_NE(layer, nullptr);
				EXPECT_EQ(layer->GetRenderTarget()->GetSize(), sizes[level]) << Name(layer);
				// Only the layer that resizes the source is RGBA8; the two blurs of level 0
				// already use the RGBA16F passed to CreateLayers.
				EXPECT_EQ(layer->GetRenderTarget()->GetColor(0)->GetPixelFormat(),
					level == 0 && layer == blur.GetLevelLayer(0) ? oSTexturePixelFormat::RGBA8 : oSTexturePixelFormat::RGBA16F)
					<< Name(layer) << ": the first layer keeps the default format";
			}
			// Combine k joins the running result with blur k, so the index starts at 1 and level 0
			// has no combine layer.
			if (level)
			{
				EXPECT_EQ(blur.GetCombineLayer(level)->GetRenderTarget()->GetSize(), sizes[0]) << "combines at level 0's size";
			}
		}
	}
}

TEST_F(InfiniteBlurRenderBloc, LayersAreNamedChainedAndClamped)
{
	Build(1280, 720);
	oCInfiniteBlurRenderBloc const& b = m_oBlur;
	EXPECT_EQ(Name(b.GetLevelLayer(0)), "Ib/NormalizeSize_0");
	EXPECT_EQ(Name(b.GetLevelLayer(3)), "Ib/DownSample16_3");
	EXPECT_EQ(Name(b.GetHorizontalBlurLayer(6)), "glowHBlur6");
	EXPECT_EQ(Name(b.GetVerticalBlurLayer(2)), "glowVBlur2");
	EXPECT_EQ(Name(b.GetCombineLayer(2)), "Ib/CombinePass16_2");
	EXPECT_EQ(b.GetCombineLayer(0), nullptr);
	EXPECT_EQ(b.GetFinalCombineLayer(), nullptr) << "off by default";

	EXPECT_EQ(Inputs(b.GetLevelLayer(0)), std::vector<std::string>{"Source"});
	EXPECT_EQ(Inputs(b.GetLevelLayer(3)), std::vector<std::string>{"Ib/DownSample16_2"});
	// The first horizontal blur also depends on the last downsample. As each downsample takes the
	// previous one as input, this ties the blur to the whole chain and not just to its own level.
	EXPECT_EQ(Inputs(b.GetHorizontalBlurLayer(0)), (std::vector<std::string>{"Ib/NormalizeSize_0", "Ib/DownSample16_6"}));
	EXPECT_EQ(Inputs(b.GetHorizontalBlurLayer(6)), std::vector<std::string>{"Ib/DownSample16_6"}) << "the last level alone";
	EXPECT_EQ(Inputs(b.GetVerticalBlurLayer(4)), std::vector<std::string>{"glowHBlur4"});
	// The first combine takes two blurred levels, 0 and 1; later ones take the previous combine
	// and one more level, up to combine 6, which ends the chain.
	EXPECT_EQ(Inputs(b.GetCombineLayer(1)), (std::vector<std::string>{"glowVBlur0", "glowVBlur1"}));
	EXPECT_EQ(Inputs(b.GetCombineLayer(6)), (std::vector<std::string>{"Ib/CombinePass16_5", "glowVBlur6"}));

	EXPECT_EQ(Shader(b.GetLevelLayer(0)), "DirectCopy.px.ot");
	EXPECT_EQ(Shader(b.GetLevelLayer(1)), "IbDownSample16.px.ot");
	EXPECT_EQ(Shader(b.GetHorizontalBlurLayer(1)), "IbHorizontalBlurFx.px.ot");
	EXPECT_EQ(Shader(b.GetVerticalBlurLayer(1)), "IbVerticalBlurFx.px.ot");
	EXPECT_EQ(Shader(b.GetCombineLayer(1)), "IbCombinePass16.px.ot");
	EXPECT_EQ(dynamic_cast<oCHalfSize const*>(b.GetLevelLayer(1))->m_fOffsetScale, 0.25f);
	for (unsigned level = 0; level < 7; ++level)
	{
		SCOPED_TRACE(level);
		// Level 6 keeps a new texture's own mode.
		bool const clamped = level <= 5;
		for (oCPostFxRenderLayer const* blur : {static_cast<oCPostFxRenderLayer const*>(b.GetHorizontalBlurLayer(level)),
				 static_cast<oCPostFxRenderLayer const*>(b.GetVerticalBlurLayer(level))})
			EXPECT_EQ(blur->GetRenderTarget()->GetColor(0)->GetUvClampMode() == oSTextureUvClampMode::ClampToTransparentBorder, clamped)
				<< Name(blur) << ": clamped on levels 0 to 5 only";
		EXPECT_EQ(b.GetHorizontalBlurLayer(level)->m_fStrength, 1.f);
		EXPECT_EQ(b.GetVerticalBlurLayer(level)->m_fRadius, 1.f);
	}

	// A custom source draws level 0.
	oCRenderPipeline other;
	oCInfiniteBlurRenderBloc custom;
	// The switch is set before CreateLayers, which then adds one more layer after the combine
	// chain and returns that one as the last.
	custom.SetFinalCombine(true);
	oIRenderLayer* last = custom.CreateLayers(other, m_oSource, oCResourceRef(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("BrightPassFx.px.ot")),
		m_oView, oSTexturePixelFormat::RGBA16F);
	EXPECT_EQ(Shader(custom.GetLevelLayer(0)), "BrightPassFx.px.ot");
	EXPECT_EQ(last, custom.GetFinalCombineLayer());
	EXPECT_EQ(Shader(last), "IbCombinePass16.px.ot") << "the final combine of a custom source";
	// custom is declared after other and so is destroyed first; clearing here lets the layers go
	// while their bloc still exists.
	other.ClearLayers();
}

TEST_F(InfiniteBlurRenderBloc, PassWeightsAndThresholdFromSettings)
{
	Build(1280, 720);
	// Weights of a bloc that has had no settings applied: for k = 2, 0.2 x 3^3 = 5.4, and for k =
	// 6, 0.2 x 7^3 = 68.6. Entry 0 is a filler, as there is no combine 0.
	float const before[7] = {0.f, 1.6f, 5.4f, 12.8f, 25.f, 43.2f, 68.6f};
	for (unsigned k = 1; k < 7; ++k)
		EXPECT_NEAR(PassWeight(m_oBlur.GetCombineLayer(k)), before[k], 1e-4f) << "0.2 (k + 1)^3 for " << k;
	EXPECT_EQ(Threshold(), 1.f) << "the bloc's own value at creation";

	// ApplySettings takes the base settings type, so it must recognise its own class and leave
	// weights and threshold alone for another.
	oCTestFogSettings fog;
	m_oBlur.ApplySettings(fog);
	EXPECT_NEAR(PassWeight(m_oBlur.GetCombineLayer(6)), 68.6f, 1e-4f) << "another class changes nothing";
	EXPECT_EQ(Threshold(), 1.f);

	oCInfiniteBlurRenderBlocSettings settings;
	m_oBlur.ApplySettings(settings);
	// The weight is (k + offset)^power x scale. With the defaults 3, 1 and 1, combine 6 gets 9
	// where it had 68.6, and the threshold moves from 1 to 10.
	for (unsigned k = 1; k < 7; ++k)
		EXPECT_FLOAT_EQ(PassWeight(m_oBlur.GetCombineLayer(k)), float(k + 3)) << "k + 3 with the defaults";
	EXPECT_EQ(Threshold(), 10.f);

	settings.m_fWeightOffset = 1.f;
	settings.m_fWeightPower = 2.f;
	settings.m_fWeightScale = 0.5f;
	m_oBlur.ApplySettings(settings);
	EXPECT_FLOAT_EQ(PassWeight(m_oBlur.GetCombineLayer(3)), 8.f) << "(3 + 1)^2 x 0.5";
	// (4 + 1)^2 x 0.5 = 12.5, from the same stored settings that set the layers' weights.
	EXPECT_FLOAT_EQ(m_oBlur.ComputeCombineWeight(4), 12.5f);
	// The ratio is level 0's size over the view's: 960 / 1280 and 540 / 720 both give 0.75.
	EXPECT_EQ(m_oBlur.ComputeFirstPassScaleRatio(oCUInt2(1280, 720)), oCVec2(0.75f, 0.75f));
}

TEST_F(InfiniteBlurRenderBloc, KeepAlphaReloadsTheLastLayersShaderOnlyOnAChange)
{
	oIRenderLayer* last = Build(1280, 720);
	// The material's address serves as the sign of a reload: asking for the value already stored
	// must leave the same material in place.
	oCMaterial const* material = static_cast<oCPostFxRenderLayer*>(last)->GetMaterial();
	m_oBlur.SetKeepAlpha(false);
	EXPECT_EQ(static_cast<oCPostFxRenderLayer*>(last)->GetMaterial(), material) << "the stored value reloads nothing";
	m_oBlur.SetKeepAlpha(true);
	EXPECT_EQ(Shader(last), "IbFinalCombine16Alpha.px.ot");
	// A reload brings a new material with its own parameters, so the weight has to be written
	// again, and later settings must reach the new parameter and not the old one: 6 + 3 = 9.
	EXPECT_NEAR(PassWeight(last), 68.6f, 1e-4f) << "its pass weight on the new material";
	oCInfiniteBlurRenderBlocSettings settings;
	m_oBlur.ApplySettings(settings);
	EXPECT_FLOAT_EQ(PassWeight(last), 9.f) << "and still driven by the settings";
	m_oBlur.SetKeepAlpha(false);
	EXPECT_EQ(Shader(last), "IbFinalCombine16.px.ot");

	// With the final combine, the default source picks its shader by the switch.
	oCRenderPipeline other;
	oCInfiniteBlurRenderBloc final;
	// Set before the graph exists, the switch is just stored; CreateLayers reads it when it picks
	// the final combine's shader. The view still has the 1280x720 that Build gave it.
	final.SetKeepAlpha(true);
	final.SetFinalCombine(true);
	oIRenderLayer* combined = final.CreateLayers(other, m_oSource, m_oView, oSTexturePixelFormat::RGBA16F);
	EXPECT_EQ(Name(combined), "Ib/FinalCombine16");
	EXPECT_EQ(Shader(combined), "IbFinalCombine16Alpha.px.ot");
	// The final combine adds the blur to the source at weight 1, outside the formula used for the
	// numbered combines.
	EXPECT_EQ(PassWeight(combined), 1.f);
	EXPECT_EQ(Inputs(final.GetFinalCombineLayer()), (std::vector<std::string>{"Source", "Ib/CombinePass16_6"}));
	other.ClearLayers();
}

TEST_F(InfiniteBlurRenderBloc, ASecondCreationOrAnEmptyViewBuildsNothing)
{
	oIRenderLayer* first = Build(1280, 720);
	unsigned const layers = m_oPipeline.GetLayers().GetLength();
	// The capture covers just the second call, so the message found can come from nowhere else.
	testing::internal::CaptureStderr();
	oIRenderLayer* second = m_oBlur.CreateLayers(m_oPipeline, m_oSource, m_oView, oSTexturePixelFormat::RGBA16F);
	EXPECT_NE(testing::internal::GetCapturedStderr().find("Multi-level blur"), std::string::npos) << "a clear error";
	EXPECT_EQ(second, first) << "the existing last layer";
	EXPECT_EQ(m_oPipeline.GetLayers().GetLength(), layers) << "no second graph";

	// One zero side is enough to make a view empty. The caller gets its own input layer back and
	// can chain the next effect to it.
	for (oCUInt2 const empty : {oCUInt2(0, 720), oCUInt2(1280, 0)})
	{
		oCRenderPipeline other;
		oCInfiniteBlurRenderBloc blur;
		oCGfxView view;
		view.SetSize(empty);
		EXPECT_EQ(blur.CreateLayers(other, m_oSource, view, oSTexturePixelFormat::RGBA16F), &m_oSource) << "the input handed on";
		EXPECT_EQ(blur.GetLevelCount(), 0u);
		EXPECT_EQ(other.GetLayers().GetLength(), 0u);
		// Both setters must cope with a bloc that has no layers, and the last layer must remain
		// the source afterwards.
		blur.SetKeepAlpha(true);
		blur.ApplySettings(oCInfiniteBlurRenderBlocSettings());
		EXPECT_EQ(blur.GrabLastLayer(), &m_oSource);
	}
}

TEST(InfiniteBlurRenderBlocSettings, BlendAndReset)
{
	oCInfiniteBlurRenderBlocSettings a, b;
	b.m_fWeightOffset = 5.f;
	b.m_fWeightPower = 3.f;
	b.m_fWeightScale = 2.f;
	b.m_fFifthValue = 1.f;
	b.m_fThreshold = 20.f;
	// Each field moves a quarter of the way from its default: the offset 3 + 0.25 x (5 - 3) = 3.5,
	// the threshold 10 + 0.25 x (20 - 10) = 12.5.
	a.LerpTo(b, 0.25f);
	EXPECT_FLOAT_EQ(a.m_fWeightOffset, 3.5f);
	EXPECT_FLOAT_EQ(a.m_fWeightPower, 1.5f);
	EXPECT_FLOAT_EQ(a.m_fWeightScale, 1.25f);
	EXPECT_FLOAT_EQ(a.m_fFifthValue, 0.25f);
	EXPECT_FLOAT_EQ(a.m_fThreshold, 12.5f);
	a.ResetToDefault();
	EXPECT_EQ(a.m_fWeightOffset, 3.f);
	EXPECT_EQ(a.m_fFifthValue, 0.f);
	EXPECT_EQ(a.m_fThreshold, 10.f);
}

// Typed from the saved form: the base's two flags, the three weights, the
// fifth value from minor 1, the threshold from minor 2.
TEST(InfiniteBlurRenderBlocSettings, SavedByPositionGatedByMinorVersion)
{
	oExpectClassRegistration({"oCInfiniteBlurRenderBlocSettings", 256748956, "oIRenderPipelineSettings", 1, 2, false});
	EXPECT_EQ(oTestStr(oCTRegisterClass<oCInfiniteBlurRenderBlocSettings>::MetaClass()->GetLabel()), "Infinite Blur Settings");
	// Only the version of the settings class varies. The base stays at 1.2 with its two flags, and
	// the object is left open so that each row can add its own values and the closing brace.
	auto head = [](char const* version) {
		return std::string("//KORVANIS oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n*Class0=oCInfiniteBlurRenderBlocSettings[256748956](") + version +
			   ")<[256747207]\n*Class1=oIRenderPipelineSettings[256747207](1.2)<[1941868]\n*Class2=oISerializable[1941868](1.0)\n"
			   "*Objects=0\nObject=C0\n{\nb|=1\nb|=1\n";
	};
	struct
	{
		char const* m_szVersion;
		char const* m_szValues;
		float m_fFifth, m_fThreshold;
	} const rows[] = {
		{"1.0", "f|=1\nf|=2\nf|=0.5\n", 0.f, 10.f},
		{"1.1", "f|=1\nf|=2\nf|=0.5\nf|=7\n", 7.f, 10.f},
		{"1.2", "f|=1\nf|=2\nf|=0.5\nf|=7\nf|=3\n", 7.f, 3.f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szVersion);
		oCInfiniteBlurRenderBlocSettings loaded;
		ASSERT_TRUE(oTestLoadObject(loaded, head(row.m_szVersion) + row.m_szValues + "}\n", false));
		EXPECT_EQ(loaded.m_fWeightOffset, 1.f);
		EXPECT_EQ(loaded.m_fWeightPower, 2.f);
		EXPECT_EQ(loaded.m_fWeightScale, 0.5f);
		EXPECT_EQ(loaded.m_fFifthValue, row.m_fFifth);
		EXPECT_EQ(loaded.m_fThreshold, row.m_fThreshold);
		// Saving again must bring back what was loaded, including the defaults that stood in for
		// fields an older form lacks.
		for (bool binary : {false, true})
		{
			oCInfiniteBlurRenderBlocSettings again;
			ASSERT_TRUE(oTestLoadObject(again, oTestSaveObject(loaded, binary), binary)) << binary;
			EXPECT_EQ(again.m_fWeightScale, 0.5f);
			EXPECT_EQ(again.m_fFifthValue, row.m_fFifth);
			EXPECT_EQ(again.m_fThreshold, row.m_fThreshold);
		}
	}
	for (bool binary : {false, true})
	{
		SCOPED_TRACE(binary ? "binary" : "text");
		oCInfiniteBlurRenderBlocSettings source;
		// Differs from the default 10, so a value taken from the cut file would show in the object
		// that should have kept its defaults.
		source.m_fThreshold = 4.f;
		std::string cut = oTestSaveObject(source, binary);
		cut.resize(cut.size() / 2);
		oCInfiniteBlurRenderBlocSettings kept;
		EXPECT_FALSE(oTestLoadObject(kept, cut, binary)) << "half a file is refused";
		EXPECT_EQ(kept.m_fThreshold, 10.f);
	}
	oCInfiniteBlurRenderBlocSettings bad;
	bad.m_fWeightPower = INFINITY;
	oCInfiniteBlurRenderBlocSettings refused;
	testing::internal::CaptureStderr();
	// Saved as binary, which can carry an infinity; the settings' own check has to refuse it and
	// name the settings in its message.
	EXPECT_FALSE(oTestLoadObject(refused, oTestSaveObject(bad, true), true));
	EXPECT_NE(testing::internal::GetCapturedStderr().find("Infinite blur settings"), std::string::npos) << "a clear error";
	EXPECT_EQ(refused.m_fWeightPower, 1.f) << "the defaults kept";
}
