#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "RenderPipelineTestSupport.h"
#include "RecordingRenderModule.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/PostFx/oPostFxRenderPass.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestFiles.h"

namespace
{
	// A pipeline that owns recording layers made by name and records its own
	// frame steps into the same trace.
	class oCTracePipeline : public oCRenderPipeline
	{
	public:
		explicit oCTracePipeline(std::vector<std::string>& trace) : m_rTrace(trace) {}
		oCRecordingRenderLayer& Add(char const* name, bool output = false)
		{
			oCRecordingRenderLayer* layer = new oCRecordingRenderLayer(name, m_rTrace, output);
			AddLayer(*layer);
			return *layer;
		}
		void ApplySettings(oIRenderPipelineSettings const& settings) override
		{
			m_rTrace.push_back("ApplySettings");
			oCRenderPipeline::ApplySettings(settings);
		}
		void _PostUpdate() override { m_rTrace.push_back("_PostUpdate " + std::to_string(GetRenderCounter())); }
		// The kept picture: still while m_bStill says so.
		bool _IsPictureStill(oCGfxView const&) const override { return m_bStill; }
		void _OnPictureDrawn(oCGfxView const&) override { m_rTrace.push_back("Drawn"); }
		bool m_bStill = false;
		std::vector<std::string> Order() const
		{
			std::vector<std::string> names;
			for (oIRenderLayer* layer : GetOrderedLayers())
				names.emplace_back(layer->GetName().GetPtr(), layer->GetName().GetLength());
			return names;
		}

		std::vector<std::string>& m_rTrace;
	};

	class oCTraceRenderModule : public oCRecordingRenderModule
	{
	public:
		explicit oCTraceRenderModule(std::vector<std::string>& trace) : m_rTrace(trace) {}
		void BeginRenderingOnView(oCGfxView const& view) override
		{
			m_rTrace.push_back("BeginView");
			oCRecordingRenderModule::BeginRenderingOnView(view);
		}
		void EndRenderingOnView(oCGfxView const&) override { m_rTrace.push_back("EndView"); }
		void Clear(oCColor const&, bool, bool, bool) override { m_rTrace.push_back("Clear"); }

		std::vector<std::string>& m_rTrace;
	};

	// A view layer whose passes are addresses inside it; it records which
	// layers were asked.
	class oCPassLayer : public oCDependantRenderLayer
	{
	public:
		oCPassLayer(oCTStr<char> const& name, std::vector<std::string> passes, std::vector<std::string>& asked, bool view = true)
			: oCDependantRenderLayer(name), m_asPasses(std::move(passes)), m_rAsked(asked), m_bView(view)
		{
		}
		bool IsViewRenderLayer() const override { return m_bView; }
		void SetSceneGraph(oCSceneGraph* graph) override { m_pGraph = graph; }
		oCRenderPass* FindPassByName(oCTStr<char> const& name) const override
		{
			m_rAsked.emplace_back(GetName().GetPtr(), GetName().GetLength());
			for (size_t i = 0; i < m_asPasses.size(); ++i)
				if (m_asPasses[i] == std::string(name.GetPtr(), name.GetLength()))
					return Pass(i);
			return nullptr;
		}
		oCRenderPass* Pass(size_t i) const { return const_cast<oCPostFxRenderPass*>(&m_aPasses[i]); }

		std::vector<std::string> m_asPasses;
		std::vector<std::string>& m_rAsked;
		bool m_bView;
		oCSceneGraph* m_pGraph = nullptr;
		// Passes of a kind that takes nothing: only their addresses matter.
		oCPostFxRenderPass m_aPasses[4];
	};

	class oCTestBloc : public oIRenderPipelineBloc
	{
	public:
		oIRenderLayer* GrabLastLayer() override { return nullptr; }
		void _Activate() override { m_asCalls.push_back("Activate"); }
		void _Deactivate() override { m_asCalls.push_back("Deactivate"); }
		std::vector<std::string> m_asCalls;
	};
}

