#pragma once
// oCViewRenderLayer: draws a scene graph through one camera into its
// layer's target. Each frame it sets up the camera's matrices, frustum and
// culler, gathers the forward lights (and borrows shadow layers for the
// shadow-casting ones), lets the graph insert its objects through its parser
// and draws its passes in creation order:
//
//     oCViewRenderLayer* layer = oNew<oCViewRenderLayer>();
//     layer->AddDefaultOpaquePass();       // alpha modes 0, 1
//     layer->AddDefaultTransparentPass();  // 2, farthest first
//     layer->AddDefaultAdditivePass();     // 4
//     layer->SetCamera(&camera);
//     layer->SetSceneGraph(&graph);
//     pipeline.AddLayer(layer);            // Update, InsertObjects, Render, PostRender per frame
//
// Lights are gathered per kind from the graph's lists, at most 128 of a kind
// (the rest are counted rejected); a light of zero, negative or NaN range
// lights nothing and is rejected. Main thread only.

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Geometry/oPlane.h"
#include "Render/Scene/oLightsParams.h"
#include "Render/Scene/oRenderCuller.h"
#include "Render/Pipeline/oRenderLayer.h"
#include "Render/Views/oSceneGraphParser.h"
#include "Render/Views/oShadowLayer.h"

class oCAutoMaterialRenderPass;
class oCCamera;
class oCMaterialRenderPass;
class oCRenderPass;
class oCImRenderPassOpaque;
class oCSceneGraph;

class oCViewRenderLayer : public oCDependantRenderLayer
{
	oREFLECTED_VIRTUAL_CLASS(oCViewRenderLayer, oCDependantRenderLayer, 75659950)
public:
	static constexpr unsigned c_uLightsPerKind = 128;

	oCViewRenderLayer();
	~oCViewRenderLayer() override;

	// --- frame -------------------------------------------------------------------------
	void Update(oCRenderPipeline& pipeline, oCGfxView const& view) override;
	void _UpdateSetup(oCRenderPipeline& pipeline, oCGfxView const& view);
	void InsertObjects() override;
	void Render(oCRenderPipeline& pipeline, oCGfxView const& view) override;
	void PostRender(oCRenderPipeline& pipeline, oCGfxView const& view) override;
	void _SetPipeline(oCRenderPipeline* pipeline) override;
	void AddedToPipeline() override;
	void RemovingFromToPipeline() override;
	// The graph's lights of this layer's forward path into the configuration
	// (omni, spot, directional, ambient lists, each from its head), with a
	// shadow layer asked for each shadow caster kept.
	void HarvestForwardLights(oCRenderPipeline& pipeline, oCSceneGraph& graph, oCGfxView const& view);

	// --- passes (the layer owns them) ---------------------------------------------------
	oCMaterialRenderPass* AddManualOpaquePass(oCTStr<char> const& name);
	oCMaterialRenderPass* AddManualTransparentPass(oCTStr<char> const& name);
	oCMaterialRenderPass* AddManualAdditivePass(oCTStr<char> const& name);
	oCAutoMaterialRenderPass* AddDefaultOpaquePass();
	oCAutoMaterialRenderPass* AddDefaultTransparentPass();
	oCAutoMaterialRenderPass* AddDefaultAdditivePass();
	// Takes a pass made elsewhere (an override pass, the immediate renderer's).
	void AddPass(oCRenderPass* pass);
	// The debug renderer's pass "~DebugDraw" (oCImRenderPassOpaque), last.
	oCImRenderPassOpaque* AddDefaultImRenderOpaquePass();
	// Destroys one of this layer's passes; false (nothing done) for a pass
	// the layer does not hold.
	bool RemovePass(oCRenderPass* pass);
	bool IsViewRenderLayer() const override { return true; }
	oCRenderPass* FindPassByName(oCTStr<char> const& name) const override;
	// "Layer.Pass" of every pass whose name is not empty and does not start
	// with '~'; the second list is not touched.
	void ListPassNames(oCTVector<oCTString<char>>& names, oCTVector<oCTString<char>>& second) const override;
	oCTVector<oCRenderPass*> const& GetPasses() const { return m_apPasses; }
	// Another parser fills this layer's automatic passes from now on.
	void TransferAutoPassExtractionTo(oCSceneGraphParser& parser, bool atBack);
	void TransferAutoPassExtractionTo(oCViewRenderLayer& layer, bool atBack);
	// On: the layer walks no scene graph of its own; its passes get only what
	// another layer's extraction routes to them (objects forced into them).
	void SetNoOwnExtraction(bool on) { m_bExtractedElsewhere = on; }
	bool HasOwnExtraction() const { return !m_bExtractedElsewhere; }
	bool IsPreventingShadows() const { return m_bPreventShadows; }
	bool HasOwnClearColor() const { return m_bOwnClearColor; }
	oCColor const& GetOwnClearColor() const { return m_cOwnClearColor; }
	void ManualForceClear(oCUInt2 const& size);

