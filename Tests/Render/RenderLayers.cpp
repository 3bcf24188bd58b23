/*
 * Checks how render layers get ordering values from their input dependencies, and how they store
 * those inputs and work out a render target size. The ordering tests link layers with
 * AddInputDependency, then hand them to an oSOrderingRun, whose constructor does the whole walk,
 * and read the values back by position in the given list. All links must exist before the run is
 * built, since nothing is computed later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RenderPipelineTestSupport.h"
#include "Render/oGfxView.h"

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
				// The two vectors run in parallel: value i belongs to layer i. The values start at
				// the top and the walk lowers them in place.
				m_apLayers.AddCopy(layer);
				m_auValues.AddCopy(0xFFFFFFFFu);
			}
			oSRenderLayerOrdering ordering(m_apLayers, m_auValues);
			// A layer that is neither an output nor read by one, directly or through others, is
			// not visited.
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
	// The order of adding counts: of n inputs, input i is offered v - 2 - (n - 1 - i), so A gets
	// 0xFFFFFFFC and B 0xFFFFFFFD. The lowest offer stays, which is why B ends at the one made
	// through A.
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
		// Layer i + 2 is reached directly and through i + 1. The longer way offers less: v - 6
		// against v - 2, as long as layer i + 1 has two inputs itself.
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
	// A and B have one input each, so a step takes 2: 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFB.
	// Following the back edge would lower A again, to 0xFFFFFFF9.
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
	// Index 1 equals the count, so it is the first one out of range. ModifyInputDependency
	// replaces an existing slot and does not grow the list.
	EXPECT_FALSE(layer.ModifyInputDependency(1, b));
	EXPECT_EQ(layer.GetInputDependencyCount(), 1u) << "nothing appended by a refused index";
	EXPECT_TRUE(layer.ModifyInputDependency(0, b));
	EXPECT_EQ(layer.GetInputDependency(0), &b);
}

TEST(RenderLayers, RequiredSizeIsTheViewTimesTheFactorTruncated)
{
	// Only the odd size tells truncation from rounding: 1279 x 0.5 = 639.5 gives 639, and 719 x
	// 0.5 = 359.5 gives 359.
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
	// With factor 0 the required size is the view's own.
	EXPECT_EQ(layer.GetAutoRenderTargetSizeFactor(), 0.0f);
	EXPECT_EQ(layer.GetClassId(), 84407603u);
	EXPECT_EQ(oCTRegisterClass<oCDependantRenderLayer>::MetaClass()->GetSuperClass(), oCTRegisterClass<oIRenderLayer>::MetaClass());
}
