#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingRenderModule.h"
#include "RenderPipelineTestSupport.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Support/TestGraphicLibraries.h"

namespace
{
	// Values of one ordering run over the given layers, started from the
	// output layers as the pipeline does.
	struct oSOrderingRun
	{
		explicit oSOrderingRun(std::vector<oIRenderLayer*> const& layers)
		{
			for (oIRenderLayer* layer : layers)
			{
				m_apLayers.AddCopy(layer);
				m_auValues.AddCopy(0xFFFFFFFFu);
			}
			oSRenderLayerOrdering ordering(m_apLayers, m_auValues);
			for (oIRenderLayer* layer : layers)
				if (layer->IsOutput())
					layer->ComputeOrdering(ordering);
			m_uIgnored = ordering.m_uIgnoredInputs;
		}
		oCTVector<oIRenderLayer*> m_apLayers;
		oCTVector<uint32_t> m_auValues;
		unsigned m_uIgnored = 0;
	};

	// A layer that counts how often its inputs are walked.
	class oCCountingLayer : public oCDependantRenderLayer
	{
	public:
		using oCDependantRenderLayer::oCDependantRenderLayer;
		void ComputeOrdering(oSRenderLayerOrdering& ordering) override
		{
			++m_uWalks;
			oCDependantRenderLayer::ComputeOrdering(ordering);
		}
		unsigned m_uWalks = 0;
	};
}

TEST(RenderLayers, OrderingValuesFollowTheInputs)
{
	std::vector<std::string> trace;
	// Listed as C, A, B: C (output) reads A then B, and A reads B.
	oCRecordingRenderLayer c("C", trace, true), a("A", trace), b("B", trace), lone("Lone", trace);
	c.AddInputDependency(a);
	c.AddInputDependency(b);
	a.AddInputDependency(b);
	oSOrderingRun const run({&c, &a, &b, &lone});
	EXPECT_EQ(run.m_auValues[0], 0xFFFFFFFFu) << "an output keeps the top value";
	EXPECT_EQ(run.m_auValues[1], 0xFFFFFFFCu) << "the first of two inputs: v - 2 - 1";
	EXPECT_EQ(run.m_auValues[2], 0xFFFFFFFAu) << "B: 0xFFFFFFFD from C, then 0xFFFFFFFA through A";
	EXPECT_EQ(run.m_auValues[3], 0xFFFFFFFFu) << "a layer no output reaches keeps its value";
	EXPECT_EQ(run.m_uIgnored, 0u);
}

TEST(RenderLayers, OrderingWalksAnInputOnlyWhenItsValueWentDown)
{
	// Twenty layers in a chain where each reads both of the next two: every
	// path from the top walked again would be 2^19 walks.
	std::vector<std::unique_ptr<oCCountingLayer>> chain;
	for (int i = 0; i < 20; ++i)
		chain.push_back(std::make_unique<oCCountingLayer>(oCTStr<char>("L")));
	chain[0]->SetOutput(true);
	for (size_t i = 0; i + 1 < chain.size(); ++i)
	{
		chain[i]->AddInputDependency(*chain[i + 1]);
		if (i + 2 < chain.size())
			chain[i]->AddInputDependency(*chain[i + 2]);
	}
	std::vector<oIRenderLayer*> layers;
	for (auto& layer : chain)
		layers.push_back(layer.get());
	oSOrderingRun const run(layers);
	unsigned walks = 0;
	for (auto& layer : chain)
		walks += layer->m_uWalks;
	EXPECT_LT(walks, 100u) << "each lowering walks once";
	for (size_t i = 0; i + 1 < chain.size(); ++i)
		EXPECT_LT(run.m_auValues[unsigned(i + 1)], run.m_auValues[unsigned(i)]) << "every input below its reader, at " << i;
}

TEST(RenderLayers, ACycleIgnoresItsBackEdgeAndEnds)
{
	std::vector<std::string> trace;
	oCRecordingRenderLayer out("Out", trace, true), a("A", trace), b("B", trace);
	out.AddInputDependency(a);
	a.AddInputDependency(b);
	b.AddInputDependency(a); // closes the cycle A -> B -> A
	oSOrderingRun const run({&out, &a, &b});
	EXPECT_EQ(run.m_uIgnored, 1u) << "the back edge B -> A, once";
	EXPECT_EQ(run.m_auValues[1], 0xFFFFFFFDu);
	EXPECT_EQ(run.m_auValues[2], 0xFFFFFFFBu) << "B is still placed below A";
}