TEST(RenderPipeline, OrderingCases)
{
	struct oSCase
	{
		char const* m_szWhy;
		void (*m_fnBuild)(oCTracePipeline&);
		std::vector<std::string> m_asOrder;
	};
	oSCase const cases[] = {
		{"two outputs without inputs, added A then B: the later first",
			[](oCTracePipeline& p) {
				p.Add("A", true);
				p.Add("B", true);
			},
			{"B", "A"}},
		{"C reads A then B, added C, A, B: inputs in the order they were added",
			[](oCTracePipeline& p) {
				oCRecordingRenderLayer& c = p.Add("C", true);
				c.AddInputDependency(p.Add("A"));
				c.AddInputDependency(p.Add("B"));
			},
			{"A", "B", "C"}},
		{"C reads A then B and A reads B: B, A, C",
			[](oCTracePipeline& p) {
				oCRecordingRenderLayer& c = p.Add("C", true);
				oCRecordingRenderLayer& a = p.Add("A");
				oCRecordingRenderLayer& b = p.Add("B");
				c.AddInputDependency(a);
				c.AddInputDependency(b);
				a.AddInputDependency(b);
			},
			{"B", "A", "C"}},
		{"a layer nothing needs is absent",
			[](oCTracePipeline& p) {
				p.Add("Lone");
				p.Add("Out", true);
			},
			{"Out"}},
		{"an input shared by two outputs takes the smaller value: below both, before the other input",
			[](oCTracePipeline& p) {
				oCRecordingRenderLayer& x = p.Add("X", true);
				oCRecordingRenderLayer& y = p.Add("Y", true);
				oCRecordingRenderLayer& s = p.Add("S");
				oCRecordingRenderLayer& t = p.Add("T");
				x.AddInputDependency(s); // S: 0xFFFFFFFD from X
				y.AddInputDependency(t); // T: 0xFFFFFFFC from Y
				y.AddInputDependency(s); // S: 0xFFFFFFFD again, then ...
				x.AddInputDependency(t);
			},
			{"T", "S", "Y", "X"}},
		{"a cycle is cut at its back edge",
			[](oCTracePipeline& p) {
				oCRecordingRenderLayer& out = p.Add("Out", true);
				oCRecordingRenderLayer& a = p.Add("A");
				oCRecordingRenderLayer& b = p.Add("B");
				out.AddInputDependency(a);
				a.AddInputDependency(b);
				b.AddInputDependency(a);
			},
			{"B", "A", "Out"}},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		std::vector<std::string> trace;
		oCTracePipeline pipeline(trace);
		c.m_fnBuild(pipeline);
		pipeline._ComputeLayersOrdering();
		EXPECT_EQ(pipeline.Order(), c.m_asOrder);
		pipeline.ClearLayers();
	}
}

TEST(RenderPipeline, ACycleIsReportedOncePerOrdering)
{
	std::vector<std::string> trace;
	oCTracePipeline pipeline(trace);
	oCRecordingRenderLayer& out = pipeline.Add("Out", true);
	oCRecordingRenderLayer& a = pipeline.Add("A");
	out.AddInputDependency(a);
	a.AddInputDependency(out);
	pipeline._ComputeLayersOrdering();
	EXPECT_EQ(pipeline.GetIgnoredInputCount(), 1u);
	EXPECT_EQ(pipeline.Order(), (std::vector<std::string>{"A", "Out"}));
	pipeline.ClearLayers();
}

