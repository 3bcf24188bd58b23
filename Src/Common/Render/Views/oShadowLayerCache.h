#pragma once
// oCShadowLayerCache: the pool of shadow layers of one pipeline's views
// (Render/oShadowLayer.h has the layers and the use lists). The pipeline
// calls the frame steps around its layers:
//
//     update every layer ... cache.PostUpdate();
//     cache.PreRender(); render every layer ... cache.PostRender();
//
// View layers borrow one layer per shadow-casting light for the frame
// through their shadow use and give it back after drawing:
//
//     cache.CreateOrDeleteShadowLayer(pipeline, light, record, camera, view, use, false, 3);
//     ... use.AddPrimitive(caster); use.Render(pipeline, view); ...
//     cache.RecclaimShadowLayers(use);
//
// At most four layers exist per cache; they keep their target and
// materials and serve any light of the same specs (size factor, depth
// format) in later frames. Main thread only.

#include <cstdint>

#include "Kernel/Containers/oList.h"

class oC3dLightBase;
class oCCamera;
class oCGfxView;
class oCRenderLight;
class oCRenderPipeline;
class oCShadowLayerUse;
class oCShadowRenderLayer;
class oIMetaClass;

typedef oCTNodeList<oCShadowRenderLayer, 1> oTShadowLayerList;

// What makes two shadow layers interchangeable.
struct oCShadowRenderLayerSpecs
{
	uint32_t m_uSizeFactor = 1;
	uint32_t m_uDepthFormat = 3; // oSTexturePixelFormat: 3 omni and spot, 32 directional

	bool Fit(oCShadowRenderLayerSpecs const& o) const { return m_uSizeFactor == o.m_uSizeFactor && m_uDepthFormat == o.m_uDepthFormat; }
};

class oCShadowLayerCache
{
public:
	static constexpr unsigned c_uMaxLayers = 4;

	// Out of line: the layer list needs the complete layer class.
	oCShadowLayerCache();
	oCShadowLayerCache(oCShadowLayerCache const&) = delete;
	oCShadowLayerCache& operator=(oCShadowLayerCache const&) = delete;
	// Destroys its free layers (lent ones belong to their use until reclaimed).
	virtual ~oCShadowLayerCache();

	// Lends the light a layer of (its size factor, depthFormat) for the
	// frame and points the record at the layer's surface; false, the record
	// casting no shadow, when none can be had or for an omni light without
	// a frustum override.
	virtual bool CreateOrDeleteShadowLayer(oCRenderPipeline& pipeline, oC3dLightBase const& light, oCRenderLight& record,
		oCCamera const& camera, oCGfxView const& view, oCShadowLayerUse& use, bool useCastersMaterials, unsigned depthFormat);
	// A free layer of those specs, a new one while fewer than four exist, or
	// (all four made, none fitting) the free ones destroyed and made again;
	// null when all four are lent.
	oCShadowRenderLayer* GetUnusedShadowLayer(oCShadowRenderLayerSpecs const& specs, oCShadowLayerUse& use);
	// Every layer of the use to the end of the free list, in use order.
	virtual void RecclaimShadowLayers(oCShadowLayerUse& use);
	// After every layer's update and insertion; before the first layer
	// renders (neither has work here).
	virtual void PostUpdate() {}
	virtual void PreRender() {}
	// After the last layer rendered: a changed module default map size
	// destroys the free layers (when a size was recorded before) and records
	// the new one.
	virtual void PostRender();
	void Dealloc();

	// Only classes derived from the shadow layer; false otherwise.
	bool SetShadowLayerMetaClass(oIMetaClass const& metaClass);
	void SetShadowLayerUserData(void* data) { m_pUserData = data; }
	void SetFixedMapSize(int size) { m_iFixedMapSize = size; }

	unsigned GetCreatedCount() const { return m_uCreated; }
	oTShadowLayerList const& GetFreeLayers() const { return m_oFree; }

private:
	oCShadowRenderLayer* _NewLayer() const;
	static void _DeleteLayer(oCShadowRenderLayer* layer);

	oIMetaClass const* m_pLayerClass = nullptr; // null: oCShadowRenderLayer
	oTShadowLayerList m_oFree;
	unsigned m_uCreated = 0;
	unsigned m_uMaxCount = c_uMaxLayers;
	int m_iFixedMapSize = -1;
	unsigned m_uLastDefaultSize = 0;
	void* m_pUserData = nullptr;
};