TEST(RenderLayers, InputIndicesOutOfRangeAreRefused)
{
	std::vector<std::string> trace;
	oCRecordingRenderLayer layer("L", trace), a("A", trace), b("B", trace);
	layer.AddInputDependency(a);
	EXPECT_EQ(layer.GetInputDependency(0), &a);
	EXPECT_EQ(layer.GetInputDependency(1), nullptr);
	EXPECT_FALSE(layer.ModifyInputDependency(1, b));
	EXPECT_EQ(layer.GetInputDependencyCount(), 1u) << "nothing appended by a refused index";
	EXPECT_TRUE(layer.ModifyInputDependency(0, b));
	EXPECT_EQ(layer.GetInputDependency(0), &b);
}

TEST(RenderLayers, RequiredSizeIsTheViewTimesTheFactorTruncated)
{
	struct
	{
		unsigned m_uW, m_uH;
		float m_fFactor;
		unsigned m_uExpectedW, m_uExpectedH;
		char const* m_szWhy;
	} const rows[] = {
		{1280, 720, 0.5f, 640, 360, "half of 1280 x 720"},
		{1280, 720, 0.0f, 1280, 720, "factor 0: the view's size"},
		{1279, 719, 0.5f, 639, 359, "truncated, not rounded"},
		{1280, 720, 0.25f, 320, 180, "a quarter"},
		{1280, 720, -1.0f, 1280, 720, "a negative factor counts as none"},
	};
	std::vector<std::string> trace;
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCGfxView view;
		view.SetSize(oCUInt2(row.m_uW, row.m_uH));
		oCRecordingRenderLayer layer("L", trace);
		layer.UpdateAutoRenderTargetSizeFactor(row.m_fFactor);
		oCUInt2 const size = layer.GetRenderTargetRequiredSize(view);
		EXPECT_EQ(size.m_uX, row.m_uExpectedW);
		EXPECT_EQ(size.m_uY, row.m_uExpectedH);
	}
}

TEST(RenderLayers, ANewDependantLayerIsUnnamedAndPlain)
{
	oCDependantRenderLayer layer;
	EXPECT_EQ(std::string(layer.GetName().GetPtr()), "UNNAMED Render Layer");
	EXPECT_FALSE(layer.IsOutput());
	EXPECT_TRUE(layer.IsEnabled());
	EXPECT_EQ(layer.GetRenderTarget(), nullptr);
	EXPECT_EQ(layer.GetAutoRenderTargetSizeFactor(), 0.0f);
	EXPECT_EQ(layer.GetClassId(), 84407603u);
	EXPECT_EQ(oCTRegisterClass<oCDependantRenderLayer>::MetaClass()->GetSuperClass(), oCTRegisterClass<oIRenderLayer>::MetaClass());
}

namespace
{
	class RenderLayerTargets : public oCGraphicResourceTest
	{
	protected:
		void TearDown() override
		{
			m_pSource.Clear();
			oFlushGraphicLibraries();
			oCGraphicResourceTest::TearDown();
		}
		oCRecordingRenderModule m_oModule;
		oCTResourcePtr<oCRenderTarget> m_pSource; // holds the textures that builders link
	};

	// Per slot: 'n' a texture the builder made, 'l' one of the source's
	// (linked), '-' none; then the same for depth.
	std::string Slots(oCRenderTarget const& target, oCRenderTarget const& source)
	{
		std::string out;
		for (unsigned slot = 0; slot < 4; ++slot)
		{
			oCTexture* t = target.GetColor(slot).Get();
			bool linked = false;
			for (unsigned k = 0; k < 4; ++k)
				linked = linked || (t && t == source.GetColor(k).Get());
			out += !t ? '-' : linked ? 'l'
									 : 'n';
		}
		oCTexture* d = target.GetDepth().Get();
		out += '|';
		out += !d ? '-' : d == source.GetDepth().Get() ? 'l'
													   : 'n';
		return out;
	}
}

