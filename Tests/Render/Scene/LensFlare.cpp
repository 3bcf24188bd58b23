// Lens flares on the render side: the fade of a visible share, the lens
// layer's groups of quads, and what the runtime pool makes of an emission
// with and without its occlusion query.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Recording3dRenderModule.h"
#include "Render/Scene/oLensFlare.h"
#include "Render/Pipeline/oQueryRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Module/oRenderSettings.h"
#include "Basis/oCamera.h"
#include "Render/Module/oGfxView.h"
#include "Render/Shaders/oShaderCompileParams.h"
#include "Spatial/oTriangleMesh.h"
#include "Support/TestGraphicLibraries.h"
#include "Support/TestReflection.h"

// One flare element of the test program and its runtime: it appends one
// quad of its own size (none when 0) and notes what it was given.
class oCTestLensRuntime : public oILensFlareRsRuntime
{
	oREFLECTED_VIRTUAL_CLASS(oCTestLensRuntime, oILensFlareRsRuntime, 95601)
public:
	// BuildMesh is const, so the notes it leaves go into mutable members, which hold the latest
	// call only. The mesh is shared by the quads of a group, so the runtime appends to it and
	// never clears it.
	void BuildMesh(oSTriangleMesh& mesh, oCMatrix4 const&, oCCamera const&, float aspect, oCTResourcePtr<oCRenderTarget> const&,
		bool occlusionCheck) const override
	{
		m_fAspect = aspect;
		m_bFlag = occlusionCheck;
		// The order is noted before the size is looked at, so an element that adds no quad still
		// shows that it was asked for one.
		if (m_pOrder)
			m_pOrder->push_back(this);
		if (m_fSize > 0.f)
			mesh.Add2dQuadXY(oCVec2(0.f, 0.f), oCVec2(m_fSize, m_fSize), 0.f);
	}
	float m_fSize = 0.f;
	// Borrowed and optional. Several quads may point at the same vector, which then holds the
	// order of calls across groups.
	std::vector<oCTestLensRuntime const*>* m_pOrder = nullptr;
	mutable float m_fAspect = 0.f;
	mutable bool m_bFlag = false;
};
class oCTestLensSettings : public oILensFlareRsSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCTestLensSettings, oILensFlareRsSettings, 95602)
public:
	// This ties the settings to their runtime: CreateRuntimeInstance and the pool's
	// synchronization yield objects of this class, and the static casts to oCTestLensRuntime in
	// the tests rest on it.
	oIMetaClass const* GetRuntimeClass() const override
	{
		return oCTRegisterClass<oCTestLensRuntime>::MetaClass();
	}
};
// clang-format off
void oCTestLensRuntime::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestLensRuntime)
void oCTestLensSettings::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCTestLensSettings)
// clang-format on

namespace
{
	// Query values come back as the test sets them; cancels are counted.
	class oCLensQueryModule : public oCRecording3dRenderModule
	{
	public:
		// A query that is not ready keeps the state and result it came with, so the caller has to
		// cope with a read that brings nothing. The read is counted either way.
		void GetQueryValue(oCRenderQueryParams& query) override
		{
			++m_uReads;
			if (m_bReady)
			{
				query.m_uState = oCRenderQueryParams::Ready;
				query.m_uResult = m_uResult;
			}
		}
		void CancelQuery(oCRenderQueryParams& query) override
		{
			++m_uCancels;
			query.m_uState = oCRenderQueryParams::Idle;
		}
		bool m_bReady = true;
		uint32_t m_uResult = 0;
		unsigned m_uReads = 0;
		unsigned m_uCancels = 0;
	};

	class oCCountedLensPipeline : public oCRenderPipeline
	{
	public:
		// Sets the frame number directly, so a test can choose an even or odd frame without
		// rendering any.
		void SetCounter(unsigned counter) { m_uRenderCounter = counter; }
	};

	class LensFlare : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			// The render settings are shared by the whole program and EmissionThroughTheQuery
			// writes to them. Without this line its last value would leak into later tests.
			oCRenderSettings::Grab() = m_oSettings;
			oFlushGraphicLibraries();
		}
		// Copied when the fixture is constructed, which gtest does anew for each test and before
		// its body, so this is the state from before the test's changes.
		oCRenderSettings m_oSettings = oCRenderSettings::Get();
	};
} // namespace

