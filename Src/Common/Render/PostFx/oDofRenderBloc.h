#pragma once
// The separable depth of field: four layers behind a scene layer whose
// colour and depth it reads. A full-size pass turns the depth into a circle
// of confusion from four view-depth planes (sharp between the two sharp
// planes, fully blurred before the near blurry and past the far blurry one),
// a horizontal then a vertical blur spread each pixel up to a maximum radius,
// a fraction of the blur target's height, and a composite mixes the blurred
// image over the sharp one, the far blur weighted by the far mix factor.
//
//     oCDofRenderBloc dof;
//     oIRenderLayer* last = dof.CreateLayers(view, pipeline, *scene, false, oSTexturePixelFormat::RGBA16F);
//     dof.Init();                                   // every layer exists
//     pipeline.RegisterRenderPipelineBloc(dof);     // settings reach it
//     ...                                           // every frame: dof.Update(camera)
//     pipeline.UnregisterRenderPipelineBloc(dof);
//     dof.Destroy();                                // before the layers go
//
// Layers: "Dof-DepthToCoc PostFx" (the requested format, the input's colour
// and depth), "Dof-FirstPassBlur PostFx" and "Dof-SecondPassBlur PostFx"
// (view-size RGBA12 targets of one colour buffer, two with twoOutputs) and
// "Dof-Composite PostFx" (the requested format; FxTexture0 the circle of
// confusion layer, FxTexture1 and FxTexture2 the second blur's buffers).
// The settings' active flag does nothing: the bloc is always on. A view
// size change moves the blur radius only at the next ApplySettings. Main
// thread only.

#include "Render/Materials/oPixelFormat.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderPipelineSettings.h"
#include "Render/Shaders/oShaderParamSet.h"

class oCGfxView;
class oCPostFxRenderLayer;

class oCDofRenderBlocSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCDofRenderBlocSettings, oIRenderPipelineSettings, 257681285)
public:
	// The base part, the four planes, the maximum radius, then the far mix
	// (from minor version 1; older data keeps 10). A failed read or a value
	// that is not finite (a negative radius too) is refused (false, reported)
	// and every value keeps what it held.
	bool Serialize(oISerializer& s) override;
	void ResetToDefault() override;
	// The six values linearly; t is clamped to [0, 1] (a NaN counts as 0).
	void LerpTo(oIRenderPipelineSettings const& target, float t) override;

	float m_fNearBlurryPlaneZ = 0.f;
	float m_fNearSharpPlaneZ = 1.f;
	float m_fFarSharpPlaneZ = 100.f;
	float m_fFarBlurryPlaneZ = 200.f;
	// A fraction of the blur target's height.
	float m_fMaxCocRadius = 0.001f;
	float m_fFarMixFactor = 10.f;
};

class oCDofRenderBloc : public oIRenderPipelineBloc
{
public:
	// A ramp (blurry to sharp plane) narrower than this, in metres, is taken
	// as this wide: equal planes would make its normalisation infinite.
	static constexpr float c_fMinRampWidth = 1e-3f;

	oCDofRenderBloc() = default;
	~oCDofRenderBloc() override = default;

	// The four layers behind input; answers the composite.
	oIRenderLayer* CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input, bool twoOutputs,
		oSTexturePixelFormat::Type format);
	oIRenderLayer* GrabLastLayer() override;
	// The planes, normalisations, radius and far mix at their defaults.
	void Init() override;
	// "v2NearFar" = the camera's near and far planes.
	void Update(oCCamera const& camera) override;
	// Depth-of-field settings only; others are ignored.
	void ApplySettings(oIRenderPipelineSettings const& settings) override;
	void UpdateAutoRenderTargetSizeFactor(float factor) override;
	// Removes what Init added and forgets the layers (the pipeline frees them).
	void Destroy() override;

	// 1 / the ramp's width, the width at least c_fMinRampWidth.
	static float ComputeNormalize(float from, float to);

	oCPostFxRenderLayer* GetCocLayer() const { return m_pCoc; }
	oCPostFxRenderLayer* GetFirstBlurLayer() const { return m_pFirstBlur; }
	oCPostFxRenderLayer* GetSecondBlurLayer() const { return m_pSecondBlur; }
	oCPostFxRenderLayer* GetCompositeLayer() const { return m_pComposite; }

protected:
	void _Activate() override {}
	void _Deactivate() override {}

private:
	void _CreateShaderParams();
	void _DestroyShaderParams();
	// round(height of the first blur's target × fraction).
	int _ComputeRadiusPixels(float fraction) const;

	oCPostFxRenderLayer* m_pCoc = nullptr;
	oCPostFxRenderLayer* m_pFirstBlur = nullptr;
	oCPostFxRenderLayer* m_pSecondBlur = nullptr;
	oCPostFxRenderLayer* m_pComposite = nullptr;
	bool m_bParams = false;
	oCVec2ShaderParamHolder m_oNearFar;
	oCFloatShaderParamHolder m_oNearBlurry;
	oCFloatShaderParamHolder m_oNearSharp;
	oCFloatShaderParamHolder m_oFarSharp;
	oCFloatShaderParamHolder m_oFarBlurry;
	oCFloatShaderParamHolder m_oNearNormalize;
	oCFloatShaderParamHolder m_oFarNormalize;
	oCIntShaderParamHolder m_aoMaxRadius[2];
	oCFloatShaderParamHolder m_oFarMix;
};
