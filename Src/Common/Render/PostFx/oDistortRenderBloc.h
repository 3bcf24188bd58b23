#pragma once
// Distortion: a pipeline bloc behind the transparent geometry that bends the
// frame behind distorting surfaces (heat haze, shock waves). Its settings
// class holds nothing beyond the base flags.
//
//     oIRenderLayer* bent = distort.CreateLayers(view, pipeline, *transparent, oSTexturePixelFormat::RGBA12);
//     distort.SetRenderCamera(&camera);     // every frame, with the culling camera and the graph
//
// The distortion buffer is not built yet: the bloc's one layer, "Distort
// Post Fx" at full size in RGBA12 (RGBA16 where that is not renderable),
// copies its input; the cameras and graph are kept for it. Main thread only.

#include "Render/Materials/oPixelFormat.h"
#include "Render/Pipeline/oRenderPipeline.h"

class oCGfxView;
class oCPostFxRenderLayer;

class oCDistortRenderBlocSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCDistortRenderBlocSettings, oIRenderPipelineSettings, 289834860)
public:
	// The base part only.
	bool Serialize(oISerializer& s) override;
	void ResetToDefault() override {}
	void LerpTo(oIRenderPipelineSettings const&, float) override {}
};

class oCDistortRenderBloc : public oIRenderPipelineBloc
{
public:
	oCDistortRenderBloc() = default;

	// Adds the bloc's layer behind input (see the header); format is not
	// used. Answers the layer.
	oIRenderLayer* CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input, oSTexturePixelFormat::Type format);
	oIRenderLayer* GrabLastLayer() override;
	void Destroy() override;

	void SetRenderCamera(oCCamera const* camera) { m_pRenderCamera = camera; }
	void SetCullingCamera(oCCamera const* camera) { m_pCullingCamera = camera; }
	void SetSceneGraph(oCSceneGraph* graph) { m_pSceneGraph = graph; }
	oCCamera const* GetRenderCamera() const { return m_pRenderCamera; }
	oCCamera const* GetCullingCamera() const { return m_pCullingCamera; }
	oCSceneGraph* GetSceneGraph() const { return m_pSceneGraph; }

protected:
	void _Activate() override {}
	void _Deactivate() override {}

private:
	oCPostFxRenderLayer* m_pLayer = nullptr;
	oCCamera const* m_pRenderCamera = nullptr;
	oCCamera const* m_pCullingCamera = nullptr;
	oCSceneGraph* m_pSceneGraph = nullptr;
};