	// --- configuration -----------------------------------------------------------------
	void SetCamera(oCCamera* camera)
	{
		m_pCamera = camera;
		m_oParser.m_pCamera = camera;
	}
	oCCamera* GetCamera() const { return m_pCamera; }
	void SetCullingCamera(oCCamera* camera) { m_pCullingCamera = camera; }
	oCCamera* GetCullingCamera() const { return m_pCullingCamera; }
	void SetSceneGraph(oCSceneGraph* graph) override;
	oCSceneGraph* GetSceneGraph() const { return m_pSceneGraph; }
	// Null: the built-in frustum culler.
	void SetCuller(oIRenderCuller* culler);
	oIRenderCuller* GetCuller() const { return m_pCuller; }
	void SetPreventShadows(bool prevent);
	void SetExternalShadowCache(oCShadowLayerCache* cache) { m_pShadowCache = cache; }
	oCShadowLayerCache* GetShadowCache() const { return m_pShadowCache; }
	void SetOwnClearColor(bool on, oCColor const& colour)
	{
		m_bOwnClearColor = on;
		m_cOwnClearColor = colour;
	}
	void SetOwnSize(oCUInt2 const& size) { m_oOwnSize = size; }

	oCRenderLightConfig& GrabLightConfig() { return m_oLightConfig; }
	oCRenderLightConfig const& GetLightConfig() const { return m_oLightConfig; }
	oCSceneGraphParser& GrabParser() { return m_oParser; }
	oCShadowLayerUse& GrabShadowUse() { return m_oShadowUse; }
	oCMatrix4 const& GetViewMatrix() const { return m_m4View; }
	oCMatrix4 const& GetProjectionMatrix() const { return m_m4Projection; }
	oCFrustum const& GetFrustum() const { return m_oFrustum; }
	oCMaterial* GetErrorMaterial() const { return m_pErrorMaterial; }

	bool m_bDecompressDepth = false;
	bool m_bUseLights = true;
	bool m_bHarvestLights = true;
	bool m_bUploadLightParams = true;
	bool m_bNoDepthClear = false;
	bool m_bNoColorClear = false;
	bool m_bShadowOption = false;

private:
	template <class TPass>
	TPass* _NewPass(oCTStr<char> const& name, bool automatic, void (oCRenderPass::*configure)());
	void _ReclaimShadows();

	oCRenderLightConfig m_oLightConfig{c_uLightsPerKind};
	oCTVector<oCRenderPass*> m_apPasses;
	oCTVector<oCAutoMaterialRenderPass*> m_apAutoPasses;
	bool m_bPreventShadows = false;
	bool m_bExtractedElsewhere = false;
	bool m_bKeepLightConfig = false;
	oCTVector<oCViewRenderLayer*> m_apLightSharers;
	bool m_bOwnClearColor = false;
	oCColor m_cOwnClearColor = oCColor(1.f, 1.f, 1.f, 1.f);
	oCMatrix4 m_m4View;
	oCMatrix4 m_m4Projection;
	oCFrustum m_oFrustum;
	oCSceneGraph* m_pSceneGraph = nullptr;
	oCCamera* m_pCamera = nullptr;
	oCCamera* m_pCullingCamera = nullptr;
	oIRenderCuller* m_pCuller;
	oCFrustumRenderCuller m_oFrustumCuller;
	float m_fNear = 0.f;
	float m_fFar = 0.f;
	oCUInt2 m_oOwnSize = oCUInt2(0, 0);
	oCMaterial* m_pErrorMaterial = nullptr;
	oCShadowLayerCache* m_pShadowCache = nullptr;
	oCShadowLayerUse m_oShadowUse;
	oCSceneGraphParser m_oParser;
};