TEST(RenderPipeline, FrameTrace)
{
	std::vector<std::string> trace;
	oCTraceRenderModule module(trace);
	oCTracePipeline pipeline(trace);
	pipeline.SetShadowLayerCache(new oCRecordingShadowLayerCache(trace));
	oCRecordingRenderLayer& out = pipeline.Add("Out", true);
	out.AddInputDependency(pipeline.Add("A"));
	out.AddInputDependency(pipeline.Add("B"));
	pipeline.Add("Unused");
	pipeline._ComputeLayersOrdering();
	pipeline.AddPendingLayer(*new oCRecordingRenderLayer("P", trace));
	oSFogUser user(20.0f);
	user.m_oUser.ApplyToPipeline(pipeline, true);
	trace.clear();

	oCGfxView view;
	pipeline.Render(view);
	std::vector<std::string> const first = {"BeginView", "ApplySettings", "Update A", "Update B", "Update Out", "Insert A", "Insert B",
		"Insert Out", "Update P", "Cache PostUpdate", "_PostUpdate 0", "Cache PreRender", "Render A", "PostRender A", "Render B",
		"PostRender B", "Render Out", "PostRender Out", "Cache PostRender", "EndView"};
	EXPECT_EQ(trace, first);
	EXPECT_EQ(pipeline.GetRenderCounter(), 1u);
	ASSERT_EQ(pipeline.GetLayers().GetLength(), 5u);
	EXPECT_EQ(std::string(pipeline.GetLayers()[0]->GetName().GetPtr()), "P") << "a pending layer joins the head of the array";

	trace.clear();
	pipeline.Render(view);
	std::vector<std::string> steady = first;
	steady.erase(steady.begin() + 8); // the pending layer joined once
	steady.erase(steady.begin() + 1); // the stack is not dirty
	steady[8] = "_PostUpdate 1";
	EXPECT_EQ(trace, steady) << "a steady frame: no settings application, no pending layer";

	struct
	{
		char const* m_szWhy;
		void (*m_fnChange)(oSFogUser&, oCTracePipeline&);
		int m_iApplications;
	} const rows[] = {
		{"a new intensity re-blends once", [](oSFogUser& u, oCTracePipeline&) { u.m_oUser.SetIntensity(0.5f); }, 1},
		{"the same intensity does not", [](oSFogUser& u, oCTracePipeline&) { u.m_oUser.SetIntensity(0.5f); }, 0},
		{"apply-every-frame applies a clean stack", [](oSFogUser&, oCTracePipeline& p) { p.SetApplySettingsEveryFrame(true); }, 1},
		{"and again", [](oSFogUser&, oCTracePipeline&) {}, 1},
		{"off again", [](oSFogUser&, oCTracePipeline& p) { p.SetApplySettingsEveryFrame(false); }, 0},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		row.m_fnChange(user, pipeline);
		trace.clear();
		pipeline.Render(view);
		EXPECT_EQ(std::count(trace.begin(), trace.end(), std::string("ApplySettings")), row.m_iApplications);
	}
	user.m_oUser.ApplyToPipeline(pipeline, false);
	pipeline.ClearLayers();
}

// A kept picture: once a full frame is drawn, a frame the kind calls still
// draws only the kept layer (the copy into the view); anything that could
// change the picture makes the frame full again.
TEST(RenderPipeline, AStillFrameDrawsOnlyTheKeptLayer)
{
	std::vector<std::string> trace;
	oCTraceRenderModule module(trace);
	oCTracePipeline pipeline(trace);
	pipeline.SetShadowLayerCache(new oCRecordingShadowLayerCache(trace));
	oCRecordingRenderLayer& copy = pipeline.Add("Copy", true);
	copy.AddInputDependency(pipeline.Add("Scene"));
	pipeline._ComputeLayersOrdering();
	pipeline.SetKeptLayer(&copy);
	pipeline.m_bStill = true;
	oSFogUser user(20.0f);
	oCGfxView view;
	std::vector<std::string> const kept = {"BeginView", "Update Copy", "Render Copy", "PostRender Copy", "EndView"};
	auto full = [&] { return std::find(trace.begin(), trace.end(), "Render Scene") != trace.end(); };

	struct
	{
		char const* m_szWhy;
		void (*m_fnBefore)(oCTracePipeline&, oSFogUser&);
		bool m_bFull;
	} const rows[] = {
		{"the first frame has no picture to keep", [](oCTracePipeline&, oSFogUser&) {}, true},
		{"a still frame keeps it", [](oCTracePipeline&, oSFogUser&) {}, false},
		{"and the next", [](oCTracePipeline&, oSFogUser&) {}, false},
		{"the kind sees a change", [](oCTracePipeline& p, oSFogUser&) { p.m_bStill = false; }, true},
		{"still again", [](oCTracePipeline& p, oSFogUser&) { p.m_bStill = true; }, false},
		{"a dirty settings stack", [](oCTracePipeline& p, oSFogUser& u) { u.m_oUser.ApplyToPipeline(p, true); }, true},
		{"settings applied every frame", [](oCTracePipeline& p, oSFogUser&) { p.SetApplySettingsEveryFrame(true); }, true},
		{"and not any more", [](oCTracePipeline& p, oSFogUser&) { p.SetApplySettingsEveryFrame(false); }, false},
		{"a pending layer", [](oCTracePipeline& p, oSFogUser&) { p.AddPendingLayer(*new oCRecordingRenderLayer("P", p.m_rTrace)); }, true},
		{"the picture dropped", [](oCTracePipeline& p, oSFogUser&) { p.DropKeptPicture(); }, true},
		{"no kept layer: every frame is full", [](oCTracePipeline& p, oSFogUser&) { p.SetKeptLayer(nullptr); }, true},
	};
	unsigned keptFrames = 0;
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		row.m_fnBefore(pipeline, user);
		unsigned const counter = pipeline.GetRenderCounter();
		trace.clear();
		pipeline.Render(view);
		EXPECT_EQ(full(), row.m_bFull);
		if (!row.m_bFull)
		{
			EXPECT_EQ(trace, kept);
			EXPECT_EQ(pipeline.GetRenderCounter(), counter) << "the query slots alternate with full frames only";
			++keptFrames;
		}
		EXPECT_EQ(pipeline.GetKeptFrameCount(), keptFrames);
	}
	// The kept layer leaving the pipeline is forgotten.
	pipeline.SetKeptLayer(&copy);
	pipeline.RemoveLayer(copy);
	EXPECT_EQ(pipeline.GetKeptLayer(), nullptr);
	delete &copy;
	user.m_oUser.ApplyToPipeline(pipeline, false);
	pipeline.ClearLayers();
}