TEST_F(LensFlare, Registrations)
{
	oSTestClassRegistration const rows[] = {
		{"oILensFlareRsSettings", 79609642, "oIRsSettings", 1, 0, true},
		{"oILensFlareRsRuntime", 79609643, "oIRsRuntime", 1, 0, true},
		{"oCLensRenderLayer", 75659930, "oCDependantRenderLayer", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	oCLensRenderLayer layer;
	EXPECT_TRUE(layer.GetName() == oCTStrLiteral<char>("Lens render layer"));
	oCLensFlareSettingsGroup group;
	EXPECT_EQ(group.GetClassId(), oIRsSettingsGroup::c_uClassId) << "saved as the plain group";
	// The class id being shared with the plain group, it is this base class that tells the lens
	// group apart here.
	EXPECT_EQ(group.GetSettingsBaseClass(), oCTRegisterClass<oILensFlareRsSettings>::MetaClass());
}

TEST_F(LensFlare, VisibilityFactor)
{
	struct oSCase
	{
		float m_fRatio, m_fFactor;
		char const* m_szWhy;
	};
	// The rows fit a straight ramp from 0.25 to 0.55, held to [0, 1] outside it: 0.4 gives (0.4 -
	// 0.25) / 0.3 = 0.5. The last row matters because comparisons with a value that is not a
	// number are false, so a plain clamp could let it through.
	oSCase const cases[] = {
		{0.25f, 0.f, "a quarter seen is none"},
		{0.55f, 1.f, "from 0.55 on, whole"},
		{0.4f, 0.5f, "halfway between"},
		{0.f, 0.f, "hidden"},
		{1.5f, 1.f, "more than the estimate"},
		{std::nanf(""), 0.f, "not a number"},
	};
	for (oSCase const& c : cases)
		EXPECT_NEAR(oLensFlareVisibilityFactor(c.m_fRatio), c.m_fFactor, 1e-6f) << c.m_szWhy;
}

// Quads group by material, texture and flag; a changed key moves a quad, and
// a group left empty goes.
TEST_F(LensFlare, LayerGroupsQuads)
{
	// Both requests use the same dynamic reference and still have to give two separate textures,
	// or q3 would not open a third group below.
	oCTResourcePtr<oCTexture> a = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	oCTResourcePtr<oCTexture> b = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(0));
	oCLensRenderLayer layer;
	// Declared after the layer, the quads are destroyed before it, so the test takes each one out
	// of the layer by the end.
	oCTestLensRuntime q1, q2, q3;
	q1.SetTexture(a);
	q2.SetTexture(a);
	q3.SetTexture(b);
	layer.AddQuad(q1, true);
	layer.AddQuad(q2, false);
	EXPECT_EQ(layer.GetGroups().GetLength(), 2u) << "same key, other flags: two groups";
	layer.AddQuad(q3, true);
	EXPECT_EQ(layer.GetGroups().GetLength(), 3u);
	// q3 takes a's texture: it joins q1's group, and b's group goes.
	q3.SetTexture(a);
	EXPECT_EQ(layer.GetGroups().GetLength(), 2u);
	// SetTexture alone moved the quad, with no call to the layer. Its flag stayed true, which is
	// why it lands beside q1 and not beside q2, whose texture is the same.
	EXPECT_EQ(q3.GetGroup(), q1.GetGroup());
	// The same texture again leaves everything in place.
	oSLensQuadGroup* const before = q2.GetGroup();
	// q2 is alone in its group, so taking it out and adding it again would drop the group on the
	// way. Setting an equal key therefore has to do nothing.
	q2.SetTexture(a);
	EXPECT_EQ(q2.GetGroup(), before);
	// q1 and q3 share this group, so it outlives q1 with one quad left.
	layer.RemoveQuad(q1);
	EXPECT_EQ(q1.GetLayer(), nullptr);
	EXPECT_EQ(q3.GetGroup()->m_apQuads.GetLength(), 1u) << "the last quad took the leaving one's place";
	layer.RemoveQuad(q2);
	layer.RemoveQuad(q3);
	EXPECT_TRUE(layer.GetGroups().IsEmpty());
}

// A pool keeps its runtimes' quads in its layer, runtimes joining later
// enter without the depth test, and a layer that goes first releases them.
TEST_F(LensFlare, PoolInLayer)
{
	oCLensFlareSettingsGroup group;
	group.AddSetting(*oNew<oCTestLensSettings>());
	group.AddSetting(*oNew<oCTestLensSettings>());
	oCLensFlareRuntimePool pool;
	ASSERT_TRUE(group.SynchronizeRuntimePool(pool));
	// On the heap, unlike the layer of the test before, because it has to be deleted while the
	// pool still lives.
	oCLensRenderLayer* layer = oNew<oCLensRenderLayer>();
	pool.AddToLayer(*layer, true);
	EXPECT_EQ(layer->GetQuadCount(), 2u);
	// Neither runtime has a material or texture, so their keys are equal and one group takes both.
	ASSERT_EQ(layer->GetGroups().GetLength(), 1u);
	EXPECT_TRUE(layer->GetGroups()[0]->m_bOcclusionCheck);
	// The settings object is a temporary that is gone after this statement, so the runtime has to
	// manage without it from here on.
	oIRsRuntime* late = oCTestLensSettings().CreateRuntimeInstance();
	ASSERT_NE(late, nullptr);
	pool.Add(*late);
	EXPECT_EQ(layer->GetGroups().GetLength(), 2u) << "a late runtime enters with the flag false";
	EXPECT_EQ(static_cast<oCTestLensRuntime*>(late)->m_pPool, &pool);
	pool.RemoveFromLayer();
	EXPECT_EQ(layer->GetQuadCount(), 0u);
	pool.AddToLayer(*layer, false);
	// The layer is deleted with the pool's quads still in it. It has to reset the pool's pointer
	// and each runtime's, or the Clear at the end would reach into a deleted layer.
	oDelete(layer);
	EXPECT_EQ(pool.GetLayer(), nullptr);
	for (oIRsRuntime* runtime : pool.GetRuntimes())
		EXPECT_EQ(static_cast<oCTestLensRuntime*>(runtime)->GetLayer(), nullptr);
	pool.Clear();
}

// The pool's emission: the owner's call, then the fade of the query slot
// the settings choose.
TEST_F(LensFlare, EmissionThroughTheQuery)
{
	// Nobody hands this module to the pool. Its existence is enough for query reads and cancels to
	// arrive here, as the counts below show.
	oCLensQueryModule module;
	oCCountedLensPipeline* pipeline = new oCCountedLensPipeline();
	oCLensRenderLayer* layer = new oCLensRenderLayer(); // the pipeline deletes it
	pipeline->AddLayer(*layer);
	oCLensFlareRuntimePool pool;
	pool.AddToLayer(*layer, true);
	float owner = 1.f;
	struct oSOwner
	{
		// A pointer rather than a value, so that assigning owner changes what the next emission
		// reports without setting the callback again.
		float* m_pIntensity;
		void Emit(oSLensFlareEmissionParam& p) const
		{
			p.m_v3Position = oCVec3(1.f, 2.f, 3.f);
			p.m_fIntensity = *m_pIntensity;
		}
	} emitter{&owner};
	pool.m_oEmissionCall = oCTCall1<oSLensFlareEmissionParam&>(&emitter, &oSOwner::Emit);

	// Without a primitive the owner's values pass unchanged.
	oSLensFlareEmissionParam plain;
	owner = 0.7f;
	pool.ComputeEmissionPositionAndDirection(plain);
	EXPECT_EQ(plain.m_fIntensity, 0.7f);

	oCQueryRenderLayerPrim prim;
	pool.m_pQueryPrim = &prim;
	struct oSCase
	{
		char const* m_szWhy;
		bool m_bLastFrame;
		// With the last-frame setting on, the rows read the slot opposite to the counter's parity:
		// counter 2 goes to slot 1, counter 3 to slot 0.
		unsigned m_uCounter, m_uSlot;
		float m_fOwner;
		uint32_t m_uExpected;
		uint32_t m_uState;
		bool m_bReady;
		uint32_t m_uResult;
		float m_fIntensity;
		unsigned m_uReads, m_uCancels;
	};
	uint32_t const ended = oCRenderQueryParams::Ended, idle = oCRenderQueryParams::Idle;
	// The rows share one pool and one primitive, so their order counts. The pending row gets 0.5
	// from the 40 of 100 that slot 1 gave in the second row, not from the 25 of 100 read just
	// before in slot 0: the last ratio is kept per slot.
	oSCase const cases[] = {
		{"no query issued yet: hidden", true, 2, 1, 1.f, 0, idle, true, 0, 0.f, 0, 0},
		{"last frame's slot, 40 of 100 seen", true, 2, 1, 1.f, 100, ended, true, 40, 0.5f, 1, 0},
		{"odd frame: slot 0", true, 3, 0, 0.8f, 100, ended, true, 60, 0.8f, 1, 0},
		{"same frame's slot 0 without the setting", false, 3, 0, 1.f, 100, ended, true, 25, 0.f, 1, 0},
		{"still pending: the ratio read before", true, 2, 1, 1.f, 100, ended, false, 0, 0.5f, 1, 0},
		{"owner at 0: inactive, the pending query cancelled", true, 2, 1, 0.f, 100, ended, true, 0, 0.f, 0, 1},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		oCRenderSettings::Grab().m_bLastFrameLensFlareQuery = c.m_bLastFrame;
		pipeline->SetCounter(c.m_uCounter);
		owner = c.m_fOwner;
		// Only the slot under test is set up; the other one keeps what an earlier row left in it.
		oSQueryRenderLayerSlot& slot = prim.m_aSlots[c.m_uSlot];
		slot.m_uExpectedSamples = c.m_uExpected;
		slot.m_oQuery.m_uState = c.m_uState;
		module.m_bReady = c.m_bReady;
		module.m_uResult = c.m_uResult;
		// Set back for each row, so the expected counts are those of a single emission.
		module.m_uReads = module.m_uCancels = 0;
		oSLensFlareEmissionParam param;
		pool.ComputeEmissionPositionAndDirection(param);
		EXPECT_NEAR(param.m_fIntensity, c.m_fIntensity, 1e-5f);
		EXPECT_EQ(module.m_uReads, c.m_uReads);
		// By the last row slot 0 has had its answer, so the one cancel expected is for the query
		// still marked Ended in slot 1.
		EXPECT_EQ(module.m_uCancels, c.m_uCancels);
		// The primitive follows the owner's intensity, not the faded one. In the first row the
		// flare is at 0 and the primitive stays enabled; were it switched off there, no query
		// could ever bring the flare back.
		EXPECT_EQ(prim.m_bEnabled, c.m_fOwner > 0.f);
		// The emitter's position is passed on to the primitive in every row, even when the owner
		// is at 0.
		EXPECT_EQ(prim.m_v3Position.m_fZ, 3.f);
	}
	// The pool leaves the layer while the layer still exists, since ClearLayers deletes it.
	pool.RemoveFromLayer();
	pipeline->ClearLayers();
	delete pipeline;
}

namespace
{
	// Draws keep the mesh buffer they drew, in order; layers' prepare and
	// end are lines of their own.
	class oCLensDrawModule : public oCRecording3dRenderModule
	{
	public:
		void PrepareRender(oIRenderLayer&, oCGfxView const&) override { m_asCalls.emplace_back("Prepare"); }
		void EndRender(oIRenderLayer&, oCGfxView const&) override { m_asCalls.emplace_back("End"); }
		void ApplyRenderStates(oCRenderStates const& states) override
		{
			m_asCalls.emplace_back("States");
			m_oLastStates = states.GetRenderState();
			// Kept on its own because the depth test is read from the full set of states and not
			// from the render state copied above.
			m_uLastZTest = states.m_uZTest;
		}
		void DrawPrimitive(oCDrawPrimitiveEx const& primitive, oCRenderContext* context, oCRenderEffect* effect) override
		{
			// The base call writes the "Draw" line that the expected sequences contain. The list
			// below adds only which buffer it was, for comparing addresses.
			oCRecording3dRenderModule::DrawPrimitive(primitive, context, effect);
			m_apDrawn.push_back(primitive.m_pMeshBuffer);
		}
		std::vector<oCMeshBuffer const*> m_apDrawn;
		oCRenderState m_oLastStates;
		unsigned m_uLastZTest = 99;
	};

	class LensLayerRender : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			m_pShader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_pMaterial = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			// The material gets its shader by hand, so no material file is needed for the layer to
			// find a variant to draw with.
			m_pMaterial->m_pShader = m_pShader;
			m_pTexture = oCTexture::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			m_oView.SetSize(oCUInt2(320, 240));
			m_oCamera.SetPosition(oCVec3(0.f, 0.f, -5.f));
			m_oCamera.SetTarget(oCVec3(0.f, 0.f, 0.f));
			m_oLayer.m_pCamera = &m_oCamera;
		}
		void TearDown() override
		{
			// The module still remembers the last primitive drawn. It is emptied first so that it
			// refers to nothing released below.
			m_oModule.m_oLastDrawn = oCDrawPrimitiveEx();
			m_pTexture.Clear();
			m_pMaterial.Clear();
			m_pShader.Clear();
			oCGraphicResourceTest::TearDown();
			oFlushGraphicLibraries();
		}
		// The calls of one frame, parameter uploads only as their stage-0 line.
		std::vector<std::string> Frame()
		{
			m_oModule.m_asCalls.clear();
			m_oModule.m_apDrawn.clear();
			m_oLayer.Render(m_oPipeline, m_oView);
			std::vector<std::string> calls;
			// The prefix "Apply " ends in a space, so "ApplyMaterial ?" and
			// "ApplyRenderStates"-like names pass the first test. Of the uploads only "Apply 0:
			// u_texture" stays, and installs and uninstalls are dropped.
			for (std::string const& call : m_oModule.m_asCalls)
				if (call.compare(0, 6, "Apply ") != 0 || call == "Apply 0: u_texture")
					if (call.compare(0, 7, "Install") != 0 && call.compare(0, 9, "Uninstall") != 0)
						calls.push_back(call);
			return calls;
		}
		void Add(oCTestLensRuntime& quad, float size, bool flag)
		{
			quad.m_fSize = size;
			// The key is set before the quad enters the layer, so it goes straight to its final
			// group and no group for an empty key is made on the way.
			quad.SetMaterialAndTexture(m_pMaterial, m_pTexture);
			m_oLayer.AddQuad(quad, flag);
		}

		oCLensDrawModule m_oModule;
		oCTResourcePtr<oCShader> m_pShader;
		oCTResourcePtr<oCMaterial> m_pMaterial;
		oCTResourcePtr<oCTexture> m_pTexture;
		oCGfxView m_oView;
		oCCamera m_oCamera;
		oCRenderPipeline m_oPipeline;
		oCTestLensRuntime m_aQuads[3]; // outlive the layer, which takes them out
		oCLensRenderLayer m_oLayer;
	};

	std::vector<std::string> const c_asOneDraw = {"Bind", "ApplyMaterial ?", "Apply 0: u_texture", "States", "Draw", "Unbind", "UnApplyMaterial ?"};
	std::vector<std::string> Expected(std::vector<std::vector<std::string>> const& draws)
	{
		// Prepare and End stand once around all draws, however many there are; an empty list of
		// draws gives just these two.
		std::vector<std::string> calls = {"Prepare"};
		for (auto const& draw : draws)
			calls.insert(calls.end(), draw.begin(), draw.end());
		calls.emplace_back("End");
		return calls;
	}
} // namespace

