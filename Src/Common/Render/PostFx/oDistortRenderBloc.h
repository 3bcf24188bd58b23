#pragma once
// Distortion: a pipeline bloc behind the transparent geometry that bends the
// frame behind distorting surfaces (heat haze, shock waves). Its settings
// class holds nothing beyond the base flags.
//
//     oIRenderLayer* bent = distort.CreateLayers(view, pipeline, *transparent, oSTexturePixelFormat::RGBA12);
//     distort.SetRenderCamera(&camera);     // every frame, with the culling camera and the graph
//
// "Distortions" draws the pass "Distortion" (the objects whose material
// forces it) into an RGBA16F buffer cleared to opaque black that shares
// input's depth; "Distort Post Fx" (full size, RGBA12 or RGBA16 where that
// is not renderable) reads input's colour through that buffer's offsets. A
// black buffer bends nothing: the output is the input. Main thread only.

#include "Render/Materials/oPixelFormat.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Shaders/oShaderParamSet.h"

class oCCamera;
class oCGfxView;
class oCPostFxRenderLayer;
class oCSceneGraph;
class oCViewRenderLayer;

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

	// Adds the two layers behind input (see the header); format is not
	// used. Answers the post-effect layer.
	oIRenderLayer* CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input, oSTexturePixelFormat::Type format);
	oIRenderLayer* GrabLastLayer() override;
	// "v2ScreenSize" (1, 1) and "v2NearFar" (1, 100) on the post effect.
	void Init() override;
	// The camera's near and far, the post effect's texel.
	void Update(oCCamera const& camera) override;
	// Both layers.
	void UpdateAutoRenderTargetSizeFactor(float factor) override;
	// Removes the parameters and forgets the layers.
	void Destroy() override;

	// The distortion layer's camera (and its parser's), culling camera and graph.
	void SetRenderCamera(oCCamera* camera);
	void SetCullingCamera(oCCamera* camera);
	void SetSceneGraph(oCSceneGraph* graph);
	oCCamera const* GetRenderCamera() const { return m_pRenderCamera; }
	oCCamera const* GetCullingCamera() const { return m_pCullingCamera; }
	oCSceneGraph* GetSceneGraph() const { return m_pSceneGraph; }
	oCViewRenderLayer* GetDistortionLayer() const { return m_pDistortion; }
	oCPostFxRenderLayer* GetPostFxLayer() const { return m_pLayer; }

protected:
	void _Activate() override {}
	void _Deactivate() override {}

private:
	oCViewRenderLayer* m_pDistortion = nullptr;
	oCPostFxRenderLayer* m_pLayer = nullptr;
	oCVec2ShaderParamHolder m_oScreenSize;
	oCVec2ShaderParamHolder m_oNearFar;
	bool m_bParams = false;
	oCCamera* m_pRenderCamera = nullptr;
	oCCamera* m_pCullingCamera = nullptr;
	oCSceneGraph* m_pSceneGraph = nullptr;
};