TEST(RenderPipeline, AnEmptyPipelineClearsTheView)
{
	std::vector<std::string> trace;
	oCTraceRenderModule module(trace);
	oCTracePipeline pipeline(trace);
	oCGfxView view;
	pipeline._ComputeLayersOrdering();
	pipeline.Render(view);
	EXPECT_EQ(trace, (std::vector<std::string>{"BeginView", "_PostUpdate 0", "Clear", "EndView"}));
}

TEST(RenderPipeline, PassLookup)
{
	std::vector<std::string> asked;
	oCRenderPipeline pipeline;
	std::string const longName(300, 'L');
	auto* base = new oCPassLayer(oCTStrLiteral<char>("Base Layer"), {"Opaque", "Blend"}, asked);
	auto* second = new oCPassLayer(oCTStrLiteral<char>("Second"), {"Opaque", "Decals"}, asked);
	auto* post = new oCPassLayer(oCTStrLiteral<char>("Post"), {"Opaque"}, asked, false);
	auto* longLayer = new oCPassLayer(oCTStr<char>(longName.c_str()), {"Far"}, asked);
	for (oIRenderLayer* layer : {static_cast<oIRenderLayer*>(base), static_cast<oIRenderLayer*>(second), static_cast<oIRenderLayer*>(post),
			 static_cast<oIRenderLayer*>(longLayer)})
		pipeline.AddLayer(*layer);
	pipeline.AddAlternatePassName(oCTStrLiteral<char>("Alias.Glass"), *second->Pass(1));
	pipeline.AddAlternatePassName(oCTStrLiteral<char>("Base Layer.Glass"), *second->Pass(1));

	struct
	{
		std::string m_sName;
		oCRenderPass* m_pExpected;
		std::vector<std::string> m_asAsked;
		char const* m_szWhy;
	} const rows[] = {
		{"Base Layer.Opaque", base->Pass(0), {"Base Layer"}, "only the named layer is asked"},
		{"Second.Opaque", second->Pass(0), {"Second"}, "the second layer's own pass"},
		{"Base Layer.Decals", nullptr, {"Base Layer"}, "the named layer's null answer stands"},
		{"Base Layer.Glass", nullptr, {"Base Layer"}, "an alternate name is not searched when the layer exists"},
		{"X.", nullptr, {}, "a name ending in a dot"},
		{".", nullptr, {}, "a lone dot"},
		{"Decals", second->Pass(1), {"Base Layer", "Second"}, "no dot: every view layer in order until one answers"},
		{"Missing", nullptr, {"Base Layer", "Second", longName}, "no dot and no pass: every view layer, not the others"},
		{"Post.Opaque", nullptr, {}, "a layer that is no view layer answers null"},
		{"Alias.Glass", second->Pass(1), {}, "no layer of that name: the alternate names"},
		{"Alias.Other", nullptr, {}, "no alternate of the whole name"},
		{longName + ".Far", longLayer->Pass(0), {longName}, "a layer name past 255 characters compares in place"},
		{"", nullptr, {"Base Layer", "Second", longName}, "an empty name asks every view layer"},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		asked.clear();
		EXPECT_EQ(pipeline.FindRenderPassByName(oCTStr<char>(row.m_sName.data(), uint32_t(row.m_sName.size()))), row.m_pExpected);
		EXPECT_EQ(asked, row.m_asAsked);
	}
	pipeline.ClearLayers();
}