// One draw per group, the newest group first, its mesh refilled in place
// from the group's quads, newest first, in the variant and states of a
// screen-space additive pass.
TEST_F(LensLayerRender, GroupsDrawNewestFirst)
{
	std::vector<oCTestLensRuntime const*> order;
	oCTestLensRuntime &a = m_aQuads[0], &b = m_aQuads[1], &c = m_aQuads[2];
	for (oCTestLensRuntime* q : {&a, &b, &c})
		q->m_pOrder = &order;
	// The order of adding fixes the order of the groups: a opens the first, b the second because
	// of its flag, and c joins b.
	Add(a, 0.1f, false);
	Add(b, 0.2f, true);
	Add(c, 0.3f, true);
	ASSERT_EQ(m_oLayer.GetGroups().GetLength(), 2u) << "same key, two flags";
	oSLensQuadGroup* const older = a.GetGroup();
	oSLensQuadGroup* const newer = b.GetGroup();
	EXPECT_EQ(Frame(), Expected({c_asOneDraw, c_asOneDraw}));
	ASSERT_EQ(m_oModule.m_apDrawn.size(), 2u);
	EXPECT_EQ(m_oModule.m_apDrawn[0], newer->m_pMeshBuffer.Get()) << "the newest group first";
	EXPECT_EQ(m_oModule.m_apDrawn[1], older->m_pMeshBuffer.Get());
	EXPECT_EQ(order, (std::vector<oCTestLensRuntime const*>{&c, &b, &a})) << "the newest quad first";
	EXPECT_TRUE(b.m_bFlag && c.m_bFlag && !a.m_bFlag) << "each group's flag";
	EXPECT_FLOAT_EQ(a.m_fAspect, 320.f / 240.f);
	// Two quads of four vertices each, b and c, in one buffer and so in one draw.
	EXPECT_EQ(newer->m_pMeshBuffer->GetVertexCount(), 8u);
	EXPECT_EQ(newer->m_pTextureParam->m_tValue.Get(), m_pTexture.Get());

	// If nothing was drawn the word is 0 and the next check fails, instead of the first entry of a
	// possibly empty list being read.
	oCShaderCompileParam const word(m_oModule.m_pLastDrawnVariant ? m_pShader->GetVariants()[0].m_u64Word : 0);
	EXPECT_EQ(word.Get(oCShaderCompileParam::NoVertexTransform), 1u);
	EXPECT_EQ(word.Get(oCShaderCompileParam::LightCount), 6u);
	EXPECT_EQ(word.Get(oCShaderCompileParam::CustomizeOutColor), 0u);
	EXPECT_EQ(m_oModule.m_oLastStates.m_aTargets[0].m_uBlendMode, unsigned(oSBlendMode::Additive));
	EXPECT_TRUE(m_oModule.m_oLastStates.m_aTargets[0].m_bColorWrite);
	EXPECT_EQ(m_oModule.m_uLastZTest, unsigned(oSZTestMode::None));

	// The next frame rebuilds the same buffers to the same size.
	oCMeshBuffer const* const buffer = newer->m_pMeshBuffer.Get();
	order.clear();
	Frame();
	EXPECT_EQ(newer->m_pMeshBuffer.Get(), buffer);
	EXPECT_EQ(buffer->GetVertexCount(), 8u) << "cleared, not appended to";
	EXPECT_EQ(buffer->GetTriangleCount(), 4u);
}