TEST_F(RenderLayerTargets, EachBuilderCreatesOrLinksItsTextures)
{
	oCGfxView view;
	view.SetSize(oCUInt2(1280, 720));
	std::vector<std::string> trace;
	oCRecordingRenderLayer source("Source", trace);
	source.CreateColorAndDepthRt(oCUInt2(200, 100), oSTexturePixelFormat::RGBA8, 2);
	m_pSource = source.GetRenderTarget();
	ASSERT_TRUE(m_pSource);
	oCTexture* const color0 = m_pSource->GetColor(0).Get();
	oCTexture* const color1 = m_pSource->GetColor(1).Get();
	oCTexture* const depth = m_pSource->GetDepth().Get();
	oSTexturePixelFormat::Type const formats[3] = {oSTexturePixelFormat::RGBA8, oSTexturePixelFormat::R8, oSTexturePixelFormat::RGBA16};

	using oTBuild = oCRenderTarget* (*)(oIRenderLayer&, oCGfxView const&, oCTexture*, oCTexture*, oCTexture*, oIRenderLayer&, void const*);
	struct
	{
		char const* m_szWhy;
		oTBuild m_fnBuild;
		unsigned m_uW, m_uH;
		char const* m_szSlots;
	} const rows[] = {
		{"empty: the required size, no texture",
			[](oIRenderLayer& l, oCGfxView const& v, oCTexture*, oCTexture*, oCTexture*, oIRenderLayer&, void const*) {
				return l.CreateEmptyRt(v);
			},
			640, 360, "----|-"},
		{"colour only at a given size ignores the factor",
			[](oIRenderLayer& l, oCGfxView const&, oCTexture*, oCTexture*, oCTexture*, oIRenderLayer&, void const*) {
				return l.CreateColorOnlyRt(oCUInt2(64, 32), oSTexturePixelFormat::RGBA8, 2);
			},
			64, 32, "nn--|-"},
		{"colour and depth at a given size",
			[](oIRenderLayer& l, oCGfxView const&, oCTexture*, oCTexture*, oCTexture*, oIRenderLayer&, void const*) {
				return l.CreateColorAndDepthRt(oCUInt2(64, 32), oSTexturePixelFormat::RGBA8, 1);
			},
			64, 32, "n---|n"},
		{"colour only from the view",
			[](oIRenderLayer& l, oCGfxView const& v, oCTexture*, oCTexture*, oCTexture*, oIRenderLayer&, void const*) {
				return l.CreateColorOnlyRt(v, oSTexturePixelFormat::RGBA8, 3);
			},
			640, 360, "nnn-|-"},
		{"colour and depth from the view",
			[](oIRenderLayer& l, oCGfxView const& v, oCTexture*, oCTexture*, oCTexture*, oIRenderLayer&, void const*) {
				return l.CreateColorAndDepthRt(v, oSTexturePixelFormat::RGBA8, 4);
			},
			640, 360, "nnnn|n"},
		{"one texture per listed format",
			[](oIRenderLayer& l, oCGfxView const& v, oCTexture*, oCTexture*, oCTexture*, oIRenderLayer&, void const* f) {
				return l.CreateColorsAndDepthRt(v, static_cast<oSTexturePixelFormat::Type const*>(f), 3);
			},
			640, 360, "nnn-|n"},
		{"new colours with a linked depth",
			[](oIRenderLayer& l, oCGfxView const& v, oCTexture*, oCTexture*, oCTexture* d, oIRenderLayer&, void const*) {
				return l.CreateColorAndLinkedDepthRt(v, d, oSTexturePixelFormat::RGBA8, 1);
			},
			640, 360, "n---|l"},
		{"new colours and no depth when none is given",
			[](oIRenderLayer& l, oCGfxView const& v, oCTexture*, oCTexture*, oCTexture*, oIRenderLayer&, void const*) {
				return l.CreateColorAndLinkedDepthRt(v, nullptr, oSTexturePixelFormat::RGBA8, 1);
			},
			640, 360, "n---|-"},
		{"a linked colour and depth, sized by the colour",
			[](oIRenderLayer& l, oCGfxView const& v, oCTexture* c0, oCTexture*, oCTexture* d, oIRenderLayer&, void const*) {
				return l.CreateLinkedColorAndDepth(v, c0, d);
			},
			200, 100, "l---|l"},
		{"a linked depth alone, sized by it",
			[](oIRenderLayer& l, oCGfxView const& v, oCTexture*, oCTexture*, oCTexture* d, oIRenderLayer&, void const*) {
				return l.CreateLinkedColorAndDepth(v, nullptr, d);
			},
			200, 100, "----|l"},
		{"linked colours slot for slot, a null one skipped",
			[](oIRenderLayer& l, oCGfxView const& v, oCTexture* c0, oCTexture* c1, oCTexture*, oIRenderLayer&, void const*) {
				oCTexture* const colors[3] = {c0, nullptr, c1};
				return l.CreateLinkedColorsAndDepth(v, oCTBuffer<oCTexture* const>(colors, 3), nullptr);
			},
			200, 100, "l-l-|-"},
		{"an empty colour list makes no target",
			[](oIRenderLayer& l, oCGfxView const& v, oCTexture*, oCTexture*, oCTexture* d, oIRenderLayer&, void const*) {
				return l.CreateLinkedColorsAndDepth(v, oCTBuffer<oCTexture* const>(), d);
			},
			0, 0, nullptr},
		{"the other layer's textures and depth",
			[](oIRenderLayer& l, oCGfxView const& v, oCTexture*, oCTexture*, oCTexture*, oIRenderLayer& other, void const*) {
				return l.CreateLinkedColorsAndDepthFromRL(v, other);
			},
			200, 100, "ll--|l"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCRecordingRenderLayer layer("L", trace);
		layer.UpdateAutoRenderTargetSizeFactor(0.5f);
		oCRenderTarget* target = row.m_fnBuild(layer, view, color0, color1, depth, source, formats);
		EXPECT_EQ(layer.GetRenderTarget(), target);
		if (!row.m_szSlots)
		{
			EXPECT_EQ(target, nullptr);
			continue;
		}
		ASSERT_NE(target, nullptr);
		EXPECT_EQ(target->GetWidth(), row.m_uW);
		EXPECT_EQ(target->GetHeight(), row.m_uH);
		EXPECT_EQ(Slots(*target, *m_pSource), row.m_szSlots);
	}
}

TEST_F(RenderLayerTargets, CreateLinkedColorsAndDepthFromRLLinksNoDepthTheOtherLacks)
{
	oCGfxView view;
	view.SetSize(oCUInt2(320, 200));
	std::vector<std::string> trace;
	oCRecordingRenderLayer other("Other", trace), layer("L", trace);
	other.CreateColorOnlyRt(view, oSTexturePixelFormat::RGBA8, 1);
	ASSERT_NE(layer.CreateLinkedColorsAndDepthFromRL(view, other), nullptr);
	EXPECT_EQ(layer.GetRenderTarget()->GetColor(0).Get(), other.GetRenderTarget()->GetColor(0).Get());
	EXPECT_EQ(layer.GetRenderTarget()->GetDepth().Get(), nullptr);
	EXPECT_FALSE(layer.GetRenderTarget()->HasDepth());
	oCRecordingRenderLayer lonely("Lonely", trace);
	EXPECT_EQ(layer.CreateLinkedColorsAndDepthFromRL(view, lonely), nullptr) << "an other layer without target";
	EXPECT_NE(layer.GetRenderTarget(), nullptr) << "the layer keeps its target";
	oCTexture* const own = layer.GetRenderTarget()->GetColor(0).Get();
	oCRenderTarget* const again = layer.CreateLinkedColorsAndDepthFromRL(view, layer);
	ASSERT_NE(again, nullptr) << "from itself";
	EXPECT_EQ(again->GetColor(0).Get(), own) << "its own textures, kept alive while the target is replaced";
}

TEST_F(RenderLayerTargets, UpdateSizeRules)
{
	struct oSSizer
	{
		void Half(oSRenderLayerSizes& sizes, oCGfxView const&) { sizes.m_oTarget = oCUInt2(sizes.m_oView.m_uX / 2, 10); }
	} sizer;
	struct
	{
		char const* m_szWhy;
		bool m_bTarget;
		float m_fFactor;
		bool m_bEnlarge;
		bool m_bCallback;
		unsigned m_uW, m_uH;
	} const rows[] = {
		{"factor 0 and no callback keep the size", true, 0.0f, false, false, 100, 50},
		{"the factor follows the view, truncated", true, 0.5f, false, false, 639, 359},
		{"the enlarge rule rounds up", true, 0.5f, true, false, 640, 360},
		{"the callback wins over the factor", true, 0.5f, false, true, 639, 10},
		{"without a target nothing happens", false, 0.5f, false, false, 0, 0},
	};
	std::vector<std::string> trace;
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCGfxView view;
		view.SetSize(oCUInt2(1279, 719));
		oCRecordingRenderLayer layer("L", trace);
		if (row.m_bTarget)
			layer.CreateColorOnlyRt(oCUInt2(100, 50), oSTexturePixelFormat::RGBA8, 1);
		layer.UpdateAutoRenderTargetSizeFactor(row.m_fFactor);
		layer.SetEnlarge(row.m_bEnlarge);
		if (row.m_bCallback)
			layer.SetSizeCallback(oCTCall2<oSRenderLayerSizes&, oCGfxView const&>(&sizer, &oSSizer::Half));
		oCRenderPipeline pipeline;
		layer.Update(pipeline, view);
		if (!row.m_bTarget)
		{
			EXPECT_EQ(layer.GetRenderTarget(), nullptr);
			continue;
		}
		EXPECT_EQ(layer.GetRenderTarget()->GetWidth(), row.m_uW);
		EXPECT_EQ(layer.GetRenderTarget()->GetHeight(), row.m_uH);
		EXPECT_EQ(layer.GetRenderTarget()->GetColor(0)->GetWidth(), row.m_uW) << "the texture follows";
	}
}