TEST(RenderPipeline, LayerLookups)
{
	std::vector<std::string> asked;
	oCRenderPipeline pipeline;
	auto* derived = new oCDownFilterPostFx;
	derived->SetName(oCTStrLiteral<char>("Fx"));
	auto* plain = new oCPostFxRenderLayer;
	plain->SetName(oCTStrLiteral<char>("Fx"));
	auto* view = new oCPassLayer(oCTStrLiteral<char>("scene"), {}, asked);
	auto* unnamed = new oCPassLayer(oCTStr<char>(), {}, asked);
	pipeline.AddLayer(*derived);
	pipeline.AddLayer(*plain);
	pipeline.AddLayer(*view);
	pipeline.AddLayer(*unnamed);
	EXPECT_EQ(pipeline.FindLayerByType(*oCTRegisterClass<oCPostFxRenderLayer>::MetaClass()), plain) << "exactly the class, not a derived one";
	EXPECT_EQ(pipeline.FindLayerByType(*oCTRegisterClass<oCDownFilterPostFx>::MetaClass()), derived);
	EXPECT_EQ(pipeline.FindLayerByType(*oCTRegisterClass<oCVerticalBlurPostFx>::MetaClass()), nullptr);
	EXPECT_EQ(pipeline.FindLayerByName(oCTStrLiteral<char>("Fx")), derived) << "the first of two equal names";
	EXPECT_EQ(pipeline.FindLayerByName(oCTStrLiteral<char>("fx")), nullptr) << "case-sensitive";

	oCTVector<oCTString<char>> all, views;
	pipeline.ListLayerNames(all, false);
	pipeline.ListLayerNames(views, true);
	EXPECT_EQ(all.GetLength(), 3u) << "unnamed layers are not listed";
	ASSERT_EQ(views.GetLength(), 1u);
	EXPECT_EQ(std::string(views[0].GetPtr()), "scene");

	plain->SetOutput(true);
	pipeline._ComputeLayersOrdering();
	pipeline.RemoveLayer(*plain);
	EXPECT_EQ(pipeline.GetLayers().GetLength(), 3u);
	EXPECT_EQ(plain->GetPipeline(), nullptr);
	EXPECT_FALSE(pipeline.GetOrderedLayers().Contains(plain)) << "a removed layer is drawn no more, so its owner may delete it";
	delete plain;

	oCSceneGraph* const graph = reinterpret_cast<oCSceneGraph*>(&asked);
	pipeline.SetDefaultSceneGraph(graph);
	EXPECT_EQ(view->m_pGraph, graph) << "the layer named \"scene\" gets the graph";
	EXPECT_EQ(unnamed->m_pGraph, nullptr);
	pipeline.ClearLayers();
	EXPECT_TRUE(pipeline.GetLayers().IsEmpty());
}

TEST(RenderPipeline, BlocTogglesStopAfterADefinitiveDeactivation)
{
	oCTestBloc bloc;
	bloc._ToggleActive();
	bloc._ToggleActive();
	EXPECT_EQ(bloc.m_asCalls, (std::vector<std::string>{"Deactivate", "Activate"}));
	bloc.ForceDefinitiveDeactivation();
	bloc._ToggleActive();
	EXPECT_FALSE(bloc.IsActive());
	EXPECT_FALSE(bloc.IsAllowed());
	EXPECT_EQ(bloc.m_asCalls.size(), 3u) << "the toggle did nothing";
	bloc.DisableDefinitiveDeactivationAndReactivate();
	EXPECT_TRUE(bloc.IsActive());
	bloc._ToggleActive();
	EXPECT_EQ(bloc.m_asCalls, (std::vector<std::string>{"Deactivate", "Activate", "Deactivate", "Activate", "Deactivate"}));
}