// Frames that draw nothing still prepare and end the layer once.
TEST_F(LensLayerRender, FramesThatDrawNothing)
{
	oCTestLensRuntime& empty = m_aQuads[0];
	Add(empty, 0.f, false);
	EXPECT_EQ(Frame(), Expected({})) << "a quad that adds nothing: no draw";
	EXPECT_EQ(m_oLayer.GetGroups().GetLength(), 1u) << "and its group stays";

	oCTestLensRuntime& full = m_aQuads[1];
	// Same key and flag as the empty quad, so both share one group, and the frames below differ
	// only in the camera or the material.
	Add(full, 0.5f, false);
	m_oCamera.SetOrthographic(true);
	std::vector<oCTestLensRuntime const*> order;
	full.m_pOrder = &order;
	EXPECT_EQ(Frame(), Expected({})) << "an orthographic camera";
	EXPECT_TRUE(order.empty()) << "builds nothing";
	m_oCamera.SetOrthographic(false);
	m_oLayer.m_pCamera = nullptr;
	EXPECT_EQ(Frame(), Expected({})) << "no camera";
	// The camera is put back before the material is taken away, so the next empty frame can only
	// be due to the material.
	m_oLayer.m_pCamera = &m_oCamera;

	// This moves the quad into a group of its own without a material, while the empty quad stays
	// in the old one. Neither group has anything to draw.
	full.SetMaterial(oCTResourcePtr<oCMaterial>());
	EXPECT_EQ(Frame(), Expected({})) << "a group without material";
	full.SetMaterial(m_pMaterial);

	m_oLayer.RemoveQuad(empty);
	m_oLayer.RemoveQuad(full);
	EXPECT_TRUE(Frame().empty()) << "no group: not even prepared";
}
