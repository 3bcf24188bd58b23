/*
 * Tests the layer that draws a camera's view of a scene graph: sorting primitives into passes,
 * harvesting lights, asking for shadow maps, and the order of calls in a frame. A frame runs
 * Update, then InsertObjects, then Render and PostRender; most tests stop after the first two and
 * put primitives in through the layer's parser by hand. A recording module writes the draw calls
 * as lines, and a recording cache notes shadow requests without lending anything. The later tests
 * cover the pool behind the batches, the parser's reflection copy, moving passes to another layer
 * and life inside a pipeline.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Recording3dRenderModule.h"
#include "RecordingRenderModule.h"
#include "Basis/oCamera.h"
#include "Kernel/Containers/oAlloc.h"
#include "Render/Module/oGfxView.h"
#include "Render/Scene/oLight.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Views/oRenderPass.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Views/oSceneGraphParser.h"
#include "Render/Views/oViewRenderLayer.h"

namespace
{
	// Writes the view calls of a frame as lines beside the draw lines.
	class oCViewRecordingModule : public oCRecording3dRenderModule
	{
	public:
		// The overload that takes a view and the one that takes a size write different lines, so a
		// trace shows which of the two was called.
		void PrepareRender(oIRenderLayer&, oCGfxView const&) override { m_asCalls.push_back("PrepareRender"); }
		void PrepareRender(oIRenderLayer&, oCUInt2 const&) override { m_asCalls.push_back("PrepareRender size"); }
		void EndRender(oIRenderLayer&, oCGfxView const&) override { m_asCalls.push_back("EndRender"); }
		void Clear(oCColor const& c, bool colour, bool depth, bool stencil) override
		{
			// The line names just the buffers, so the colour is kept apart for the tests to
			// compare.
			m_cLastClear = c;
			m_asCalls.push_back(std::string("Clear") + (colour ? " colour" : "") + (depth ? " depth" : "") + (stencil ? " stencil" : ""));
		}
		void SetProjection(oCMatrix4 const& m) override
		{
			// Still handed to the base, because FrameTrace reads the matrix back with
			// GetProjection after the frame. Without this the getter would not see it.
			oIRenderModule::SetProjection(m);
			m_asCalls.push_back("SetProjection");
		}
		void SetModelView(oCMatrix4 const& m) override
		{
			oIRenderModule::SetModelView(m);
			m_asCalls.push_back("SetModelView");
		}
		void ApplyRenderStates(oCRenderStates const& states) override
		{
			// Writes the blend mode of target 0 alone, which is enough to tell passes apart: the
			// opaque pass gives "States blend 0".
			m_asCalls.push_back("States blend " + std::to_string(states.GetRenderState().m_aTargets[0].m_uBlendMode));
		}
		bool DecompressDepth(oCTexture&) override
		{
			m_asCalls.push_back("DecompressDepth");
			return true;
		}
		oCColor m_cLastClear;
	};

	// Records what the view asks of its shadow cache.
	class oCRecordingShadowCache : public oCShadowLayerCache
	{
	public:
		bool CreateOrDeleteShadowLayer(oCRenderPipeline&, oC3dLightBase const& light, oCRenderLight& record, oCCamera const&,
			oCGfxView const&, oCShadowLayerUse&, bool, unsigned depthFormat) override
		{
			// Keeps the addresses, so a test can check that the cache was given the very record
			// stored in the light config and not a copy of it.
			m_aRequests.push_back({&light, &record, depthFormat});
			// Refuses each request, so no layer is made or lent and the harvest goes on without
			// shadows.
			return false;
		}
		void RecclaimShadowLayers(oCShadowLayerUse& use) override
		{
			++m_iReclaims;
			// The base still does the work, so layers put into the use object by hand would really
			// move to the cache.
			oCShadowLayerCache::RecclaimShadowLayers(use);
		}
		struct oSRequest
		{
			oC3dLightBase const* m_pLight;
			oCRenderLight* m_pRecord;
			unsigned m_uFormat;
		};
		std::vector<oSRequest> m_aRequests;
		int m_iReclaims = 0;
	};

	// A lent shadow layer that keeps what reaches it.
	class oCCountingShadowLayer : public oCShadowRenderLayer
	{
	public:
		// Does not call the base, so nothing is batched. It keeps the address of the primitive,
		// which must outlive the checks made on it.
		bool AddObject(oCDrawPrimitive const& primitive) override
		{
			m_apReceived.push_back(&primitive);
			return true;
		}
		std::vector<oCDrawPrimitive const*> m_apReceived;
	};

	class ViewRenderLayer : public oCGraphicResourceTest
	{
	protected:
		void SetUp() override
		{
			m_oSaved = oCRenderSettings::Get();
			m_oView.SetSize(oCUInt2(1280, 720));
			m_pShader = oCShader::Request(c_rrDynamicResourceRef, oCRscRequest(0));
			// The index of a material is its alpha mode, so Primitive(4, ...) gets an additive
			// one. The modes 5 to 7 exist to try values without a default pass.
			for (unsigned mode = 0; mode < 8; ++mode)
			{
				m_apMaterials[mode] = oCMaterial::Request(c_rrDynamicResourceRef, oCRscRequest(0));
				m_apMaterials[mode]->m_pShader = m_pShader;
				m_apMaterials[mode]->m_uAlphaMode = mode;
			}
			m_oModule.SetErrorMaterial(m_apMaterials[0].Get());
			m_pLayer = oNew<oCViewRenderLayer>();
			m_pLayer->SetName(oCTStrLiteral<char>("Base Layer"));
			m_pLayer->SetCamera(&m_oCamera);
			m_pLayer->SetSceneGraph(&m_oGraph);
			// Replaces the cache a pipeline would lend, so that the tests can read the requests.
			m_pLayer->SetExternalShadowCache(&m_oCache);
		}
		void TearDown() override
		{
			// The layer goes first, with its passes and batches that refer to the materials. The
			// module then lets go of its error material before the references to the materials are
			// cleared.
			oDelete(m_pLayer);
			m_oModule.SetErrorMaterial(nullptr);
			for (auto& m : m_apMaterials)
				m.Clear();
			m_pShader.Clear();
			oCRenderSettings::Grab() = m_oSaved;
			oCGraphicResourceTest::TearDown();
		}
		// The bounds are kept as a pointer, not copied: the box must live as long as the primitive
		// or a batch entry made from it.
		oCDrawPrimitive Primitive(unsigned alphaMode, oCBox3 const* bounds)
		{
			oCDrawPrimitive p;
			p.m_pMaterial = m_apMaterials[alphaMode].Get();
			p.SetWorldBounds(bounds);
			return p;
		}
		template <class T>
		T& Place(oCVec3 const& position)
		{
			T* light = oNew<T>();
			m_oGraph.AttachToRootNode(*light);
			light->SetTranslation(position);
			// The graph has to be updated after the light is moved; until then its world position
			// does not follow the new translation.
			m_oGraph._UpdateSceneGraph();
			return *light;
		}
		// Update has to come first: it prepares the camera, the culling and the lights that the
		// insertion relies on. Nothing is drawn, so the passes keep what is inserted afterwards.
		void Frame()
		{
			m_pLayer->Update(m_oPipeline, m_oView);
			m_pLayer->InsertObjects();
		}
		// Adds up the batches, because a pass splits its primitives by shader variant and one
		// batch alone may not hold them all.
		static unsigned Count(oCMaterialRenderPass const& pass)
		{
			unsigned n = 0;
			for (unsigned i = 0; i < pass.GetBatchCount(); ++i)
				n += pass.GetBatch(i).GetLength();
			return n;
		}

		oCRenderSettings m_oSaved;
		oCViewRecordingModule m_oModule;
		oCRenderPipeline m_oPipeline;
		oCGfxView m_oView;
		oCCamera m_oCamera;
		oCSceneGraph m_oGraph;
		oCRecordingShadowCache m_oCache;
		oCTResourcePtr<oCShader> m_pShader;
		oCTResourcePtr<oCMaterial> m_apMaterials[8];
		oCViewRenderLayer* m_pLayer = nullptr;
		// At the origin, in the default camera's view.
		oCBox3 m_b3Near{oCVec3(-1.f, -1.f, -1.f), oCVec3(1.f, 1.f, 1.f)};
		// Far behind the camera at (10, 10, 10).
		oCBox3 m_b3Behind{oCVec3(100.f, 100.f, 100.f), oCVec3(101.f, 101.f, 101.f)};
	};
}

TEST_F(ViewRenderLayer, AlphaModesPickTheDefaultPasses)
{
	oCAutoMaterialRenderPass* opaque = m_pLayer->AddDefaultOpaquePass();
	oCAutoMaterialRenderPass* transparent = m_pLayer->AddDefaultTransparentPass();
	oCAutoMaterialRenderPass* additive = m_pLayer->AddDefaultAdditivePass();
	struct
	{
		unsigned m_uMode;
		oCMaterialRenderPass* m_pPass;
		char const* m_szWhy;
	} const rows[] = {
		{0, opaque, "opaque"},
		{1, opaque, "binary goes with opaque"},
		{2, transparent, "blend"},
		{3, nullptr, "mode 3: no default pass"},
		{4, additive, "additive"},
		{7, nullptr, "an unknown mode is accepted by no pass"},
	};
	// Run once before any insertion, so that primitives are culled against the camera of this
	// view.
	Frame();
	for (auto const& row : rows)
	{
		oCDrawPrimitive const p = Primitive(row.m_uMode, &m_b3Near);
		EXPECT_EQ(m_pLayer->GrabParser().InsertPrimitive(p), row.m_pPass != nullptr) << row.m_szWhy;
		for (oCMaterialRenderPass* pass : {opaque, transparent, additive})
		{
			EXPECT_EQ(Count(*pass), pass == row.m_pPass ? 1u : 0u) << row.m_szWhy << " in " << pass->GetName().GetPtr();
			// Empties the pass so that the next row counts from zero.
			pass->ForceClearObjectLists();
		}
	}
	// A non-exclusive pass lets the next accepting pass have it too.
	oCAutoMaterialRenderPass* second = m_pLayer->AddDefaultOpaquePass();
	oCDrawPrimitive const p = Primitive(0, &m_b3Near);
	m_pLayer->GrabParser().InsertPrimitive(p);
	EXPECT_EQ(Count(*second), 0u) << "the first opaque pass is exclusive";
	// Until here the first pass held 1 and the second 0. The next insertion goes to both, which
	// makes 2 and 1.
	opaque->m_bExclusive = false;
	m_pLayer->GrabParser().InsertPrimitive(p);
	EXPECT_EQ(Count(*opaque), 2u);
	EXPECT_EQ(Count(*second), 1u);
}

TEST_F(ViewRenderLayer, CullingForcedPassesAndShadowCasters)
{
	oCAutoMaterialRenderPass* opaque = m_pLayer->AddDefaultOpaquePass();
	oCMaterialRenderPass* manual = m_pLayer->AddManualOpaquePass(oCTStrLiteral<char>("Manual"));
	oCViewRenderLayer other;
	oCMaterialRenderPass* foreign = other.AddManualOpaquePass(oCTStrLiteral<char>("Foreign"));
	oCCountingShadowLayer shadow;
	// Put into the use object by hand, as if the cache had lent it, so it receives what the parser
	// passes on to shadows.
	m_pLayer->GrabShadowUse().GrabLayers().InsertFirst(&shadow);
	Frame();
	oCSceneGraphParser& parser = m_pLayer->GrabParser();

	oCDrawPrimitive caster = Primitive(0, &m_b3Behind);
	caster.m_bCastsShadows = true;
	// The result speaks for the view alone. False does not mean that the primitive went nowhere,
	// as the next check shows.
	EXPECT_FALSE(parser.InsertPrimitive(caster)) << "culled for the view";
	EXPECT_EQ(shadow.m_apReceived.size(), 1u) << "a culled caster still reaches the shadows";
	EXPECT_EQ(Count(*opaque), 0u);
	EXPECT_FALSE(parser.InsertPrimitiveForLayer(caster));
	EXPECT_EQ(shadow.m_apReceived.size(), 1u) << "the layer-only insertion skips the shadows";

	oCMaterialOverride override;
	oCDrawPrimitive forced = Primitive(4, &m_b3Near);
	forced.m_pMaterialOverride = &override;
	// A forced pass overrides the choice by alpha mode, so this primitive of mode 4 does not need
	// a pass that accepts additive materials.
	override.m_pForcedPass = manual;
	EXPECT_TRUE(parser.InsertPrimitive(forced));
	EXPECT_EQ(Count(*manual), 1u) << "an additive primitive forced into an opaque manual pass";
	override.m_pForcedPass = foreign;
	EXPECT_FALSE(parser.InsertPrimitive(forced)) << "a pass of another layer";
	EXPECT_EQ(Count(*foreign), 0u);
	// Without an owner the parser cannot tell foreign passes from its own and takes them all.
	// TransferAutoPassExtractionTo leaves the target's parser in this state, since it then feeds
	// passes of two layers.
	parser.m_pOwningLayer = nullptr;
	EXPECT_TRUE(parser.InsertPrimitive(forced)) << "no owning layer: any layer's pass";
	EXPECT_EQ(Count(*foreign), 1u);
	forced.SetWorldBounds(&m_b3Behind);
	EXPECT_FALSE(parser.InsertPrimitive(forced)) << "forced but culled";
	// The object is on the stack and the layer lives until TearDown, so it must leave the list
	// before this test returns.
	m_pLayer->GrabShadowUse().GrabLayers().Remove(&shadow);
}

TEST_F(ViewRenderLayer, HarvestOrderSkipsRejectionsAndShadowRequests)
{
	// Lists run from their head: the light added to the graph last first.
	oC3dOmniLight& omniA = Place<oC3dOmniLight>(oCVec3(0.f, 0.f, 0.f));
	oC3dOmniLight& omniB = Place<oC3dOmniLight>(oCVec3(1.f, 0.f, 0.f));
	// The other omni light is left without shadows, so of the two just this one may show up among
	// the requests.
	omniB.m_bCastsShadows = true;
	oC3dSpotLight& spot = Place<oC3dSpotLight>(oCVec3(0.f, 0.f, 0.f));
	spot.m_bCastsShadows = true;
	oC3dDirectionalLight& sun = Place<oC3dDirectionalLight>(oCVec3(0.f, 0.f, 0.f));
	sun.m_bCastsShadows = true;
	oC3dAmbientLight& ambient = Place<oC3dAmbientLight>(oCVec3(0.f, 0.f, 0.f));
	ambient.m_bCastsShadows = true; // ambient lights never ask for a map

	// The two NaN rows pin the way the comparisons are written. A NaN distance must be refused, as
	// by a test that keeps a light if its distance is above 0; a NaN intensity must pass, as by a
	// test that drops it if the intensity is 0 or less.
	struct
	{
		char const* m_szWhy;
		std::function<void()> m_fnSetUp;
		// Counts after the harvest. A dropped light is either rejected, which adds to the last
		// number, or skipped, which adds to none: an omni light of the deferred path gives 1 omni
		// and 0 rejected, a directional one 0 directional and 1 rejected.
		unsigned m_uOmni, m_uSpot, m_uDirectional, m_uAmbient, m_uRejected;
	} const rows[] = {
		{"all kept", [] {}, 2, 1, 1, 1, 0},
		{"omni of max distance 0", [&] { omniA.m_fDistMax = 0.f; }, 1, 1, 1, 1, 1},
		{"omni of negative max distance", [&] { omniA.m_fDistMax = -3.f; }, 1, 1, 1, 1, 1},
		{"omni of NaN max distance", [&] { omniA.m_fDistMax = std::numeric_limits<float>::quiet_NaN(); }, 1, 1, 1, 1, 1},
		{"omni outside the view", [&] { omniA.SetTranslation(oCVec3(500.f, 500.f, 500.f)); m_oGraph._UpdateSceneGraph(); }, 1, 1, 1, 1, 1},
		{"omni not visible", [&] { omniA.SetVisible(false); }, 1, 1, 1, 1, 1},
		{"omni of another layer", [&] { omniA.m_sLayerName = oCTStrLiteral<char>("Other"); }, 1, 1, 1, 1, 1},
		{"omni of this layer", [&] { omniA.m_sLayerName = oCTStrLiteral<char>("Base Layer"); }, 2, 1, 1, 1, 0},
		{"omni dark", [&] { omniA.m_fDiffuseIntensity = 0.f; }, 1, 1, 1, 1, 1},
		{"omni of a NaN intensity is not dark", [&] { omniA.m_fDiffuseIntensity = std::numeric_limits<float>::quiet_NaN(); }, 2, 1, 1, 1, 0},
		{"omni of the deferred path only: skipped", [&] { omniA.m_eRenderPipeline = oSLightRenderPipeline::Deferred; }, 1, 1, 1, 1, 0},
		{"spot of range 0", [&] { spot.m_fRange = 0.f; }, 2, 0, 1, 1, 1},
		{"dark spot of kind 0", [&] { spot.m_fDiffuseIntensity = 0.f; }, 2, 0, 1, 1, 1},
		{"dark spot of kind 1 still harvested", [&] {
			 // Darkness drops a spot of kind 0 only, so this one must still be counted.
			 spot.m_fDiffuseIntensity = 0.f;
			 spot.m_iSpotKind = 1;
		 },
			2, 1, 1, 1, 0},
		{"dark directional: skipped", [&] { sun.m_fDiffuseIntensity = 0.f; }, 2, 1, 0, 1, 0},
		{"directional of the deferred path: rejected", [&] { sun.m_eRenderPipeline = oSLightRenderPipeline::Deferred; }, 2, 1, 0, 1, 1},
		{"dark ambient: rejected", [&] { ambient.m_fDiffuseIntensity = 0.f; }, 2, 1, 1, 0, 1},
	};
	m_pLayer->AddDefaultOpaquePass();
	for (auto const& row : rows)
	{
		// Every row starts from lit, visible lights of both paths.
		for (oC3dLightBase* light : std::initializer_list<oC3dLightBase*>{&omniA, &omniB, &spot, &sun, &ambient})
		{
			light->SetVisible(true);
			light->m_fDiffuseIntensity = 1.f;
			// An empty layer name fits any layer; a name that is set must equal the name of the
			// layer.
			light->m_sLayerName.Clear();
			light->m_eRenderPipeline = oSLightRenderPipeline::Both;
		}
		// Undoes what earlier rows did to distance, position, range and kind. A new row that
		// changes another property needs its reset here as well, or it spoils the rows after it.
		omniA.m_fDistMax = 20.f;
		omniA.SetTranslation(oCVec3(0.f, 0.f, 0.f));
		m_oGraph._UpdateSceneGraph();
		spot.m_fRange = 20.f;
		spot.m_iSpotKind = 0;
		// Has to run after the reset and before the frame that harvests the lights.
		row.m_fnSetUp();
		m_oCache.m_aRequests.clear();
		Frame();
		oCRenderLightConfig const& config = m_pLayer->GetLightConfig();
		EXPECT_EQ(config.GetCount(oCRenderLightConfig::Omni), row.m_uOmni) << row.m_szWhy;
		EXPECT_EQ(config.GetCount(oCRenderLightConfig::Spot), row.m_uSpot) << row.m_szWhy;
		EXPECT_EQ(config.GetCount(oCRenderLightConfig::Directional), row.m_uDirectional) << row.m_szWhy;
		EXPECT_EQ(config.GetCount(oCRenderLightConfig::Ambient), row.m_uAmbient) << row.m_szWhy;
		EXPECT_EQ(config.GetRejectedCount(), row.m_uRejected) << row.m_szWhy;
	}
	// The first row again: order and the shadow requests (3 omni and spot, 32 directional).
	for (oC3dLightBase* light : std::initializer_list<oC3dLightBase*>{&omniA, &spot, &sun})
		light->m_fDiffuseIntensity = 1.f;
	// The ambient light stays dark from the last row. That does no harm, as the checks below look
	// at omni lights and shadow requests alone.
	spot.m_iSpotKind = 0;
	sun.m_eRenderPipeline = oSLightRenderPipeline::Both;
	m_oCache.m_aRequests.clear();
	Frame();
	oCRenderLightConfig const& config = m_pLayer->GetLightConfig();
	EXPECT_EQ(config.GetLight(oCRenderLightConfig::Omni, 0).m_pLight, &omniB) << "the last added first";
	EXPECT_EQ(config.GetLight(oCRenderLightConfig::Omni, 1).m_pLight, &omniA);
	// Three requests out of five lights: the first omni light casts no shadows and ambient lights
	// do not ask. An assertion, because the lines below index the list.
	ASSERT_EQ(m_oCache.m_aRequests.size(), 3u);
	EXPECT_EQ(m_oCache.m_aRequests[0].m_pLight, &omniB);
	EXPECT_EQ(m_oCache.m_aRequests[0].m_uFormat, 3u);
	// The request must carry the record inside the config, because a lent shadow is written into
	// the record it is given.
	EXPECT_EQ(m_oCache.m_aRequests[0].m_pRecord, &config.GetLight(oCRenderLightConfig::Omni, 0));
	EXPECT_EQ(m_oCache.m_aRequests[1].m_pLight, &spot);
	EXPECT_EQ(m_oCache.m_aRequests[1].m_uFormat, 3u);
	EXPECT_EQ(m_oCache.m_aRequests[2].m_pLight, &sun);
	EXPECT_EQ(m_oCache.m_aRequests[2].m_uFormat, 32u);
	// No requests when shadows are off or prevented.
	oCRenderSettings::Grab().m_bShadows = false;
	m_oCache.m_aRequests.clear();
	Frame();
	EXPECT_TRUE(m_oCache.m_aRequests.empty());
}

TEST_F(ViewRenderLayer, A129thVisibleOmniLightIsRejected)
{
	// x runs over 0 to 4, close to the origin and in view, so the limit on the count is the only
	// reason left to reject one.
	for (int i = 0; i < 129; ++i)
		Place<oC3dOmniLight>(oCVec3(float(i % 5), 0.f, 0.f));
	m_pLayer->AddDefaultOpaquePass();
	Frame();
	// The limit is 128 omni lights: the one too many is counted as rejected and does not push out
	// another.
	EXPECT_EQ(m_pLayer->GetLightConfig().GetCount(oCRenderLightConfig::Omni), 128u);
	EXPECT_EQ(m_pLayer->GetLightConfig().GetRejectedCount(), 1u);
}

TEST_F(ViewRenderLayer, FrameTrace)
{
	// Each row sets up a layer and a camera and names the clear that must follow. Together they
	// give the order of precedence: the layer's own colour, then the fog colour if fog is on, then
	// the camera's clear colour.
	struct
	{
		char const* m_szWhy;
		std::function<void(oCViewRenderLayer&, oCCamera&)> m_fnSetUp;
		char const* m_szClear; // null: no clear
		oCColor m_cColour;
	} const rows[] = {
		{"the camera's clear colour", [](oCViewRenderLayer&, oCCamera& c) { c.SetClearColor(oCColor(0.f, 0.f, 1.f, 1.f)); }, "Clear colour depth",
			oCColor(0.f, 0.f, 1.f, 1.f)},
		{"the fog colour with fog on", [](oCViewRenderLayer&, oCCamera& c) {
			 c.SetFog(true, 10.f, 20.f);
			 c.SetFogColor(oCColor(0.f, 1.f, 0.f, 1.f));
		 },
			"Clear colour depth", oCColor(0.f, 1.f, 0.f, 1.f)},
		{"the layer's own colour wins", [](oCViewRenderLayer& l, oCCamera& c) {
			 c.SetFog(true, 10.f, 20.f);
			 l.SetOwnClearColor(true, oCColor(1.f, 0.f, 0.f, 1.f));
		 },
			"Clear colour depth", oCColor(1.f, 0.f, 0.f, 1.f)},
		{"depth only: transparent black", [](oCViewRenderLayer& l, oCCamera&) { l.m_bNoColorClear = true; }, "Clear depth", oCColor(0.f, 0.f, 0.f, 0.f)},
		{"no clear at all", [](oCViewRenderLayer& l, oCCamera&) { l.m_bNoColorClear = l.m_bNoDepthClear = true; }, nullptr, oCColor()},
	};
	for (auto const& row : rows)
	{
		// New for each row, since fog, colours and clear flags would otherwise carry over into the
		// next.
		oCViewRenderLayer layer;
		oCCamera camera;
		layer.SetCamera(&camera);
		layer.SetSceneGraph(&m_oGraph);
		layer.SetExternalShadowCache(&m_oCache);
		layer.AddDefaultOpaquePass();
		layer.AddDefaultTransparentPass();
		row.m_fnSetUp(layer, camera);
		// Zeroed before Update, so the 1 expected below is the total for Update, InsertObjects and
		// Render together.
		m_oCache.m_iReclaims = 0;
		layer.Update(m_oPipeline, m_oView);
		layer.InsertObjects();
		oCDrawPrimitive const p = Primitive(0, &m_b3Near);
		layer.GrabParser().InsertPrimitive(p);
		// Lines from the update and the insertion are dropped; what follows comes from Render
		// alone.
		m_oModule.m_asCalls.clear();
		layer.Render(m_oPipeline, m_oView);
		std::vector<std::string> expected = {"PrepareRender"};
		if (row.m_szClear)
			expected.push_back(row.m_szClear);
		// The opaque pass's states and its one batch; the empty transparent pass draws nothing.
		for (char const* line : {"SetProjection", "SetModelView", "States blend 0", "Bind"})
			expected.push_back(line);
		// Must be an assertion: the next line steps expected.size() entries into the list and
		// would run past the end of a shorter one.
		ASSERT_GE(m_oModule.m_asCalls.size(), expected.size()) << row.m_szWhy;
		// Compares the beginning only. The draw lines after "Bind" come from the base recorder and
		// are not pinned here.
		EXPECT_EQ(std::vector<std::string>(m_oModule.m_asCalls.begin(), m_oModule.m_asCalls.begin() + expected.size()), expected) << row.m_szWhy;
		EXPECT_EQ(m_oModule.m_asCalls.back(), "EndRender") << row.m_szWhy;
		// Without a clear the module still holds the colour of an earlier row, so there is nothing
		// to compare.
		if (row.m_szClear)
		{
			EXPECT_EQ(m_oModule.m_cLastClear, row.m_cColour) << row.m_szWhy;
		}
		// The matrices are worked out again straight from the camera, apart from the layer, and
		// must match exactly. In the fog rows the fog ends at 20, which must not show up as the
		// far distance.
		oCMatrix4 view, projection;
		camera.ComputeViewMatrix(view);
		camera.ComputeProjectionMatrix(m_oView.GetSize(), projection, false, false);
		EXPECT_EQ(m_oModule.GetModelView(), view);
		EXPECT_EQ(m_oModule.GetProjection(), projection) << "the fog's far distance never shortens the far plane";
		EXPECT_EQ(m_oCache.m_iReclaims, 1) << "the shadow layers go back after the passes";
		layer.PostRender(m_oPipeline, m_oView);
		EXPECT_EQ(m_oCache.m_iReclaims, 2) << "and again after the post-render";
	}
	// Without a camera a disabled layer clears its target to black, an enabled one does nothing.
	m_pLayer->SetCamera(nullptr);
	m_oModule.m_asCalls.clear();
	m_pLayer->Render(m_oPipeline, m_oView);
	EXPECT_TRUE(m_oModule.m_asCalls.empty());
	m_pLayer->SetEnabled(false);
	m_pLayer->Render(m_oPipeline, m_oView);
	EXPECT_EQ(m_oModule.m_asCalls, (std::vector<std::string>{"Clear colour depth"}));
	// Opaque black, with alpha 1, unlike the transparent black of the depth-only clear above.
	EXPECT_EQ(m_oModule.m_cLastClear, oCColor(0.f, 0.f, 0.f, 1.f));
}

TEST_F(ViewRenderLayer, BatchesByVariantAndTransparentFarthestFirst)
{
	oCAutoMaterialRenderPass* opaque = m_pLayer->AddDefaultOpaquePass();
	oCAutoMaterialRenderPass* transparent = m_pLayer->AddDefaultTransparentPass();
	Frame();
	// Binary materials discard: a variant of their own.
	oCDrawPrimitive const plain = Primitive(0, &m_b3Near), binary = Primitive(1, &m_b3Near);
	for (oCDrawPrimitive const* p : {&plain, &binary, &plain})
		m_pLayer->GrabParser().InsertPrimitive(*p);
	ASSERT_EQ(opaque->GetBatchCount(), 2u);
	EXPECT_LT(opaque->GetBatchVariant(0), opaque->GetBatchVariant(1)) << "batches in variant address order";
	// Which variant comes first depends on addresses and can differ between runs, so the lengths
	// are not tied to an index. A sum of 3 with unequal parts leaves just 2 and 1.
	EXPECT_EQ(opaque->GetBatch(0).GetLength() + opaque->GetBatch(1).GetLength(), 3u);
	EXPECT_NE(opaque->GetBatch(0).GetLength(), opaque->GetBatch(1).GetLength());

	// Three blended boxes along the camera's line of sight: drawn farthest first.
	oCVec3 const eye = m_oCamera.GetEyePosition();
	oCBox3 boxes[3];
	// Fractions of the way from the origin to the eye, so 0.1 is farthest from the eye and 0.9
	// nearest. They are out of order on purpose: the insertion order 0.5, 0.1, 0.9 is sorted
	// neither way.
	float const t[3] = {0.5f, 0.1f, 0.9f};
	for (int i = 0; i < 3; ++i)
	{
		oCVec3 const c = eye * t[i];
		boxes[i] = oCBox3(c - oCVec3(0.1f, 0.1f, 0.1f), c + oCVec3(0.1f, 0.1f, 0.1f));
		// The primitive is a temporary, so the batch has to hold its own copy. Its bounds still
		// point into boxes, which is why that array is declared outside the loop.
		m_pLayer->GrabParser().InsertPrimitive(Primitive(2, &boxes[i]));
	}
	m_pLayer->Render(m_oPipeline, m_oView);
	// Rendering empties the batches; sort before, by rendering the pass alone.
	for (int i = 0; i < 3; ++i)
		m_pLayer->GrabParser().InsertPrimitive(Primitive(2, &boxes[i]));
	ASSERT_EQ(transparent->GetBatchCount(), 1u);
	// GetBatch hands out a const reference, while sorting reorders the entries in place. The
	// result should be boxes 1, 0, 2.
	const_cast<oCDrawPrimitiveBatch&>(transparent->GetBatch(0)).SortByDistance(eye, oERenderSortType::FarthestFirst);
	// Comparing the address of the box identifies the primitive, because the pointer to the bounds
	// is carried along unchanged.
	EXPECT_EQ(transparent->GetBatch(0).GetPrimitive(0).GetWorldBounds(), &boxes[1]) << "t 0.1: nearest the origin, farthest from the eye";
	EXPECT_EQ(transparent->GetBatch(0).GetPrimitive(2).GetWorldBounds(), &boxes[2]);
	EXPECT_EQ(transparent->m_eSortType, oERenderSortType::FarthestFirst);
}

TEST_F(ViewRenderLayer, BatchEntriesComeFromThePassPoolAndStayPut)
{
	oCAutoMaterialRenderPass* opaque = m_pLayer->AddDefaultOpaquePass();
	Frame();
	// A reference to the live pool, so the counts below follow each insertion.
	oCFreeAllocator const& pool = opaque->GetEntryPool();
	EXPECT_EQ(pool.GetBlockCount(), 0u) << "no block before the first entry";
	oCDrawPrimitive const p = Primitive(0, &m_b3Near);
	m_pLayer->GrabParser().InsertPrimitive(p);
	ASSERT_EQ(opaque->GetBatchCount(), 1u);
	oCDrawPrimitiveEx const* first = &opaque->GetBatch(0).GetPrimitive(0);
	for (int i = 0; i < 200; ++i)
		m_pLayer->GrabParser().InsertPrimitive(p);
	EXPECT_EQ(&opaque->GetBatch(0).GetPrimitive(0), first) << "an entry does not move while the batch grows";
	// The first entry and the 200 after it make 201. One block holds 200, so a second is needed:
	// 400 entries in all, of which 400 - 201 = 199 are free.
	EXPECT_EQ(pool.GetBlockCount(), 2u) << "201 entries in blocks of 200";
	EXPECT_EQ(pool.GetObjectCount(), 400u);
	EXPECT_EQ(pool.GetFreeCount(), 199u);

	// Steady frames: the emptied entries are handed out again.
	for (int frame = 0; frame < 3; ++frame)
	{
		// Stands for the end of a frame: it empties the batches and gives their entries back,
		// while the pool keeps both of its blocks.
		opaque->PostRender();
		EXPECT_EQ(pool.GetFreeCount(), 400u) << "every entry back in the pool";
		for (int i = 0; i < 201; ++i)
			m_pLayer->GrabParser().InsertPrimitive(p);
		// The length is exactly 201, so nothing is left over from the frame before.
		EXPECT_EQ(opaque->GetBatch(0).GetLength(), 201u);
		EXPECT_EQ(pool.GetBlockCount(), 2u) << "no new block in a steady frame";
	}
	// The batches give their entries back before the pass's pool goes
	// (the leak checker sees the rest).
}

TEST_F(ViewRenderLayer, TheParsersReflectionCopySharesThePasses)
{
	oCAutoMaterialRenderPass* opaque = m_pLayer->AddDefaultOpaquePass();
	oCAutoMaterialRenderPass* additive = m_pLayer->AddDefaultAdditivePass();
	Frame();
	oCSceneGraphParser& parser = m_pLayer->GrabParser();
	parser.m_pPipeline = &m_oPipeline; // as when the layer joins a pipeline
	// Each call adds another buffered primitive, so these are two entries with different values,
	// and the copy can be checked for both count and order.
	parser._BufferPrimitive().m_uOrientType = 3;
	parser._BufferPrimitive().m_uOrientType = 4;

	oIMetaClass const* meta = parser.GetMetaClass();
	ASSERT_NE(meta, nullptr);
	EXPECT_EQ(parser.GetClassId(), 218286782u);
	// Copies through the class's reflection data, which knows the real type, hence the cast. The
	// copy is given back below through the same meta class and not with delete.
	oCSceneGraphParser* copy = static_cast<oCSceneGraphParser*>(meta->CopyCreateObject(&parser));
	ASSERT_NE(copy, nullptr);
	// Passes, shadow use, light config, culler and camera are shared: the copy holds the same
	// pointers and not objects of its own.
	EXPECT_EQ(copy->m_pOwningLayer, parser.m_pOwningLayer);
	EXPECT_EQ(copy->m_pShadowUse, parser.m_pShadowUse);
	EXPECT_EQ(copy->GetLightConfig(), parser.GetLightConfig());
	EXPECT_EQ(copy->GetErrorMaterial(), parser.GetErrorMaterial());
	EXPECT_NE(copy->GetErrorMaterial(), nullptr);
	EXPECT_EQ(copy->m_pPipeline, &m_oPipeline);
	EXPECT_EQ(copy->GetCuller(), parser.GetCuller());
	EXPECT_EQ(copy->GetCamera(), &m_oCamera);
	ASSERT_EQ(copy->GetBufferedCount(), 2u);
	EXPECT_EQ(copy->GetBufferedPrimitive(1).m_uOrientType, 4u);
	ASSERT_EQ(copy->GetAutoPasses().GetLength(), 2u);
	EXPECT_EQ(copy->GetAutoPasses()[0], opaque);
	EXPECT_EQ(copy->GetAutoPasses()[1], additive);

	// The copy routes to the same passes; destroying it leaves them whole.
	EXPECT_TRUE(copy->InsertPrimitiveForLayer(Primitive(4, &m_b3Near)));
	EXPECT_EQ(Count(*additive), 1u);
	// The copy goes while the original is still in use. If it freed the shared passes, the
	// insertion and the count below would touch dead objects.
	meta->DestroyObject(copy);
	parser._ResetBuffer();
	EXPECT_TRUE(parser.InsertPrimitiveForLayer(Primitive(0, &m_b3Near)));
	EXPECT_EQ(Count(*opaque), 1u);
}

TEST_F(ViewRenderLayer, PassNamesTransferAndCamera)
{
	m_pLayer->AddDefaultOpaquePass();
	// Passes without a name or with a leading tilde still exist in the layer; they are just not
	// listed.
	m_pLayer->AddManualOpaquePass(oCTStrLiteral<char>(""));
	m_pLayer->AddManualAdditivePass(oCTStrLiteral<char>("~Hidden"));
	oCMaterialRenderPass* glow = m_pLayer->AddManualAdditivePass(oCTStrLiteral<char>("Glow"));
	oCTVector<oCTString<char>> names, second;
	m_pLayer->ListPassNames(names, second);
	EXPECT_TRUE(second.IsEmpty());
	ASSERT_EQ(names.GetLength(), 2u) << "an empty name and a tilde name are left out";
	// Listed names have the form layer, dot, pass, whereas FindPassByName on the layer takes the
	// name of the pass alone.
	EXPECT_STREQ(names[0].GetPtr(), "Base Layer.Opaque");
	EXPECT_STREQ(names[1].GetPtr(), "Base Layer.Glow");
	EXPECT_EQ(m_pLayer->FindPassByName(oCTStrLiteral<char>("Glow")), glow);
	EXPECT_EQ(m_pLayer->FindPassByName(oCTStrLiteral<char>("None")), nullptr);

	oCViewRenderLayer target;
	oCAutoMaterialRenderPass* own = target.AddDefaultOpaquePass();
	oCAutoMaterialRenderPass* moved = m_pLayer->AddDefaultTransparentPass();
	m_pLayer->TransferAutoPassExtractionTo(target, false);
	oCTVector<oCRenderPass*> const& order = target.GrabParser().GetAutoPasses();
	// Two passes moved and one was there before. The manual passes of the source are not among
	// them, since only automatic passes are filled by a parser.
	ASSERT_EQ(order.GetLength(), 3u);
	EXPECT_EQ(order[1], moved) << "the transferred passes come first, in their order";
	EXPECT_EQ(order[2], own);
	EXPECT_FALSE(moved->m_bExclusive);
	EXPECT_EQ(target.GrabParser().m_pOwningLayer, nullptr);
	// The source layer no longer inserts objects itself and reads the target's lights.
	Place<oC3dAmbientLight>(oCVec3(0.f, 0.f, 0.f));
	target.SetCamera(&m_oCamera);
	target.SetSceneGraph(&m_oGraph);
	// Only the target is updated. The source sees the ambient light because its config refers to
	// the target's.
	target.Update(m_oPipeline, m_oView);
	EXPECT_TRUE(m_pLayer->GetLightConfig().IsRef());
	EXPECT_EQ(m_pLayer->GetLightConfig().GetCount(oCRenderLightConfig::Ambient), 1u);

	oCCamera other;
	m_pLayer->SetCamera(&other);
	// The layer must pass a new camera on to its parser, which would otherwise go on using the old
	// one.
	EXPECT_EQ(m_pLayer->GrabParser().GetCamera(), &other);
	oCGfxView wide;
	wide.SetSize(oCUInt2(1280, 720));
	// The ratio is height over width: 720 / 1280 = 0.5625.
	EXPECT_FLOAT_EQ(wide.GetRatio(), 0.5625f);
}

TEST_F(ViewRenderLayer, APipelineLendsItsShadowCacheAndDrawsTheLayer)
{
	oCRenderPipeline pipeline;
	oCViewRenderLayer* layer = new oCViewRenderLayer;
	layer->SetCamera(&m_oCamera);
	layer->SetSceneGraph(&m_oGraph);
	layer->AddDefaultOpaquePass();
	layer->SetOutput(true);
	pipeline.AddLayer(*layer);
	// Unlike in the fixture no external cache is set, so the layer takes the one of the pipeline
	// it joins.
	EXPECT_EQ(layer->GetShadowCache(), &pipeline.GrabShadowLayerCache());
	// A layer without a name is found under a substitute name. The pipeline's lookup wants the
	// full name, with layer and pass.
	EXPECT_EQ(pipeline.FindRenderPassByName(oCTStrLiteral<char>("UNNAMED Render Layer.Opaque")), layer->GetPasses()[0]);
	// Has to run after AddLayer and before Render, which goes through the layers in this order.
	pipeline._ComputeLayersOrdering();
	m_oModule.m_asCalls.clear();
	pipeline.Render(m_oView);
	// Looks for single lines and not a whole list, because the pipeline may write others around
	// those of the layer.
	EXPECT_NE(std::find(m_oModule.m_asCalls.begin(), m_oModule.m_asCalls.end(), "PrepareRender"), m_oModule.m_asCalls.end());
	EXPECT_NE(std::find(m_oModule.m_asCalls.begin(), m_oModule.m_asCalls.end(), "EndRender"), m_oModule.m_asCalls.end());
	// Removed, the layer forgets the pipeline's cache, which goes with the pipeline.
	pipeline.RemoveLayer(*layer);
	// The cache is a part of the pipeline, so a pointer kept after the removal could outlive it.
	EXPECT_EQ(layer->GetShadowCache(), nullptr);
	// Added again first, so that the layer has a cache to give up when shadows are prevented.
	pipeline.AddLayer(*layer);
	layer->SetPreventShadows(true);
	EXPECT_EQ(layer->GetShadowCache(), nullptr) << "preventing shadows forgets the cache";
	pipeline.ClearLayers();
}