namespace
{
	class RenderPipelineBloom : public oCGraphicResourceTest
	{
	protected:
		void TearDown() override
		{
			oFlushGraphicLibraries();
			oCGraphicResourceTest::TearDown();
		}
		oCRecordingRenderModule m_oModule;
	};

	std::string NameOf(oIRenderLayer const* layer) { return std::string(layer->GetName().GetPtr(), layer->GetName().GetLength()); }
}

TEST_F(RenderPipelineBloom, SevenLayersFollowTheScene)
{
	std::vector<std::string> trace;
	oCTracePipeline pipeline(trace);
	oCRecordingRenderLayer& scene = pipeline.Add("scene", true);
	oCGfxView view;
	view.SetSize(oCUInt2(1280, 720));
	pipeline.CreateBloomPostFxGraph(view);

	EXPECT_FALSE(scene.IsOutput());
	ASSERT_NE(scene.GetRenderTarget(), nullptr);
	EXPECT_EQ(scene.GetRenderTarget()->GetSize(), oCUInt2(1280, 720));
	ASSERT_NE(scene.GetRenderTarget()->GetColor(0).Get(), nullptr);
	EXPECT_EQ(scene.GetRenderTarget()->GetColor(0)->GetPixelFormat(), oSTexturePixelFormat::RGBA8);
	ASSERT_NE(scene.GetRenderTarget()->GetDepth().Get(), nullptr);
	EXPECT_EQ(scene.GetRenderTarget()->GetDepth()->GetPixelFormat(), oSTexturePixelFormat::Depth);

	oIMetaClass const* plain = oCTRegisterClass<oCPostFxRenderLayer>::MetaClass();
	oIMetaClass const* down = oCTRegisterClass<oCDownFilterPostFx>::MetaClass();
	oIMetaClass const* horizontal = oCTRegisterClass<oCHorizontalBlurPostFx>::MetaClass();
	oIMetaClass const* vertical = oCTRegisterClass<oCVerticalBlurPostFx>::MetaClass();
	struct
	{
		char const* m_szName;
		oIMetaClass const* m_pKind;
		char const* m_szShader;
		std::vector<unsigned> m_auInputs; // layer indices, the scene 0
	} const rows[] = {
		{"DownFilterFx", down, "DownFilterFx.px.ot", {0}},
		{"DownFilterFx", plain, "BrightPassFx.px.ot", {1}},
		{"HorizontalBlurFx1", horizontal, "HorizontalBlurFx.px.ot", {2}},
		{"VerticalBlurFx1", vertical, "VerticalBlurFx.px.ot", {3}},
		{"HorizontalBlurFx2", horizontal, "HorizontalBlurFx.px.ot", {4}},
		{"VerticalBlurFx2", vertical, "VerticalBlurFx.px.ot", {5}},
		{"CombineFx", plain, "CombineFx.px.ot", {0, 6}},
	};
	oCTVector<oIRenderLayer*> const& layers = pipeline.GetLayers();
	ASSERT_EQ(layers.GetLength(), 8u);
	for (unsigned i = 0; i < 7; ++i)
	{
		SCOPED_TRACE(rows[i].m_szName);
		auto* layer = static_cast<oCPostFxRenderLayer*>(layers[i + 1]);
		EXPECT_EQ(NameOf(layer), rows[i].m_szName);
		EXPECT_EQ(layer->GetMetaClass(), rows[i].m_pKind);
		ASSERT_NE(layer->GetMaterial(), nullptr);
		EXPECT_EQ(oTestStr(layer->GetMaterial()->GetShaderRef().GetArchiveId()), "shaders");
		EXPECT_EQ(oTestStr(layer->GetMaterial()->GetShaderRef().GetPath()), rows[i].m_szShader);
		ASSERT_EQ(layer->GetInputDependencyCount(), rows[i].m_auInputs.size());
		for (unsigned k = 0; k < rows[i].m_auInputs.size(); ++k)
			EXPECT_EQ(layer->GetInputDependency(k), layers[rows[i].m_auInputs[k]]);
		EXPECT_EQ(layer->GetPipeline(), &pipeline);
		bool const combine = i == 6;
		EXPECT_EQ(layer->IsOutput(), combine);
		EXPECT_EQ(layer->IsMixer(), combine);
		if (combine)
		{
			EXPECT_EQ(layer->GetRenderTarget(), nullptr) << "the mixer draws into the view's output";
			ASSERT_EQ(layer->m_aMixerParams.GetLength(), 1u);
			EXPECT_EQ(layer->m_aMixerParams[0], oCVec4(1.0f, 1.0f, 1.0f, 0.0f));
			continue;
		}
		EXPECT_EQ(layer->GetAutoRenderTargetSizeFactor(), 0.25f);
		ASSERT_NE(layer->GetRenderTarget(), nullptr);
		EXPECT_EQ(layer->GetRenderTarget()->GetSize(), oCUInt2(320, 180)) << "a quarter of the view";
		EXPECT_TRUE(layer->m_aMixerParams.IsEmpty());
	}
	for (unsigned i : {3u, 4u, 5u, 6u})
	{
		float const strength = i % 2 ? static_cast<oCHorizontalBlurPostFx*>(layers[i])->m_fStrength : static_cast<oCVerticalBlurPostFx*>(layers[i])->m_fStrength;
		float const spread = i % 2 ? static_cast<oCHorizontalBlurPostFx*>(layers[i])->m_fRadius : static_cast<oCVerticalBlurPostFx*>(layers[i])->m_fRadius;
		EXPECT_EQ(strength, 1.0f);
		EXPECT_EQ(spread, 1.0f);
	}
	EXPECT_EQ(pipeline.FindLayerByName(oCTStrLiteral<char>("DownFilterFx")), layers[1]) << "the shared name finds the down filter";

	pipeline._ComputeLayersOrdering();
	EXPECT_EQ(pipeline.Order(), (std::vector<std::string>{"scene", "DownFilterFx", "DownFilterFx", "HorizontalBlurFx1", "VerticalBlurFx1",
									"HorizontalBlurFx2", "VerticalBlurFx2", "CombineFx"}));
	pipeline.ClearLayers();
}

