#pragma once
// oCDeferredPbrLightsRenderLayer: accumulates every deferred light into its
// target (one-one blending, no depth writes), reading the geometry buffers a
// view layer wrote earlier in the frame (its inputs). Each light is drawn with
// the material of its light type: ambient and spot lights as full-screen
// quads, omni lights as a sphere volume, directional lights with an extent
// box as a box volume; a volume reached by the camera's near plane falls back
// to a full-screen quad.
//
//     oCDeferredPbrLightsRenderLayer* lights = oNew<oCDeferredPbrLightsRenderLayer>();
//     lights->SetName(oCTStrLiteral<char>("Deferred Light Layer"));
//     lights->CreateColorAndLinkedDepthRt(view, gbufferDepth, oSTexturePixelFormat::RGBA16F, 2);
//     lights->OverrideDefaultLightTypeMaterial(myOmni, oSLightType::Omni);  // the layer owns it
//     lights->BindGeometryBuffers(*gbufferLayer);                             // u_MRT1-3, u_RawDepth
//     lights->AddInputDependency(*gbufferLayer);
//     lights->SetSceneGraph(&graph);
//     lights->SetCamera(&camera);
//     pipeline.AddLayer(*lights);
//
// A light is taken when its render-path mask has the deferred bit, it is
// visible itself, its diffuse intensity is not 0 and it passes its culling
// test. Lights whose intensity, colour, position or radius is not finite,
// and omni and spot lights of radius 0 or less, are skipped: they would
// poison the float target. A material index past its type's list takes
// slot 0. Drawing order: ambient, directional (by priority, smaller first),
// omni, spot; within a kind lights sharing a material bind it once.
//
// The target is not cleared as such. When the first light drawn is a
// full-screen pass of one of the layer's own default materials (one-one
// blending), it replaces what the target held, with blending and the depth
// test off: every pixel is written. Otherwise only what the last frame wrote
// is cleared (the union of its volumes' screen rectangles, the whole target
// after a full-screen pass), before the first draw or at the end; the whole
// target after creation, a new target or size and a lost context, and after
// ForgetLitArea. Each volume, and each omni or spot light drawn as a quad,
// is drawn within the scissor of its volume's or sphere's screen rectangle
// (they fade to nothing at their radius). Something else that writes into the target must call
// ForgetLitArea.
//
// "u_InvProj" carries the view matrix, not an inverse projection: the
// light shaders that read it expect the view matrix. Main thread only.

#include <cstdint>

#include "Kernel/Containers/oVector.h"
#include "Math/Geometry/oRect.h"
#include "Render/Scene/oLight.h"
#include "Render/Pipeline/oRenderLayer.h"

class oCCamera;
class oCMeshBuffer;
class oCRenderTarget;
class oCSceneGraph;
class oCTexture;
class oILightTypeMaterial;

class oCDeferredPbrLightsRenderLayer : public oCDependantRenderLayer
{
	oREFLECTED_VIRTUAL_CLASS(oCDeferredPbrLightsRenderLayer, oCDependantRenderLayer, 274893607)
public:
	static constexpr unsigned c_uTypeCount = 4;

	// The two volumes and the four default light type materials.
	oCDeferredPbrLightsRenderLayer();
	// Destroys every light type material of its lists.
	~oCDeferredPbrLightsRenderLayer() override;

	// Type 1 directional, 2 spot, 3 omni, any other ambient: destroys slot 0
	// of that list and puts the material there (the layer owns it). Null, or
	// the material already in slot 0, changes nothing: false.
	bool OverrideDefaultLightTypeMaterial(oILightTypeMaterial* material, int lightType);
	// Type 0 ambient, 2 spot, 3 omni, any other directional: appends it (the
	// layer owns it). Null is refused: false.
	bool AddNewLightTypeMaterial(oILightTypeMaterial* material, int lightType);
	// Every light type material of every list reads the geometry buffers of
	// that view layer's target (oILightTypeMaterial::BindGeometryBuffers);
	// false when the layer has no target yet. Call it again after replacing
	// or adding a material, or after the view layer's target changed.
	bool BindGeometryBuffers(oIRenderLayer const& gbufferLayer);
	// The list of a light type (0 ambient, 1 directional, 2 spot, 3 omni).
	oCTVector<oILightTypeMaterial*> const& GetLightTypeMaterials(unsigned lightType) const { return m_aapMaterials[lightType & 3]; }

