/*
 * Runs the query render layer against a module that writes down each call it gets, then compares
 * that call list and the state of the primitives' query slots with what a frame should produce.
 * The fixture builds the module, layer, camera and view. A test registers its primitives, renders
 * through the fixture and reads the calls back as a list of names. Render settings are global and
 * the layer holds raw pointers to camera and primitives, so the order of teardown matters
 * throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Basis/oCamera.h"
#include "Kernel/Numbers/oMath.h"
#include "Kernel/Platform/oPlatform.h"
#include "Recording3dRenderModule.h"
#include "Render/Module/oGfxView.h"
#include "Render/Materials/oPixelFormat.h"
#include "Render/Pipeline/oQueryRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Support/TestFiles.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestReflection.h"

namespace
{
	// Adds the pass and query calls to the draw recording.
	class oCQueryRecordingModule : public oCRecording3dRenderModule
	{
	public:
		// The base call runs as well, so the recorder adds a name to the list without replacing
		// the base handling of the query. The tracked flag goes into the name, which lets a trace
		// tell the two kinds of begin apart.
		void BeginQuery(oCRenderQueryParams& query, bool track) override
		{
			oCRecording3dRenderModule::BeginQuery(query, track);
			m_asCalls.push_back(track ? "Begin tracked" : "Begin");
		}
		void EndQuery(oCRenderQueryParams& query) override
		{
			oCRecording3dRenderModule::EndQuery(query);
			m_asCalls.push_back("End");
		}
		void CancelQuery(oCRenderQueryParams& query) override
		{
			oCRecording3dRenderModule::CancelQuery(query);
			m_asCalls.push_back("Cancel");
		}
		// Keeps the raw pointer of the latest target, so a test can check which one the layer
		// chose.
		void SetRenderTarget(oCRenderTarget* target) override
		{
			m_pTarget = target;
			m_asCalls.push_back("Target");
		}
		void PrepareRender(oIRenderLayer&, oCGfxView const&) override { m_asCalls.push_back("Prepare"); }
		// Each call overwrites the copy, so after a render it holds the states applied last.
		void ApplyRenderStates(oCRenderStates const& states) override
		{
			m_oStates = states;
			m_asCalls.push_back("States");
		}
		void ApplyPrimitiveParams(oCMaterial const&, oCDrawPrimitiveEx const& primitive, oCRenderContext&, oCRenderEffect&) override
		{
			m_aWorlds.push_back(primitive.m_m4World);
			m_asCalls.push_back("Params");
		}
		void UnApplyPrimitiveParams(oCMaterial const&, oCDrawPrimitiveEx const&) override { m_asCalls.push_back("UnParams"); }
		void EndRender(oIRenderLayer&, oCGfxView const&) override { m_asCalls.push_back("EndRender"); }
		void FlushCommandBuffer() override { m_asCalls.push_back("Flush"); }

		oCRenderTarget* m_pTarget = nullptr;
		oCRenderStates m_oStates;
		// One matrix per parameter call, in draw order. Trace() does not empty it, so its size
		// counts the draws since the module was built.
		std::vector<oCMatrix4> m_aWorlds;
	};

	// A pipeline whose frame counter the test sets.
	class oCCountedPipeline : public oCRenderPipeline
	{
	public:
		// The counter's parity selects the slot when last-frame queries are on: 5 gives slot 1, 6
		// gives slot 0.
		void SetCounter(unsigned counter) { m_uRenderCounter = counter; }
	};

	class QueryRenderLayer : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			// Command-line mode is process-wide, so the old value is put back once the resources
			// are loaded.
			bool const saved = oPlatform::IsCommandLineMode();
			oPlatform::SetCommandLineMode(true);
			// Stderr output from loading is captured and dropped; the matching GetCapturedStderr
			// call must follow, as gtest allows one stderr capture at a time.
			testing::internal::CaptureStderr();
			m_oModule.LoadModuleResources();
			testing::internal::GetCapturedStderr();
			oPlatform::SetCommandLineMode(saved);
			// The white material draws with a shader whose variants bind.
			m_pShader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_oModule.GetDefaultMaterial(oSDefaultMaterial::White)->m_pShader = m_pShader;
			m_pLayer = new oCQueryRenderLayer();
			// Camera at the origin looking down -z, 90 degrees, square 100 x 100 view.
			m_oCamera.SetPos(oCVec3(0.f, 0.f, 0.f));
			m_oCamera.SetLookAt(oCVec3(0.f, 0.f, -1.f));
			m_oCamera.SetRequiredUp(oCVec3(0.f, 1.f, 0.f));
			m_oCamera.SetHeightFovInDegree(90.f);
			m_oCamera.SetNear(0.1f);
			m_oCamera.SetFar(100.f);
			// The layer is given the address of the fixture's camera, which has to stay alive
			// while the layer may render.
			m_pLayer->SetCamera(&m_oCamera);
			m_oView.SetSize(oCUInt2(100, 100));
			// Tests change the global settings through Grab(); this copy is what TearDown writes
			// back.
			m_oSettings = oCRenderSettings::Get();
		}
		void TearDown() override
		{
			// The layer goes first because its destructor cancels pending queries through the
			// module, which must still have its resources. Deleting is harmless when a test has
			// already set the pointer to null.
			delete m_pLayer;
			oCRenderSettings::Grab() = m_oSettings;
			m_pShader.Clear();
			m_oModule.FreeModuleResources();
			oCGraphicResourceTest::TearDown();
			oFlushGraphicLibraries();
		}
		// Returns the calls since the last trace and empties the list, so a bare Trace() serves to
		// discard earlier calls. Names starting with "Apply " are left out; the space matters,
		// since "ApplyMaterial ?" differs at the sixth character and stays in.
		std::vector<std::string> Trace()
		{
			std::vector<std::string> trace;
			for (std::string const& call : m_oModule.m_asCalls)
				if (call.compare(0, 6, "Apply ") != 0)
					trace.push_back(call);
			m_oModule.m_asCalls.clear();
			return trace;
		}
		void Render() { m_pLayer->Render(m_oPipeline, m_oView); }

		oCQueryRecordingModule m_oModule;
		oCTResourcePtr<oCShader> m_pShader;
		oCQueryRenderLayer* m_pLayer = nullptr;
		oCCamera m_oCamera;
		oCGfxView m_oView;
		oCCountedPipeline m_oPipeline;
		oCRenderSettings m_oSettings;
	};

	// The layer keeps pointers to the primitives registered with it, up to
	// its destruction in TearDown: a test's own leave it before they go.
	struct oSLeaveOnExit
	{
		std::vector<oCQueryRenderLayerPrim*> m_apPrims;
		// A null layer means the primitive has already left or the layer is gone, so tests may
		// unregister or delete by themselves. Declare the guard after its primitives: locals are
		// destroyed in reverse order, so it runs while they still exist, even when an ASSERT
		// returns early.
		~oSLeaveOnExit()
		{
			for (oCQueryRenderLayerPrim* prim : m_apPrims)
				if (oCQueryRenderLayer* layer = prim->GetLayer())
					layer->UnregisterPrimitive(*prim);
		}
	};

	// The result is not registered. Register the named variable that receives it, because the
	// layer stores its address.
	oCQueryRenderLayerPrim Prim(oCVec3 const& position, float radius)
	{
		oCQueryRenderLayerPrim p;
		p.m_v3Position = position;
		p.m_fRadius = radius;
		return p;
	}
}

TEST_F(QueryRenderLayer, OneQueryPerSphereInsideThePass)
{
	oExpectClassRegistration({"oCQueryRenderLayer", 154260791, "oIRenderLayer", 1, 0, false});
	EXPECT_EQ(oTestStr(m_pLayer->GetName()), "Query layer");
	ASSERT_NE(m_pLayer->GetSphereMesh(), nullptr);
	EXPECT_EQ(m_pLayer->GetSphereMesh()->GetVertexCount(), 12u) << "the unit icosahedron";
	for (oSVertex const& v : m_pLayer->GetSphereMesh()->GetMeshes().GetSingle().m_aVertices)
		EXPECT_NEAR(v.m_v3Position.GetNorm(), 1.f, 1e-6f) << "radius 1 at the origin";
	// The low nine channel bits must all be set; higher bits are ignored.
	EXPECT_EQ(m_pLayer->GetSphereMesh()->m_uChannelMask & 0x1FFu, 0x1FFu);

	// Drops whatever was recorded during setup, so the next trace covers the render alone.
	m_oModule.m_asCalls.clear();
	Render();
	EXPECT_TRUE(Trace().empty()) << "no primitive: nothing at all";

	oCQueryRenderLayerPrim a = Prim(oCVec3(0.f, 0.f, -10.f), 1.f), off = Prim(oCVec3(0.f, 0.f, -10.f), 1.f), flat = Prim(oCVec3(), 0.f);
	oSLeaveOnExit const leave{{&a, &off, &flat}};
	off.m_bEnabled = false;
	m_pLayer->RegisterPrimitive(a);
	m_pLayer->RegisterPrimitive(off);
	m_pLayer->RegisterPrimitive(flat);
	m_pLayer->RegisterPrimitive(a);
	EXPECT_EQ(m_pLayer->GetPrimitives().GetLength(), 3u) << "registered once";
	// A marker value: if it is still 7 after the render, the layer skipped this slot entirely.
	flat.m_aSlots[0].m_uExpectedSamples = 7;
	oCRenderSettings::Grab().m_bLastFrameLensFlareQuery = false;
	Render();
	// Begin and End enclose just the draw, with parameters set before and undone after. One begin
	// for three registered primitives shows that the other two were passed over.
	EXPECT_EQ(Trace(), (std::vector<std::string>{"Target", "Prepare", "States", "Bind", "ApplyMaterial ?", "Params", "Begin tracked",
						   "Draw", "End", "UnParams", "UnApplyMaterial ?", "Unbind", "EndRender", "Flush"}))
		<< "disabled and radius-0 primitives issue no query";
	EXPECT_EQ(m_oModule.m_oStates.m_uZTest, unsigned(oSZTestMode::LessEqual));
	// With depth and colour writes off, the sphere is tested against the scene's depth but leaves
	// the target's contents unchanged.
	EXPECT_FALSE(m_oModule.m_oStates.m_bDepthWrite);
	EXPECT_FALSE(m_oModule.m_oStates.GetRenderState().m_aTargets[0].m_bColorWrite) << "the query flag is off";
	EXPECT_EQ(m_oModule.m_oLastDrawn.m_pMeshBuffer, m_pLayer->GetSphereMesh());
	EXPECT_EQ(m_oModule.m_oLastDrawn.m_pMaterial, m_oModule.GetDefaultMaterial(oSDefaultMaterial::White));
	// Checked before the second render, which would append another matrix. The ASSERT protects the
	// indexing below.
	ASSERT_EQ(m_oModule.m_aWorlds.size(), 1u);
	EXPECT_EQ(m_oModule.m_aWorlds[0].m_af[0][0], 1.f);
	EXPECT_EQ(m_oModule.m_aWorlds[0].GetTranslation(), oCVec3(0.f, 0.f, -10.f));
	EXPECT_EQ(a.m_aSlots[0].m_oQuery.m_uState, oCRenderQueryParams::Ended);
	EXPECT_EQ(a.m_aSlots[1].m_oQuery.m_uState, oCRenderQueryParams::Idle);
	EXPECT_EQ(off.m_aSlots[0].m_oQuery.m_uState, oCRenderQueryParams::Idle);
	EXPECT_EQ(flat.m_aSlots[0].m_uExpectedSamples, 7u) << "radius 0 keeps its slot's values";
	// d = 1/10 of the view in clip units: (100 x 0.1)^2 x pi x 0.35 = 35 pi.
	EXPECT_EQ(a.m_aSlots[0].m_uExpectedSamples, uint32_t(35.f * c_fPi));

	// The next frame finds slot 0 never read: cancelled, then issued again.
	Render();
	std::vector<std::string> const again = Trace();
	// Guards the two indexed reads. Cancel lands at 5, after the five calls from Target to
	// ApplyMaterial and before the parameters.
	ASSERT_GE(again.size(), 7u);
	EXPECT_EQ(again[5], "Cancel");
	EXPECT_EQ(again[6], "Params");

	// With the colour write flag on, the pass writes colour.
	oCRenderSettings::Grab().m_bQuery = true;
	Render();
	EXPECT_TRUE(m_oModule.m_oStates.GetRenderState().m_aTargets[0].m_bColorWrite);
}

TEST_F(QueryRenderLayer, SlotsFollowTheFrameParity)
{
	oCQueryRenderLayerPrim a = Prim(oCVec3(0.f, 0.f, -10.f), 1.f);
	oSLeaveOnExit const leave{{&a}};
	m_pLayer->RegisterPrimitive(a);
	oCRenderSettings::Grab().m_bLastFrameLensFlareQuery = true;
	m_oPipeline.SetCounter(5);
	Render();
	EXPECT_EQ(a.m_aSlots[1].m_oQuery.m_uState, oCRenderQueryParams::Ended) << "odd frame: slot 1";
	EXPECT_EQ(a.m_aSlots[0].m_oQuery.m_uState, oCRenderQueryParams::Idle);
	// A reader takes slot 1 during frame 6 while the layer writes slot 0.
	m_oPipeline.SetCounter(6);
	// Discards frame 5, so the count below looks at frame 6 alone.
	Trace();
	Render();
	std::vector<std::string> const trace = Trace();
	// Slot 1 is still pending here, so this also shows that the layer cancels just the slot it is
	// about to write.
	EXPECT_EQ(std::count(trace.begin(), trace.end(), "Cancel"), 0) << "slot 0 had nothing pending";
	EXPECT_EQ(a.m_aSlots[0].m_oQuery.m_uState, oCRenderQueryParams::Ended);
	EXPECT_EQ(a.m_aSlots[1].m_oQuery.m_uState, oCRenderQueryParams::Ended) << "left for the reader";
}

TEST_F(QueryRenderLayer, ExpectedSamplesFromTheTargetWidthAndClamped)
{
	oCMatrix4 view, projection, m;
	m_oCamera.ComputeViewMatrix(view);
	m_oCamera.ComputeProjectionMatrix(oCUInt2(100, 100), projection, false, false);
	m.Mul(projection, view);
	oCVec3 const left = m_oCamera.GetLeftDir();
	EXPECT_NEAR(left.m_fX, -1.f, 1e-6f);
	struct
	{
		oCVec3 m_v3Position;
		float m_fRadius;
		oCUInt2 m_oTarget;
		bool m_bComputed;
		uint32_t m_uSamples;
		char const* m_szWhy;
	} const rows[] = {
		{{0.f, 0.f, -10.f}, 1.f, {100, 100}, true, uint32_t(35.f * c_fPi), "35 pi in a 100-wide target"},
		{{0.f, 0.f, -10.f}, 1.f, {200, 50}, true, uint32_t(140.f * c_fPi), "the target's width counts, not the view's"},
		{{0.f, 0.f, -10.f}, 1e-6f, {100, 100}, true, 1u, "a point still expects one sample"},
		{{0.f, 0.f, -0.2f}, 50.f, {100, 100}, true, 10000u, "near the eye: no more than the target's pixels (the formula overflows int)"},
		{{3.f, 2.f, 0.f}, 1.f, {100, 100}, false, 0u, "in the eye's plane (clip w 0): not computed"},
	};
	for (auto const& row : rows)
	{
		// Starts at 0, the count expected from the row that is not computed.
		uint32_t samples = 0;
		EXPECT_EQ(oCQueryRenderLayer::ComputeExpectedSamples(m, row.m_v3Position, left, row.m_fRadius, row.m_oTarget, samples), row.m_bComputed)
			<< row.m_szWhy;
		EXPECT_EQ(samples, row.m_uSamples) << row.m_szWhy;
	}

	// In a frame the layer's own target gives the width; an eye-plane primitive keeps its count.
	ASSERT_NE(m_pLayer->CreateColorOnlyRt(oCUInt2(200, 50), oSTexturePixelFormat::RGBA8, 1), nullptr);
	oCQueryRenderLayerPrim far = Prim(oCVec3(0.f, 0.f, -10.f), 1.f), eye = Prim(oCVec3(3.f, 2.f, 0.f), 1.f);
	oSLeaveOnExit const leave{{&far, &eye}};
	// A marker that must survive the frame, as no count can be computed for this position.
	eye.m_aSlots[0].m_uExpectedSamples = 33;
	m_pLayer->RegisterPrimitive(far);
	m_pLayer->RegisterPrimitive(eye);
	oCRenderSettings::Grab().m_bLastFrameLensFlareQuery = false;
	Render();
	EXPECT_EQ(m_oModule.m_pTarget, m_pLayer->GetRenderTarget());
	EXPECT_EQ(far.m_aSlots[0].m_uExpectedSamples, uint32_t(140.f * c_fPi));
	EXPECT_EQ(eye.m_aSlots[0].m_uExpectedSamples, 33u);
	EXPECT_EQ(eye.m_aSlots[0].m_oQuery.m_uState, oCRenderQueryParams::Ended) << "its query is still issued";
}

// The layer owns no primitive: unregistering and destruction cancel what is pending.
TEST_F(QueryRenderLayer, PrimitivesOutliveTheLayerWithNothingPending)
{
	oCQueryRenderLayerPrim a = Prim(oCVec3(0.f, 0.f, -10.f), 1.f), b = Prim(oCVec3(1.f, 0.f, -10.f), 1.f);
	oSLeaveOnExit const leave{{&a, &b}};
	m_pLayer->RegisterPrimitive(a);
	m_pLayer->RegisterPrimitive(b);
	oCRenderSettings::Grab().m_bLastFrameLensFlareQuery = false;
	Render();
	// The cancel checks below mean something only if a query is really pending.
	ASSERT_EQ(a.m_aSlots[0].m_oQuery.m_uState, oCRenderQueryParams::Ended);
	Trace();
	m_pLayer->UnregisterPrimitive(a);
	// One Cancel: slot 0 of this primitive was pending, slot 1 was idle, and the other primitive
	// is left alone.
	EXPECT_EQ(Trace(), (std::vector<std::string>{"Cancel"}));
	EXPECT_EQ(a.m_aSlots[0].m_oQuery.m_uState, oCRenderQueryParams::Idle);
	EXPECT_EQ(m_pLayer->GetPrimitives().GetLength(), 1u);
	EXPECT_EQ(a.GetLayer(), nullptr);
	m_pLayer->UnregisterPrimitive(a);
	EXPECT_TRUE(Trace().empty()) << "not registered: nothing";
	EXPECT_EQ(b.GetLayer(), m_pLayer);
	// A copy has its own address, which the layer's list does not contain, so it must not claim
	// membership.
	oCQueryRenderLayerPrim const copy(b);
	EXPECT_EQ(copy.GetLayer(), nullptr) << "a copy is not registered";

	delete m_pLayer;
	// Keeps TearDown from deleting the layer a second time.
	m_pLayer = nullptr;
	// Just one Cancel again, since the first primitive had left before the layer was destroyed.
	EXPECT_EQ(Trace(), (std::vector<std::string>{"Cancel"}));
	EXPECT_EQ(b.m_aSlots[0].m_oQuery.m_uState, oCRenderQueryParams::Idle);
	EXPECT_EQ(b.GetLayer(), nullptr) << "the layer went first";
	b.m_fRadius = 2.f; // still the owner's, alive
	EXPECT_EQ(b.m_fRadius, 2.f);
}

TEST_F(QueryRenderLayer, NothingDrawnWithoutCameraOrBindableVariant)
{
	oCQueryRenderLayerPrim a = Prim(oCVec3(0.f, 0.f, -10.f), 1.f);
	oSLeaveOnExit const leave{{&a}};
	m_pLayer->RegisterPrimitive(a);
	struct
	{
		bool m_bCamera, m_bPrograms;
		char const* m_szWhy;
	} const rows[] = {
		{false, true, "no camera"},
		{true, false, "the variant does not bind"},
	};
	for (auto const& row : rows)
	{
		m_pLayer->SetCamera(row.m_bCamera ? &m_oCamera : nullptr);
		m_oModule.m_bPrograms = row.m_bPrograms;
		m_oModule.m_asCalls.clear();
		Render();
		// The pass is still opened and closed in balance, unlike a layer with no primitives, which
		// makes no calls. Bind is absent, so nothing between the states and EndRender took place.
		EXPECT_EQ(Trace(), (std::vector<std::string>{"Target", "Prepare", "States", "EndRender", "Flush"})) << row.m_szWhy;
		EXPECT_EQ(a.m_aSlots[0].m_oQuery.m_uState, oCRenderQueryParams::Idle) << row.m_szWhy;
	}
}
