#pragma once
// oCQueryRenderLayer: once a frame, draws a small sphere for each registered
// primitive inside an occlusion query, and stores how many samples the
// sphere would cover if nothing hid it. Lens flares read the results to fade
// with their visibility.
//
//     oCQueryRenderLayerPrim prim;            // owned by the lens flare
//     prim.m_v3Position = flarePosition;
//     prim.m_fRadius = 0.2f;
//     queryLayer.RegisterPrimitive(prim);
//     ...                                     // each frame, after the layer rendered:
//     oSQueryRenderLayerSlot& s = prim.m_aSlots[1 - (pipeline.GetRenderCounter() & 1)];
//     if (s.m_oQuery.m_uState == oCRenderQueryParams::Ended) module.GetQueryValue(s.m_oQuery);
//     if (s.m_oQuery.m_uState == oCRenderQueryParams::Ready) s.m_fVisibility = s.m_oQuery.m_uResult / float(s.m_uExpectedSamples);
//     ...
//     queryLayer.UnregisterPrimitive(prim);   // cancels its pending queries
//
// The layer writes slot 0, or with "LastFrameLensFlareQuery" the slot of the
// frame counter's parity, so that a reader takes the other slot, issued a
// frame earlier. A slot whose previous result was never read is cancelled
// before it is issued again. The layer owns no primitive: unregistering and
// the layer's destruction cancel the queries still pending. Main thread only.

#include <cstdint>

#include "Math/Vectors/oVec.h"
#include "Render/Pipeline/oRenderLayer.h"
#include "Render/Module/oRenderModule.h"

class oCCamera;
class oCMeshBuffer;
class oCQueryRenderLayer;

// One query round of a primitive.
struct oSQueryRenderLayerSlot
{
	uint32_t m_uExpectedSamples = 0; // written by the layer: at least 1 once computed
	uint32_t m_uMeasuredSamples = 0; // written by the reader
	float m_fVisibility = 0.f;       // written by the reader
	oCRenderQueryParams m_oQuery;
};

class oCQueryRenderLayerPrim
{
public:
	oCQueryRenderLayerPrim() = default;
	// A copy takes the values, never the registration.
	oCQueryRenderLayerPrim(oCQueryRenderLayerPrim const& other)
		: m_v3Position(other.m_v3Position), m_bEnabled(other.m_bEnabled), m_fRadius(other.m_fRadius), m_aSlots{other.m_aSlots[0], other.m_aSlots[1]}
	{
	}
	oCQueryRenderLayerPrim& operator=(oCQueryRenderLayerPrim const&) = delete;

	oCVec3 m_v3Position = oCVec3(0.f, 0.f, 0.f); // world
	bool m_bEnabled = true;
	float m_fRadius = 0.f; // metres; not above 0: no query
	oSQueryRenderLayerSlot m_aSlots[2];

	// The layer it is registered with, kept by the layer (cleared when the
	// layer goes first), so an owner never reaches a layer that is gone.
	oCQueryRenderLayer* GetLayer() const { return m_pLayer; }

private:
	friend class oCQueryRenderLayer;
	oCQueryRenderLayer* m_pLayer = nullptr;
	unsigned m_uLayerIndex = 0;
};

class oCQueryRenderLayer : public oIRenderLayer
{
	oREFLECTED_VIRTUAL_CLASS(oCQueryRenderLayer, oIRenderLayer, 154260791)
public:
	// "Query layer", with its unit icosahedron.
	oCQueryRenderLayer();
	// Cancels the pending queries of the primitives still registered; frees none.
	~oCQueryRenderLayer() override;

	// Once each; a primitive registered again stays one entry. A primitive of
	// another layer leaves that one first.
	void RegisterPrimitive(oCQueryRenderLayerPrim& prim);
	// Cancels its pending queries; nothing for a primitive not registered
	// here. Constant time: the last primitive takes the place of the one
	// leaving.
	void UnregisterPrimitive(oCQueryRenderLayerPrim& prim);
	oCTVector<oCQueryRenderLayerPrim*> const& GetPrimitives() const { return m_apPrimitives; }
	// Not owned; the view's camera, set by the layer's owner. Without one
	// nothing is drawn.
	void SetCamera(oCCamera const* camera) { m_pCamera = camera; }
	oCCamera const* GetCamera() const { return m_pCamera; }
	oCMeshBuffer* GetSphereMesh() const { return m_pSphere.Get(); }

	// With a primitive registered: one query per enabled primitive of positive
	// radius, drawn with the module's white flat-colour material, depth test
	// less-or-equal, no depth writes, colour writes only with the render
	// settings' query flag.
	void Render(oCRenderPipeline& pipeline, oCGfxView const& view) override;

	// The samples a fully visible sphere covers in a target width pixels wide:
	// (width x d)^2 x pi x 0.35 with d the projected distance from the centre
	// to a point a radius to its left, at least 1 and at most the target's
	// pixels. False, nothing computed, when the centre's clip w is at most
	// 1e-7 (behind or at the eye).
	static bool ComputeExpectedSamples(oCMatrix4 const& viewProjection, oCVec3 const& position, oCVec3 const& left, float radius,
		oCUInt2 const& target, uint32_t& samples);

private:
	void _CancelPending(oCQueryRenderLayerPrim& prim);

	oCTVector<oCQueryRenderLayerPrim*> m_apPrimitives; // not owned
	oCCamera const* m_pCamera = nullptr;
	oCTResourcePtr<oCMeshBuffer> m_pSphere;
};
