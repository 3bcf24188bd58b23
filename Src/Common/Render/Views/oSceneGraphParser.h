#pragma once
// oCSceneGraphParser: the draw-primitive handler of a view layer. For each
// primitive the scene graph inserts it decides which pass receives it: the
// pass forced by the object's override or by its material (only a pass of
// the parser's own layer, when it has one), else each automatic pass that
// accepts the material's alpha mode, in order, until an exclusive one took
// it. Culled primitives reach no pass; shadow casters reach the layer's
// shadow use first, culled or not (their shadow may still fall in view).
//
//     parser.RegisterAutoPass(layer.AddDefaultOpaquePass(), false);
//     graph.GrabRenderCache().InsertRenderableObjectsToPipeline(parser);
//
// The view layer owns its parser and points it at its lights, culler,
// shadow use and camera. Main thread only (the graph buffers worker
// insertions and replays them here).
//
// The reflection copy (the class's CopyCreateObject) copies every pointer,
// the buffered primitives and the list of automatic passes: the copy routes
// to the same passes, which it does not own.

#include "Kernel/Containers/oVector.h"
#include "Reflection/oRegisterClass.h"
#include "Render/Draw/oDrawPrimitiveHandler.h"

class oCRenderPass;
class oCRenderPipeline;
class oCSceneGraph;
class oCShadowLayerUse;
class oCViewRenderLayer;

class oCSceneGraphParser : public oIDrawPrimitiveHandler
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oCSceneGraphParser, 218286782)
public:
	oCSceneGraphParser() = default;
	oCSceneGraphParser(oCSceneGraphParser const&) = default;
	oCSceneGraphParser& operator=(oCSceneGraphParser const&) = delete;

	// Shadows (step 1) then the layer.
	bool _InsertPrimitive(oCDrawPrimitive const& primitive) override;
	bool _InsertPrimitiveForLayer(oCDrawPrimitive const& primitive) override;
	// Hands a shadow caster to the shadow use; true when the primitive casts shadows.
	bool _InsertPrimitiveForShadow(oCDrawPrimitive const& primitive) override;

	oCRenderLightConfig const* GetLightConfig() const override { return m_pLightConfig; }
	oCMaterial* GetErrorMaterial() const override { return m_pErrorMaterial; }
	oCCamera const* GetCamera() const override { return m_pCamera; }
	oIRenderCuller* GetCuller() const override { return m_pCuller; }

	// Every renderable object of the graph, on the calling thread, lists 0 to 3.
	void HarvestSceneGraphNodes(oCSceneGraph& graph);
	// Another layer's pass makes the parser accept forced passes of any layer.
	void RegisterAutoPass(oCRenderPass* pass, bool atFront);
	oCTVector<oCRenderPass*> const& GetAutoPasses() const { return m_apAutoPasses; }

	// Null accepts forced passes of every layer.
	oCViewRenderLayer* m_pOwningLayer = nullptr;
	oCShadowLayerUse* m_pShadowUse = nullptr;
	oCRenderLightConfig* m_pLightConfig = nullptr;
	oCMaterial* m_pErrorMaterial = nullptr;
	oCRenderPipeline* m_pPipeline = nullptr;
	oIRenderCuller* m_pCuller = nullptr;
	oCCamera const* m_pCamera = nullptr;

private:
	bool _IsCulled(oCDrawPrimitive const& primitive) const;

	oCTVector<oCRenderPass*> m_apAutoPasses;
};