	void Render(oCRenderPipeline& pipeline, oCGfxView const& view) override;
	void SetSceneGraph(oCSceneGraph* graph) override { m_pSceneGraph = graph; }
	oCSceneGraph* GetSceneGraph() const { return m_pSceneGraph; }
	void SetCamera(oCCamera* camera) { m_pCamera = camera; }
	oCCamera* GetCamera() const { return m_pCamera; }

	// Ambient and directional lights: true; others when there is no maximum
	// distance or the position lies within it.
	bool _IsLightVisible(oCCamera const& camera, oSLightRenderSettings const& light, oCVec3 const& position, float radius) const;
	static void _SortLightListByIntensity(oCTVector<oSLightRenderSettings>& list);
	static void _SortLightListByPriority(oCTVector<oSLightRenderSettings>& list);
	// -1, 0 or 1: material index (unsigned), then custom material address.
	static int CompareByMaterial(oSLightRenderSettings const& a, oSLightRenderSettings const& b);
	// -1, 0 or 1: priority, smaller first (signed).
	static int CompareByPriority(oSLightRenderSettings const& a, oSLightRenderSettings const& b);
	// -1, 0 or 1: diffuse intensity, larger first.
	static int CompareByIntensity(oSLightRenderSettings const& a, oSLightRenderSettings const& b);

	// The pixels the last frame wrote (bottom-left origin); empty when it wrote
	// none. Meaningful after a Render only.
	oCIntRect const& GetLitRect() const { return m_oLitRect; }
	// The next Render clears the whole target first.
	void ForgetLitArea() { m_bLitKnown = false; }

	// The lights of the last frame, per type (their storage is kept).
	oCTVector<oSLightRenderSettings> const& GetLightList(unsigned lightType) const { return m_aaLists[lightType & 3]; }
	// Unit sphere (radius 1 at 0) and box (-0.5, -0.5, 0) to (0.5, 0.5, 1).
	oCMeshBuffer* GetSphereVolume() const { return m_pSphere.Get(); }
	oCMeshBuffer* GetBoxVolume() const { return m_pBox.Get(); }

	float m_fUnused = 0.f;
	// Metres; omni and spot lights farther from the camera are not drawn. 0: no limit.
	float m_fMaxLightDistance = 0.f;
	uint64_t m_u64Unused = 0;

private:
	struct oSFrame;
	void _ConstructLightLists(oSFrame const& frame);
	template <class TLight>
	void _CreateLightList(oSFrame const& frame, oCTNodeList<TLight>& lights, oCTVector<oSLightRenderSettings>& out);
	void _DrawAllLights(oSFrame& frame, unsigned lightType);
	void _DrawLight(oSFrame& frame, unsigned lightType, oSLightRenderSettings& light, oILightTypeMaterial& typeMaterial);
	// Unbinds the run's material and marks again what its first light sent.
	void _EndMaterialRun(oSFrame& frame, oILightTypeMaterial* typeMaterial, oCMaterial* bound);
	// Before a draw: the old contents cleared unless this full-screen draw
	// replaces them (then true, and its states are applied).
	bool _BeginWrite(oSFrame& frame, bool fullScreen);
	void _ClearStale(oSFrame& frame);

	oSFrame* m_pFrame; // reused by every Render call
	oCSceneGraph* m_pSceneGraph = nullptr;
	oCCamera* m_pCamera = nullptr;
	oCTResourcePtr<oCMeshBuffer> m_pSphere;
	oCTResourcePtr<oCMeshBuffer> m_pBox;
	oCTVector<oILightTypeMaterial*> m_aapMaterials[c_uTypeCount];
	oCTVector<oSLightRenderSettings> m_aaLists[c_uTypeCount];
	// Slot 0 of a type still holds the layer's own material, whose shader
	// writes both targets on every pixel it draws.
	bool m_abOwnDefault[c_uTypeCount] = {true, true, true, true};
	// What the target holds from the last frame: valid while m_bLitKnown and
	// the target, its colours, its size and the context losses are the same.
	bool m_bLitKnown = false;
	oCIntRect m_oLitRect;
	oCRenderTarget const* m_pLitTarget = nullptr;
	oCTexture const* m_apLitColors[2] = {};
	oCUInt2 m_u2LitSize;
	unsigned m_uLitContextLosses = 0;
};