TEST_F(RenderPipelineBloom, NothingWithoutASceneLayer)
{
	std::vector<std::string> trace;
	oCTracePipeline pipeline(trace);
	pipeline.Add("Scene", true); // the name is case-sensitive
	oCGfxView view;
	view.SetSize(oCUInt2(1280, 720));
	pipeline.CreateBloomPostFxGraph(view);
	EXPECT_EQ(pipeline.GetLayers().GetLength(), 1u);
	EXPECT_TRUE(pipeline.GetLayers()[0]->IsOutput());
	EXPECT_EQ(pipeline.GetLayers()[0]->GetRenderTarget(), nullptr);
	pipeline.ClearLayers();
}

TEST(RenderPipelineFilters, FilterConstants)
{
	for (float radius : {0.5f, 1.0f, 3.0f})
	{
		SCOPED_TRACE(radius);
		oCTVector<oCVec4> params;
		oComputeBlurPostFxParams(params, radius, 1.0f, 320.0f, 1.0f);
		ASSERT_EQ(params.GetLength(), 9u);
		float sum = 0.0f;
		for (oCVec4 const& p : params)
			sum += p.m_fY;
		EXPECT_NEAR(sum, 1.0f, 1e-5f) << "strength 1: the nine weights sum to 1 whatever the radius";
		EXPECT_FLOAT_EQ(params[0].m_fX, -params[8].m_fX) << "taps symmetric around the centre";
		EXPECT_EQ(params[4].m_fX, 0.0f);
		EXPECT_FLOAT_EQ(params[8].m_fX, 4.0f * radius / 320.0f);
		EXPECT_GT(params[4].m_fY, params[0].m_fY) << "the centre weighs most";
	}
	oCTVector<oCVec4> strong;
	oComputeBlurPostFxParams(strong, 1.0f, 1.0f, 320.0f, 2.0f);
	float sum = 0.0f;
	for (oCVec4 const& p : strong)
		sum += p.m_fY;
	EXPECT_NEAR(sum, 2.0f, 1e-5f);
	oCTVector<oCVec4> zero;
	oComputeBlurPostFxParams(zero, 1.0f, 1.0f, 0.0f, 1.0f);
	EXPECT_EQ(zero[8].m_fX, 0.0f) << "a target of width 0 gives no offset, not a division by 0";
}
