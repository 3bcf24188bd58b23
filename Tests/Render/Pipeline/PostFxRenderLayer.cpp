#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingRenderModule.h"
#include "RenderPipelineTestSupport.h"
#include "Render/Module/oGfxView.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Shaders/oShaderParam.h"
#include "Resource/oResourceRef.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"

namespace
{
	class oCPassTraceModule : public oCRecordingRenderModule
	{
	public:
		void PrepareRender(oIRenderLayer& layer, oCGfxView const&) override { m_asCalls.push_back("Prepare " + oTestStr(layer.GetName())); }
		void EndRender(oIRenderLayer& layer, oCGfxView const&) override { m_asCalls.push_back("End " + oTestStr(layer.GetName())); }
		void Clear(oCColor const&, bool colour, bool depth, bool stencil) override
		{
			m_asCalls.push_back(std::string("Clear ") + (colour ? "c" : "") + (depth ? "d" : "") + (stencil ? "s" : ""));
		}
		void ApplyRenderStates(oCRenderStates const&) override { m_asCalls.push_back("States"); }
	};

	class PostFxRenderLayer : public oCGraphicResourceTest
	{
	protected:
		void TearDown() override
		{
			oFlushGraphicLibraries();
			oCGraphicResourceTest::TearDown();
		}
		oCPassTraceModule m_oModule;
	};

	template <class T>
	T* Param(oCShaderParamSet const& set, char const* name)
	{
		return static_cast<T*>(set._FindParam(oCGfxId(name)));
	}

