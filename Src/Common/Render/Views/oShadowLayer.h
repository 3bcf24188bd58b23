#pragma once
// Shadow maps of lights. A view layer borrows one shadow layer per
// shadow-casting light it keeps in a frame from its pipeline's cache,
// through its shadow use: the layer gets the light's matrices, receives the
// shadow casters the view inserts, renders its depth map before the view's
// own passes and goes back to the cache afterwards. The light's record
// points at the layer's surface (depth texture and world-to-map matrix) for
// the frame, which the lit shaders sample.
//
//     oCShadowLayerCache cache;                      // at most four layers
//     oCShadowLayerUse use;
//     cache.CreateOrDeleteShadowLayer(pipeline, light, record, camera, view, use, false, 3);
//     use.AddPrimitive(caster);                      // to every lent layer
//     use.Render(pipeline, view);                    // the depth maps
//     cache.RecclaimShadowLayers(use);
//
// Layers are kept and reused across frames and lights of the same specs
// (size factor, depth format); only their matrices change per frame. An
// omni light without a shadow frustum override gets no layer (its record
// casts no shadow): it has no direction to look along. Main thread only.

#include <cstdint>

#include "Kernel/Containers/oList.h"
#include "Math/Vectors/oMatrix.h"
#include "Render/Scene/oRenderCuller.h"
#include "Render/Pipeline/oRenderLayer.h"
#include "Render/Module/oRenderModule.h"
#include "Render/Views/oRenderPass.h"
#include "Render/Views/oShadowLayerCache.h"
#include "Render/Views/oShadowSurface.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oLibrary.h"

class oC3dLightBase;
class oCCamera;
class oCGfxView;
class oCMaterial;
class oCRenderLight;
class oCRenderPipeline;
class oCRenderTarget;
class oCShadowLayerUse;
class oIMetaClass;


// The one depth pass of a shadow layer: opaque and binary casters whose
// bounds its culler keeps, colour writes off.
class oCShadowRenderPass : public oCAutoMaterialRenderPass
{
public:
	oCShadowRenderPass();

	bool CanAddObject(oCDrawPrimitive const& primitive) const override;
	// Hands its frustum to its render context, then renders as a material pass.
	void Render() override;
	void SetProjection(oCMatrix4 const& projection) { m_m4LightProjection = projection; }
	// The light's view and projection: the frustum planes follow.
	void SetLightMatrices(oCMatrix4 const& view, oCMatrix4 const& projection);

	oIRenderCuller* m_pActiveCuller;
	oCFrustumRenderCuller m_oFrustumCuller;
	oCMatrix4 m_m4LightView;
	oCMatrix4 m_m4EyeView;
	oCMatrix4 m_m4LightProjection;
	oCFrustum m_oFrustum;
};

class oCShadowRenderLayer : public oIRenderLayer, public oCTNodeListNode<oCShadowRenderLayer, 1>
{
	oREFLECTED_VIRTUAL_CLASS(oCShadowRenderLayer, oIRenderLayer, 75659931)
public:
	oCShadowRenderLayer();
	~oCShadowRenderLayer() override;

	// Matrices of the record's light (directional: orthographic; spot, and
	// omni with a frustum override: perspective) and the pass's set-up.
	void Update(oCRenderPipeline& pipeline, oCGfxView const& view) override;
	void InsertObjects() override {}
	// The depth map, unless the shadows setting is off.
	void Render(oCRenderPipeline& pipeline, oCGfxView const& view) override;
	void PostRender(oCRenderPipeline& pipeline, oCGfxView const& view) override;
	virtual void OnSetUserDataFromPipeline(void*) {}
	// False when the pass refuses the primitive (culled, blended or additive).
	virtual bool AddObject(oCDrawPrimitive const& primitive);

	// A zero size is the best size for the specs' factor.
	void CreateShadow(unsigned mapSize, oCShadowRenderLayerSpecs const& specs);
	// The module's default size when it has one, else the factor times the
	// configured size ("ShadowMapSize", 2048 by default) within the largest
	// texture the module takes.
	unsigned ComputeBestMapSize(unsigned sizeFactor) const;
	oCUInt2 GetShadowSize() const;

	oCShadowRenderLayerSpecs GetSpecs() const { return oCShadowRenderLayerSpecs{m_oSurface.m_uSizeFactor, m_uDepthFormat}; }
	oCShadowSurface const& GetSurface() const { return m_oSurface; }
	oCShadowRenderPass const& GetPass() const { return m_oPass; }
	oCMaterial* GetShadowMaterial() const { return m_pShadowMaterial.Get(); }
	oCMaterial* GetBinaryShadowMaterial() const { return m_pBinaryShadowMaterial.Get(); }

	// The served light of this frame (set by the cache).
	oCCamera const* m_pCamera = nullptr;
	oCRenderLight* m_pRenderLight = nullptr;
	oIRenderCuller* m_pCullerOverride = nullptr;
	bool m_bUseCastersMaterials = false;
	oSRenderModuleCaps m_oCaps;
	// The class that made the layer, which destroys it (null: made with new).
	oIMetaClass const* m_pMadeBy = nullptr;

	// The matrices of a record (tests check them by hand). Spot: the cone's
	// half angle at least 0.1 radian (an override's angle as it is), far the
	// range (an override: (range + its distance to the light) x (tan + 1)).
	static void ComputeSpotMatrices(oCRenderLight const& record, oCMatrix4& view, oCMatrix4& projection);
	static void ComputeDirectionalMatrices(oCRenderLight const& record, oCMatrix4& view, oCMatrix4& projection);
	// view x projection x bias (clip space to 0..1).
	static oCMatrix4 ComputeShadowMatrix(oCMatrix4 const& view, oCMatrix4 const& projection);
	// (0, 0) for front-face culling, (20, 6) otherwise, times (bias + 1).
	static void ComputeDepthBias(bool frontFaceCulling, float shadowBias, float& factor, float& units);

private:
	oCShadowSurface m_oSurface;
	uint32_t m_uDepthFormat = 3;
	oCTResourcePtr<oCMaterial> m_pShadowMaterial;
	oCTResourcePtr<oCMaterial> m_pBinaryShadowMaterial;
	oCShadowRenderPass m_oPass;
};

// The layers one view layer borrowed this frame.
class oCShadowLayerUse
{
public:
	// Each lent layer's AddObject.
	void AddPrimitive(oCDrawPrimitive const& primitive);
	// Each lent layer renders, then its depth texture is decompressed.
	void Render(oCRenderPipeline& pipeline, oCGfxView const& view);
	void PostRender(oCRenderPipeline& pipeline, oCGfxView const& view);
	void PostUpdate() {}

	oTShadowLayerList& GrabLayers() { return m_oLayers; }
	unsigned GetLayerCount() const;
	bool IsBusy() const { return m_bBusy; }

private:
	oTShadowLayerList m_oLayers;
	bool m_bBusy = false;
};
