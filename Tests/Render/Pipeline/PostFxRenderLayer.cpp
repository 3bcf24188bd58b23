/*
 * Renders post effect layers through modules that record calls instead of drawing, then compares
 * those records and the parameters the layers hold afterwards. Most tests follow one path: a view
 * gives the size, a create call makes the target and material, input layers are added, and Render
 * fills and publishes the constants. The module is a fixture member that is never handed to a
 * layer, so it has to exist before anything renders. Materials, textures and shaders live in
 * global libraries, which the fixtures flush after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kernel/Numbers/oMath.h"
#include "RecordingRenderModule.h"
#include "RenderPipelineTestSupport.h"
#include "Render/Module/oGfxView.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/PostFx/oPostFxRenderPass.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Shaders/oShader.h"
#include "Render/Shaders/oShaderParam.h"
#include "Resource/oResourceRef.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"

namespace
{
	// Logs one string per call in call order, so a test can compare the whole sequence of a frame
	// at once. The layer's name is part of the string and tells layers apart.
	class oCPassTraceModule : public oCRecordingRenderModule
	{
	public:
		void PrepareRender(oIRenderLayer& layer, oCGfxView const&) override { m_asCalls.push_back("Prepare " + oTestStr(layer.GetName())); }
		void EndRender(oIRenderLayer& layer, oCGfxView const&) override { m_asCalls.push_back("End " + oTestStr(layer.GetName())); }
		void Clear(oCColor const&, bool colour, bool depth, bool stencil) override
		{
			// One letter per plane that is cleared: "Clear cd" is colour and depth without
			// stencil. The colour value is not logged; a later test overrides this method to get
			// it.
			m_asCalls.push_back(std::string("Clear ") + (colour ? "c" : "") + (depth ? "d" : "") + (stencil ? "s" : ""));
		}
		void ApplyRenderStates(oCRenderStates const&) override { m_asCalls.push_back("States"); }
	};

	class PostFxRenderLayer : public oCGraphicResourceTest
	{
	protected:
		void TearDown() override
		{
			// Googletest destroys a fixture's members only after TearDown, so m_oModule is still
			// alive while the libraries let their resources go.
			oFlushGraphicLibraries();
			oCGraphicResourceTest::TearDown();
		}
		oCPassTraceModule m_oModule;
	};

	// Gives null when the set has no parameter of that name, which is how the tests show that
	// nothing was published. The cast is unchecked, so T has to be the type the layer stored under
	// the name.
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
	// Two inputs, and only the first gets a target. The second takes up index 1 and leaves it
	// unbound.
	oCRecordingRenderLayer source("Source", trace), empty("Empty", trace);
	source.CreateColorOnlyRt(view, oSTexturePixelFormat::RGBA8, 1);
	oCDownFilterPostFx down;
	down.SetName(oCTStrLiteral<char>("Down"));
	down.Create(view, 0.25f, c_rShader, false);
	down.AddInputDependency(source);
	down.AddInputDependency(empty);
	oCRenderPipeline pipeline;
	// Drops what the creation calls may have logged, so the list below holds Render alone.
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
	// The parameter holds the inverse of the size, one texel in texture coordinates. The view's
	// 1280 x 720 at a scale of 0.25 gives the target 320 x 180.
	EXPECT_EQ(screen->m_tValue, oCVec2(1.0f / 320.0f, 1.0f / 180.0f)) << "the layer's own target size";
	// The vertex constants go to a set of their own, apart from m_oParams.
	auto* taps = Param<oCVec4ArrayShaderParam>(down.m_oVertexParamSet, "VertexParams");
	ASSERT_NE(taps, nullptr);
	ASSERT_EQ(taps->GetUsedCount(), 16u);
	// The taps run from -2 to 1 on each axis, moved by -0.5 and divided by four times the target
	// size. The first is (-2 - 0.5) / (4 * 320) = -2.5 / 1280, the last (1 - 0.5) / 1280.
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
	// Disabled after the creation, so there is a target to clear.
	blur.SetEnabled(false);
	oCRenderPipeline pipeline;
	m_oModule.m_asCalls.clear();
	blur.Render(pipeline, view);
	// The clear stands where an enabled layer sets its states and draws, and the Prepare and End
	// pair stays around it. Layers that read this target then find one plain colour.
	EXPECT_EQ(m_oModule.m_asCalls, (std::vector<std::string>{"Prepare Blur", "Clear cd", "End Blur"}));
	EXPECT_EQ(blur.m_oParams._FindParam(oCGfxId("ScreenSize")), nullptr);
	EXPECT_EQ(blur.m_oParams._FindParam(oCGfxId("PixelParams")), nullptr) << "the filter's constants are written, not published";
}

TEST_F(PostFxRenderLayer, CreationSizes)
{
	// Half of 1281 x 721 is 640.5 x 360.5, so rounding up gives 641 x 361 and truncating 640 x
	// 360. The factor is then taken back from the width, 641 / 1281 = 0.5004, and is no longer the
	// 0.5 asked for. With an empty view there is no width to divide by and the scale stays as
	// given.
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
	// A mixer gets a material but no target of its own, hence the factor of 0 where the other
	// layers hold a ratio.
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
	// Each input stands for one case: a has its depth replaced, b its colour, c has colour but no
	// depth, and bare has no target at all.
	oCRecordingRenderLayer a("A", trace), b("B", trace), c("C", trace), bare("Bare", trace);
	a.CreateColorAndDepthRt(view, oSTexturePixelFormat::RGBA8, 1);
	b.CreateColorAndDepthRt(view, oSTexturePixelFormat::RGBA8, 1);
	c.CreateColorOnlyRt(view, oSTexturePixelFormat::RGBA8, 1);
	oCPostFxRenderLayer layer;
	layer.SetName(oCTStrLiteral<char>("Fx"));
	layer.Create(view, 1.0f, c_rShader, false);
	// The order of adding gives the slot: a is 0, b 1, c 2 and bare 3. The casts give the braced
	// list a single element type.
	for (oIRenderLayer* input : {static_cast<oIRenderLayer*>(&a), static_cast<oIRenderLayer*>(&b), static_cast<oIRenderLayer*>(&c),
			 static_cast<oIRenderLayer*>(&bare)})
		layer.AddInputDependency(*input);
	oCTResourcePtr<oCTexture> custom = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	oCTResourcePtr<oCTexture> customDepth = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	oCTResourcePtr<oCTexture> alone = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	EXPECT_TRUE(layer.SetCustomMapColor(1, custom.Get()));
	// Slot 5 lies beyond both the array and the four inputs. The array grows to 6 entries, and a
	// map there is bound without any input behind it.
	EXPECT_TRUE(layer.SetCustomMapColor(5, alone.Get()));
	EXPECT_EQ(layer.GetCustomColorMaps().GetLength(), 6u) << "grown to index + 1";
	EXPECT_EQ(layer.GetCustomColorMaps()[3].Get(), nullptr) << "the new entries are null";
	EXPECT_FALSE(layer.SetCustomMapColor(8, custom.Get())) << "past the eight slots: refused, nothing grows";
	// In 32 bits this index plus 1 wraps to 0, so a limit checked on the new length instead of the
	// index would let it through.
	EXPECT_FALSE(layer.SetCustomMapDepth(0xFFFFFFFFu, custom.Get()));
	EXPECT_EQ(layer.GetCustomColorMaps().GetLength(), 6u);
	EXPECT_TRUE(layer.SetCustomMapDepth(0, customDepth.Get()));

	oCRenderPipeline pipeline;
	layer.Render(pipeline, view);
	// A parameter that is missing and one that holds null both come back as null, so the rows that
	// expect null do not tell the two apart.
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

	// The custom depth was set before the first render and still did not bind; this flag rules
	// over custom depths as well as those of the inputs.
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

TEST_F(PostFxRenderLayer, ADisabledLayerClearsToItsOwnColour)
{
	oCGfxView view;
	view.SetSize(oCUInt2(64, 32));
	// Built while the fixture's own module is alive, yet both clears arrive here, so the module
	// constructed last is the one that gets the calls.
	struct oCColourModule : oCPassTraceModule
	{
		void Clear(oCColor const& colour, bool, bool, bool) override { m_aColours.push_back(colour); }
		std::vector<oCColor> m_aColours;
	};
	oCColourModule module;
	oCPostFxRenderLayer layer;
	layer.Create(view, 1.0f, c_rShader, false);
	layer.SetEnabled(false);
	oCRenderPipeline pipeline;
	// Rendered once before any colour is set, to catch the default. Each render of a disabled
	// layer clears once, so entry 0 is the default and entry 1 the colour set after it.
	layer.Render(pipeline, view);
	layer.SetClearColor(oCColor(0.f, 0.f, 0.f, 0.f));
	layer.Render(pipeline, view);
	ASSERT_EQ(module.m_aColours.size(), 2u);
	EXPECT_EQ(module.m_aColours[0], oCColor(1.f, 1.f, 1.f, 1.f)) << "white by default: an occlusion reads as none";
	EXPECT_EQ(module.m_aColours[1], oCColor(0.f, 0.f, 0.f, 0.f)) << "the owner's colour";
}

TEST_F(PostFxRenderLayer, AtMostEightInputsAreBoundAndTheArraysKeepTheirFirstCapacity)
{
	oCGfxView view;
	view.SetSize(oCUInt2(32, 32));
	std::vector<std::string> trace;
	// The layer refers to its inputs by address. Holding them through unique_ptr keeps those
	// addresses fixed while the vector grows, and declaring the vector before the layer lets the
	// layer go first.
	std::vector<std::unique_ptr<oCRecordingRenderLayer>> inputs;
	oCPostFxRenderLayer layer;
	layer.Create(view, 1.0f, c_rShader, false);
	layer.m_bUseDepthInputs = true;
	// Two inputs more than the eight slots.
	for (unsigned i = 0; i < 10; ++i)
	{
		inputs.push_back(std::make_unique<oCRecordingRenderLayer>(("In" + std::to_string(i)).c_str(), trace));
		inputs.back()->CreateColorAndDepthRt(view, oSTexturePixelFormat::RGBA8, 1);
		layer.AddInputDependency(*inputs.back());
	}
	layer.m_aPixelParams.SetLength(2);
	layer.m_aPixelParams[0] = oCVec4(1.f, 2.f, 3.f, 4.f);
	layer.m_aPixelParams[1] = oCVec4(5.f, 6.f, 7.f, 8.f);
	oCRenderPipeline pipeline;
	layer.Render(pipeline, view);
	unsigned colours = 0, depths = 0;
	for (unsigned i = 0; i < layer.m_oParams.GetParamCount(); ++i)
	{
		std::string const name = oTestStr(layer.m_oParams.GetParam(i)->GetId().GetName());
		// The depth names begin with "FxTexture" too, so they have to be left out of the colour
		// count. Each condition adds 0 or 1.
		colours += name.rfind("FxTexture", 0) == 0 && name.find("Depth") == std::string::npos;
		depths += name.rfind("FxTextureDepth", 0) == 0;
	}
	EXPECT_EQ(colours, 8u) << "inputs 8 and 9 have no slot";
	EXPECT_EQ(depths, 8u) << "nor depth slot";
	EXPECT_EQ(Param<oCTextureShaderParam>(layer.m_oParams, "FxTextureDepth7")->m_tValue.Get(), inputs[7]->GetRenderTarget()->GetDepth().Get());

	// The array was made for two entries: a third is cut, not written past it.
	layer.m_aPixelParams.AddCopy(oCVec4(9.f, 9.f, 9.f, 9.f));
	// Changed together with the added entry, to show that a list that is too long still refreshes
	// the entries that fit.
	layer.m_aPixelParams[0] = oCVec4(0.f, 0.f, 0.f, 1.f);
	layer.Render(pipeline, view);
	auto* pixel = Param<oCVec4ArrayShaderParam>(layer.m_oParams, "PixelParams");
	ASSERT_NE(pixel, nullptr);
	EXPECT_EQ(pixel->GetCapacity(), 2u);
	EXPECT_EQ(pixel->GetUsedCount(), 2u);
	EXPECT_EQ(pixel->m_aValues[0], oCVec4(0.f, 0.f, 0.f, 1.f)) << "later values still reach it";
}

TEST_F(PostFxRenderLayer, FilterConstantsFollowTheirFormulas)
{
	// A 1280 x 720 view; each filter with a target of its own size, input 0
	// a source twice as large.
	oCGfxView view;
	view.SetSize(oCUInt2(1280, 720));
	std::vector<std::string> trace;
	oCRecordingRenderLayer source("Source", trace);
	source.CreateColorOnlyRt(oCUInt2(640, 360), oSTexturePixelFormat::RGBA8, 1);
	oCRenderPipeline pipeline;
	// The size of the target each filter gets from make(), not that of the view. The formulas
	// below divide by it.
	float const W = 320.f, H = 180.f;
	// The constants are worked out during Render, so a test sets a filter's fields before it calls
	// this and reads the arrays after.
	auto make = [&](oCPostFxRenderLayer& layer) {
		layer.Create(oCUInt2(320, 180), c_rShader);
		layer.AddInputDependency(source);
		layer.Render(pipeline, view);
	};
	// x and y are quotients and get a tolerance; z and w are plain values and must match exactly.
	auto near = [](oCVec4 const& a, oCVec4 const& b) {
		return std::fabs(a.m_fX - b.m_fX) < 1e-6f && std::fabs(a.m_fY - b.m_fY) < 1e-6f && a.m_fZ == b.m_fZ && a.m_fW == b.m_fW;
	};

	oCDownFilterPostFx down;
	make(down);
	ASSERT_EQ(down.m_aVertexParams.GetLength(), 16u);
	// a gives the x offset and moves slowest: a = -2, b = -2 is entry 0, a = -2, b = 1 entry 3,
	// and a = 1, b = 1 entry 15. Swapping the loops would swap x and y.
	for (int a = -2; a <= 1; ++a)
		for (int b = -2; b <= 1; ++b)
			EXPECT_TRUE(near(down.m_aVertexParams[unsigned(4 * (a + 2) + (b + 2))], oCVec4((a - 0.5f) / (4 * W), (b - 0.5f) / (4 * H), 0, 0)))
				<< a << "," << b;

	oCHalfSize half;
	half.m_fOffsetScale = 0.25f;
	make(half);
	ASSERT_EQ(half.m_aVertexParams.GetLength(), 9u);
	// Entry 0 is a quarter of a texel of the filter's own target, 1 / 1280 by 1 / 720. Entries 1
	// and 2 are plain sizes, its own and then the input's, and entry 3 carries the offset scale on
	// both axes.
	EXPECT_TRUE(near(half.m_aVertexParams[0], oCVec4(1 / (4 * W), 1 / (4 * H), 0, 0)));
	EXPECT_EQ(half.m_aVertexParams[1], oCVec4(W, H, 0, 0));
	EXPECT_EQ(half.m_aVertexParams[2], oCVec4(640, 360, 0, 0)) << "input 0's target";
	EXPECT_EQ(half.m_aVertexParams[3], oCVec4(0.25f, 0.25f, 0, 0));
	EXPECT_EQ(half.m_aVertexParams[8], oCVec4(0, 0, 0, 0)) << "not written: zero";

	// m_fK is the kernel expected for the pass; passes 2 and 3 share one. The offset is (K + 0.5)
	// texels: pass 4 gives 3.5 / 320 = 0.0109 in x, and pass 9 has the same value because it stops
	// at the last entry.
	struct
	{
		uint32_t m_uPass;
		float m_fK;
		char const* m_szWhy;
	} const passes[] = {{0, 0, "the kernel table {0, 1, 2, 2, 3}"}, {1, 1, ""}, {2, 2, ""}, {3, 2, ""}, {4, 3, ""},
		{9, 3, "a pass past the table reads its last kernel"}};
	for (auto const& row : passes)
	{
		oCKawaseBlurPostFx kawase;
		kawase.m_uPass = row.m_uPass;
		make(kawase);
		ASSERT_EQ(kawase.m_aVertexParams.GetLength(), 9u);
		EXPECT_TRUE(near(kawase.m_aVertexParams[0], oCVec4((row.m_fK + 0.5f) / W, (row.m_fK + 0.5f) / H, 0, 0))) << row.m_uPass << row.m_szWhy;
	}

	// The blurs: x_i = d radius aspect / size, w_i = 0.5 G(0.25 d radius),
	// G the normal density of sigma 0.5, scaled to sum to the strength. The
	// vertical aspect is height / width, the horizontal width / height but
	// at least 1.
	struct
	{
		// Strengths other than 1 show that the weights are scaled to the strength and not merely
		// normalised.
		float m_fRadius, m_fStrength;
	} const blurs[] = {{1.f, 1.f}, {3.f, 1.f}, {0.5f, 2.5f}, {10.f, 0.3f}};
	for (auto const& row : blurs)
	{
		oCHorizontalBlurPostFx h;
		oCVerticalBlurPostFx v;
		h.m_fRadius = v.m_fRadius = row.m_fRadius;
		h.m_fStrength = v.m_fStrength = row.m_fStrength;
		make(h);
		make(v);
		float sum = 0.f, hsum = 0.f, vsum = 0.f;
		// The sum of the nine raw weights comes first, since each expected weight is divided by
		// it. At radius 1 the samples reach from -1 to 1, two sigmas each way. At radius 10 the
		// neighbours of the centre are already five sigmas out, so the centre carries nearly all
		// the strength.
		for (int i = 0; i < 9; ++i)
			sum += 0.5f * oMath::ComputeGaussianValue(0.25f * float(i - 4) * row.m_fRadius, 0.f, 0.5f);
		for (int i = 0; i < 9; ++i)
		{
			float const d = float(i - 4);
			float const w = 0.5f * oMath::ComputeGaussianValue(0.25f * d * row.m_fRadius, 0.f, 0.5f) * row.m_fStrength / sum;
			// The aspect comes from the view, the divisor from the target. At radius 1 the last
			// tap, d = 4, is 4 * 1.778 / 320 = 0.0222 across and 4 * 0.5625 / 180 = 0.0125 down.
			EXPECT_NEAR(h.m_aPixelParams[unsigned(i)].m_fX, d * row.m_fRadius * (1280.f / 720.f) / W, 1e-6f);
			EXPECT_NEAR(v.m_aPixelParams[unsigned(i)].m_fX, d * row.m_fRadius * (720.f / 1280.f) / H, 1e-6f);
			EXPECT_NEAR(h.m_aPixelParams[unsigned(i)].m_fY, w, 1e-6f);
			EXPECT_NEAR(v.m_aPixelParams[unsigned(i)].m_fY, w, 1e-6f);
			hsum += h.m_aPixelParams[unsigned(i)].m_fY;
			vsum += v.m_aPixelParams[unsigned(i)].m_fY;
		}
		// A wider tolerance than for a single weight, because nine rounding errors add up here.
		EXPECT_NEAR(hsum, row.m_fStrength, 1e-5f) << "radius " << row.m_fRadius;
		EXPECT_NEAR(vsum, row.m_fStrength, 1e-5f);
	}
	oCGfxView tall;
	tall.SetSize(oCUInt2(720, 1280));
	oCHorizontalBlurPostFx h;
	h.Create(oCUInt2(180, 320), c_rShader);
	h.Render(pipeline, tall);
	// The view's width over height is 0.5625 here. Without the lower bound of 1 the last tap would
	// be at 0.0125 instead of 4 / 180 = 0.0222.
	EXPECT_NEAR(h.m_aPixelParams[8].m_fX, 4.f / 180.f, 1e-6f) << "a tall view: the horizontal aspect stays 1";
}

TEST_F(PostFxRenderLayer, CreateWithMaterialSharesItAndSizesByTheScale)
{
	oCGfxView view;
	view.SetSize(oCUInt2(1281, 721));
	oCTResourcePtr<oCMaterial> material = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	// Has the size that the odd view gives at half scale once truncated, 640 x 360, so it fits the
	// layer it is linked to.
	oCTResourcePtr<oCTexture> linked = oCTexture::RequestEmpty(oCUInt2(640, 360), oCRscRequest(0));
	oCPostFxRenderLayer plain, link;
	// Set before the creation, which makes the target in this format.
	plain.m_eColorFormat = link.m_eColorFormat = oSTexturePixelFormat::RGBA16F;
	// Turned on to show that it has no say here: Create with rounding would give 641 x 361 for
	// this view, while creation with a ready material still truncates.
	plain.SetEnlarge(true);
	plain.CreateWithMaterial(view, 0.5f, material.Get());
	link.CreateWithMaterialAndLinkColorRt(view, 0.5f, material.Get(), linked.Get());
	for (oCPostFxRenderLayer* layer : {&plain, &link})
	{
		ASSERT_NE(layer->GetRenderTarget(), nullptr);
		EXPECT_EQ(layer->GetRenderTarget()->GetSize(), oCUInt2(640, 360)) << "truncated, never padded";
		EXPECT_EQ(layer->GetAutoRenderTargetSizeFactor(), 0.5f) << "the scale itself";
		EXPECT_EQ(layer->GetMaterial(), material.Get()) << "shared, not copied";
	}
	EXPECT_TRUE(plain.GetEnlarge()) << "the round-up flag is kept";
	EXPECT_EQ(plain.GetRenderTarget()->GetColor(0)->GetPixelFormat(), oSTexturePixelFormat::RGBA16F);
	EXPECT_NE(plain.GetRenderTarget()->GetColor(0).Get(), linked.Get());
	EXPECT_EQ(link.GetRenderTarget()->GetColor(0).Get(), linked.Get()) << "linked, not made";
}

namespace
{
	// Records the words of the variants bound, the sets applied and the quads.
	class oCEffectTraceModule : public oCTRecordingProgramsModule<oIRenderModule>
	{
	public:
		void BindShaderVariant(oCShaderVariant& variant) override { m_aWords.push_back(variant.m_oWord); }
		void ApplyParamsToShaderVariant(oCShaderVariant&, oCShaderParamSet const& set, oCShaderParamApplyHint const& hint) override
		{
			// Keeps the address of the set, not a copy, so the entry is good only while the layer
			// and material that own the set are alive.
			m_aApplied.push_back({&set, hint.m_iStage, hint.m_bFlag});
		}
		void RenderFullScreenQuad(float depth) override { m_afQuads.push_back(depth); }
		struct oSApplied
		{
			oCShaderParamSet const* m_pSet;
			int m_iStage;
			bool m_bFlag;
		};
		std::vector<oCShaderCompileParam> m_aWords;
		std::vector<oSApplied> m_aApplied;
		std::vector<float> m_afQuads;
	};

	// A fixture apart from the first because its module is built on one that provides programs.
	// With those, Render goes past the point where a material without a program stops, and the
	// draw itself can be checked.
	class PostFxRenderLayerEffect : public oCGraphicResourceTest
	{
	protected:
		void TearDown() override
		{
			oFlushGraphicLibraries();
			oCGraphicResourceTest::TearDown();
		}
		oCEffectTraceModule m_oModule;
	};
}

TEST_F(PostFxRenderLayerEffect, TheVariantKeyAndTheParameterSetsInOrder)
{
	typedef oCShaderCompileParam P;
	oCGfxView view;
	view.SetSize(oCUInt2(64, 32));
	oCTResourcePtr<oCShader> shader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	// The shader is shared by both passes, so its variants add up. That does no harm: 7 needs a
	// key with the user flag set, which the pass for 0 does not ask for.
	for (uint32_t word : {0u, 7u})
	{
		SCOPED_TRACE(word);
		oCPostFxRenderLayer layer;
		layer.Create(view, 1.0f, c_rShader, false);
		// Replaces the shader the layer was created with, so the variants can be looked up in an
		// object the test holds itself.
		layer.GetMaterial()->m_pShader = shader;
		layer.GetMaterial()->GrabParams().AddParamFloat(oCGfxId("u_Own"));
		layer.m_aVertexParams.SetLength(1);
		layer.m_aVertexParams[0] = oCVec4(0.f, 0.f, 0.f, 0.f);
		layer.SetVariantWord(word);
		// The module belongs to the fixture and lives through both passes, so the records of the
		// first would be counted in the second.
		m_oModule.m_aWords.clear();
		m_oModule.m_aApplied.clear();
		m_oModule.m_afQuads.clear();
		oCRenderPipeline pipeline;
		layer.Render(pipeline, view);
		ASSERT_EQ(m_oModule.m_aWords.size(), 1u) << "one variant bound";
		P expected;
		expected.Set(P::NoVertexTransform, 1);
		expected.Set(P::LightCount, 6);
		// Any word other than 0 becomes 1: the word 7 sets the flag to 1, not to 7.
		expected.Set(P::UserFlags0, word != 0);
		// The key the shader was asked for (a dynamic shader builds every key
		// with the default word).
		bool asked = false;
		for (auto const& entry : shader->GetVariants())
			asked = asked || entry.m_u64Word == expected.m_u64Word;
		EXPECT_TRUE(asked) << "the default with no vertex transform, six for lights, the first user flag per the word";
		// The material's own set, the global one (sent only when it has
		// parameters), the vertex constants, the layer's own.
		std::vector<std::pair<oCShaderParamSet const*, int>> expectedSets = {{&layer.GetMaterial()->GetParams(), 2}};
		// The global set is static and other code can fill it, so the expected list follows its
		// present content rather than taking it to be empty.
		if (oCMaterial::ms_oGlobalParams.GetParamCount() != 0)
			expectedSets.push_back({&oCMaterial::ms_oGlobalParams, 2});
		expectedSets.push_back({&layer.m_oVertexParamSet, 1});
		expectedSets.push_back({&layer.m_oParams, 0});
		std::vector<std::pair<oCShaderParamSet const*, int>> sets;
		// Sets are compared by address and stage, in the order they were applied. A later set can
		// replace a value of an earlier one with the same name, so the order matters.
		for (auto const& applied : m_oModule.m_aApplied)
			sets.push_back({applied.m_pSet, applied.m_iStage});
		EXPECT_EQ(sets, expectedSets);
		for (auto const& applied : m_oModule.m_aApplied)
			EXPECT_TRUE(applied.m_bFlag) << "forced";
		EXPECT_EQ(m_oModule.m_afQuads, std::vector<float>{0.f}) << "one quad at depth 0";
	}
}

TEST(PostFxRenderPass, IsNamedAndTakesNothing)
{
	oCPostFxRenderPass pass;
	EXPECT_EQ(oTestStr(pass.GetName()), "PostFX");
	// Both the question and the attempt refuse a primitive, so the pass holds no objects and
	// Render below has to cope with none.
	EXPECT_FALSE(pass.CanAddObject(oCDrawPrimitive()));
	EXPECT_FALSE(pass.AddObject(oCDrawPrimitive(), false, nullptr));
	pass.Render();
	// Rendering must leave the texture slots as they began, all null.
	for (oCTResourcePtr<oCTexture> const& texture : pass.m_apTextures)
		EXPECT_EQ(texture.Get(), nullptr);
}