	oCResourceRef const c_rShader(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DownFilterFx.px.ot"));
}

TEST_F(PostFxRenderLayer, RenderPublishesInputsAndConstants)
{
	oCGfxView view;
	view.SetSize(oCUInt2(1280, 720));
	std::vector<std::string> trace;
	oCRecordingRenderLayer source("Source", trace), empty("Empty", trace);
	source.CreateColorOnlyRt(view, oSTexturePixelFormat::RGBA8, 1);
	oCDownFilterPostFx down;
	down.SetName(oCTStrLiteral<char>("Down"));
	down.Create(view, 0.25f, c_rShader, false);
	down.AddInputDependency(source);
	down.AddInputDependency(empty);
	oCRenderPipeline pipeline;
	m_oModule.m_asCalls.clear();
	down.Render(pipeline, view);

	EXPECT_EQ(m_oModule.m_asCalls, (std::vector<std::string>{"Prepare Down", "States", "End Down"}))
		<< "a material without its program draws nothing";
	auto* input0 = Param<oCTextureShaderParam>(down.m_oParams, "FxTexture0");
	ASSERT_NE(input0, nullptr);
	EXPECT_EQ(input0->m_tValue.Get(), source.GetRenderTarget()->GetColor(0).Get());
	EXPECT_EQ(Param<oCTextureShaderParam>(down.m_oParams, "FxTexture1"), nullptr) << "an input without target is skipped";
	auto* screen = Param<oCVec2ShaderParam>(down.m_oParams, "ScreenSize");
	ASSERT_NE(screen, nullptr);
	EXPECT_EQ(screen->m_tValue, oCVec2(1.0f / 320.0f, 1.0f / 180.0f)) << "the layer's own target size";
	auto* taps = Param<oCVec4ArrayShaderParam>(down.m_oVertexParamSet, "VertexParams");
	ASSERT_NE(taps, nullptr);
	ASSERT_EQ(taps->GetUsedCount(), 16u);
	EXPECT_EQ(taps->m_aValues[0], oCVec4(-2.5f / 1280.0f, -2.5f / 720.0f, 0.0f, 0.0f)) << "taps of a source four times larger";
	EXPECT_EQ(taps->m_aValues[15], oCVec4(0.5f / 1280.0f, 0.5f / 720.0f, 0.0f, 0.0f));
	EXPECT_EQ(Param<oCVec4ArrayShaderParam>(down.m_oParams, "PixelParams"), nullptr) << "an empty vector publishes nothing";
}

TEST_F(PostFxRenderLayer, ADisabledLayerClearsAndTouchesNoParameter)
{
	oCGfxView view;
	view.SetSize(oCUInt2(640, 360));
	oCHorizontalBlurPostFx blur;
	blur.SetName(oCTStrLiteral<char>("Blur"));
	blur.Create(view, 0.5f, c_rShader, false);
	blur.SetEnabled(false);
	oCRenderPipeline pipeline;
	m_oModule.m_asCalls.clear();
	blur.Render(pipeline, view);
	EXPECT_EQ(m_oModule.m_asCalls, (std::vector<std::string>{"Prepare Blur", "Clear cd", "End Blur"}));
	EXPECT_EQ(blur.m_oParams._FindParam(oCGfxId("ScreenSize")), nullptr);
	EXPECT_EQ(blur.m_oParams._FindParam(oCGfxId("PixelParams")), nullptr) << "the filter's constants are written, not published";
}

TEST_F(PostFxRenderLayer, CreationSizes)
{
	struct
	{
		unsigned m_uW, m_uH;
		float m_fScale;
		bool m_bRoundUp;
		unsigned m_uTargetW, m_uTargetH;
		float m_fFactor;
		char const* m_szWhy;
	} const rows[] = {
		{1281, 721, 0.5f, true, 641, 361, 641.0f / 1281.0f, "rounded up: pad 1; the effective ratio is kept"},
		{1281, 721, 0.5f, false, 640, 360, 640.0f / 1281.0f, "truncated"},
		{1280, 720, 0.25f, false, 320, 180, 0.25f, "a quarter"},
		{0, 0, 0.25f, false, 0, 0, 0.25f, "an empty view divides nothing by 0"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCGfxView view;
		view.SetSize(oCUInt2(row.m_uW, row.m_uH));
		oCPostFxRenderLayer layer;
		layer.Create(view, row.m_fScale, c_rShader, row.m_bRoundUp);
		ASSERT_NE(layer.GetRenderTarget(), nullptr);
		EXPECT_EQ(layer.GetRenderTarget()->GetSize(), oCUInt2(row.m_uTargetW, row.m_uTargetH));
		EXPECT_FLOAT_EQ(layer.GetAutoRenderTargetSizeFactor(), row.m_fFactor);
		EXPECT_EQ(layer.GetEnlarge(), row.m_bRoundUp);
		EXPECT_EQ(oTestStr(layer.GetMaterial()->GetShaderRef().GetPath()), "DownFilterFx.px.ot") << "the shader is the file without extensions";
	}
	oCGfxView view;
	view.SetSize(oCUInt2(640, 360));
	oCPostFxRenderLayer mixer;
	mixer.CreateMixer(view, 1.0f, c_rShader);
	EXPECT_EQ(mixer.GetRenderTarget(), nullptr) << "a mixer makes no target";
	EXPECT_EQ(mixer.GetAutoRenderTargetSizeFactor(), 0.0f);
	EXPECT_NE(mixer.GetMaterial(), nullptr);
}

TEST_F(PostFxRenderLayer, CustomMapsReplaceInputsAndDepthsBindOnRequest)
{
	oCGfxView view;
	view.SetSize(oCUInt2(64, 32));
	std::vector<std::string> trace;
	oCRecordingRenderLayer a("A", trace), b("B", trace), c("C", trace), bare("Bare", trace);
	a.CreateColorAndDepthRt(view, oSTexturePixelFormat::RGBA8, 1);
	b.CreateColorAndDepthRt(view, oSTexturePixelFormat::RGBA8, 1);
	c.CreateColorOnlyRt(view, oSTexturePixelFormat::RGBA8, 1);
	oCPostFxRenderLayer layer;
	layer.SetName(oCTStrLiteral<char>("Fx"));
	layer.Create(view, 1.0f, c_rShader, false);
	for (oIRenderLayer* input : {static_cast<oIRenderLayer*>(&a), static_cast<oIRenderLayer*>(&b), static_cast<oIRenderLayer*>(&c),
			 static_cast<oIRenderLayer*>(&bare)})
		layer.AddInputDependency(*input);
	oCTResourcePtr<oCTexture> custom = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	oCTResourcePtr<oCTexture> customDepth = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	oCTResourcePtr<oCTexture> alone = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	EXPECT_TRUE(layer.SetCustomMapColor(1, custom.Get()));
	EXPECT_TRUE(layer.SetCustomMapColor(5, alone.Get()));
	EXPECT_EQ(layer.GetCustomColorMaps().GetLength(), 6u) << "grown to index + 1";
	EXPECT_EQ(layer.GetCustomColorMaps()[3].Get(), nullptr) << "the new entries are null";
	EXPECT_FALSE(layer.SetCustomMapColor(8, custom.Get())) << "past the eight slots: refused, nothing grows";
	EXPECT_FALSE(layer.SetCustomMapDepth(0xFFFFFFFFu, custom.Get()));
	EXPECT_EQ(layer.GetCustomColorMaps().GetLength(), 6u);
	EXPECT_TRUE(layer.SetCustomMapDepth(0, customDepth.Get()));

	oCRenderPipeline pipeline;
	layer.Render(pipeline, view);
	auto bound = [&](char const* name) {
		auto* param = Param<oCTextureShaderParam>(layer.m_oParams, name);
		return param ? param->m_tValue.Get() : nullptr;
	};
	struct
	{
		char const* m_szParam;
		oCTexture* m_pExpected;
		char const* m_szWhy;
	} const colours[] = {
		{"FxTexture0", a.GetRenderTarget()->GetColor(0).Get(), "input 0"},
		{"FxTexture1", custom.Get(), "the custom map over input 1"},
		{"FxTexture2", c.GetRenderTarget()->GetColor(0).Get(), "input 2"},
		{"FxTexture3", nullptr, "an input without a target: nothing bound"},
		{"FxTexture4", nullptr, "neither input nor map"},
		{"FxTexture5", alone.Get(), "a map past the inputs"},
		{"FxTextureDepth0", nullptr, "depths only on request"},
	};
	for (auto const& row : colours)
		EXPECT_EQ(bound(row.m_szParam), row.m_pExpected) << row.m_szWhy;

	layer.m_bUseDepthInputs = true;
	layer.Render(pipeline, view);
	struct
	{
		char const* m_szParam;
		oCTexture* m_pExpected;
		char const* m_szWhy;
	} const depths[] = {
		{"FxTextureDepth0", customDepth.Get(), "the custom depth over input 0's"},
		{"FxTextureDepth1", b.GetRenderTarget()->GetDepth().Get(), "input 1's depth"},
		{"FxTextureDepth2", nullptr, "a colour-only input has no depth"},
		{"FxTextureDepth3", nullptr, "an input without a target"},
		{"FxTextureDepth4", nullptr, "no input 4"},
	};
	for (auto const& row : depths)
		EXPECT_EQ(bound(row.m_szParam), row.m_pExpected) << row.m_szWhy;

	// Giving a slot back keeps what the parameter held until an input fills it.
	EXPECT_TRUE(layer.SetCustomMapColor(1, nullptr));
	layer.Render(pipeline, view);
	EXPECT_EQ(bound("FxTexture1"), b.GetRenderTarget()->GetColor(0).Get()) << "input 1 again";
}
