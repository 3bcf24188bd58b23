#pragma once
// Screen-space global illumination: a pipeline bloc behind the lit frame,
// whose last layer the pipeline's lighting pass adds as indirect light
// (black: none), weighted by its settings' mix.
//
//     oCSsgiRenderBlocInitParam param(depth);        // maps: depth, normals, lit colour, albedo
//     oIRenderLayer* gi = ssgi.CreateLayers(view, pipeline, *lights, param, 0.5f);
//     ssgi.UpdateAutoRenderTargetSizeFactor(0.5f);
//
// The ray-marching passes are not built yet: the bloc's one layer, "SSGI
// final blur" at the scale, is cleared to black every frame. Main thread
// only.

#include <cstdint>

#include "Math/Vectors/oVec.h"
#include "Render/Materials/oTexture.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Resource/oResourceRef.h"

class oCGfxView;
class oCPostFxRenderLayer;

class oCSsgiRenderBlocSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCSsgiRenderBlocSettings, oIRenderPipelineSettings, 278887280)
public:
	static constexpr float c_fDefaultMinKernelAngle = 0.0872665f; // 5 degrees

	// The base part, then kernel seed, noise seed, power, minimum and
	// maximum radius, kernel count, taps per ray, minimum kernel angle, cull
	// distance, then mix and intersection bias (minor 1), noise scale factor
	// (2), blur kernel size and sigma (3), final-blur flag (4); a minor-0
	// object clears the override flag. A failed read, or a class stored by a
	// newer program, is refused (false, reported), the fields kept.
	bool Serialize(oISerializer& s) override;
	void ResetToDefault() override;
	// Floats and unsigned fields (as floats, truncated) blend; the final-blur
	// flag is this object's below t = 0.5, the other's from it. t is clamped
	// to [0, 1] (a NaN counts as 0).
	void LerpTo(oIRenderPipelineSettings const& target, float t) override;

	uint32_t m_uKernelSeed = 0;
	uint32_t m_uNoiseSeed = 0;
	float m_fPower = 0.f;
	oCVec2 m_v2RadiusMinMax = oCVec2(0.01f, 1.f);
	float m_fMinKernelAngle = c_fDefaultMinKernelAngle;
	uint32_t m_uKernelCount = 0;
	uint32_t m_uTapsPerRay = 2;
	// Read by the pipeline's lighting pass ("g_SsdoMix"), not by the bloc.
	float m_fMix = 0.f;
	float m_fCullDistance = 50.f;
	float m_fIntersectionBias = 0.001f;
	float m_fNoiseScaleFactor = 1.f;
	uint32_t m_uBlurKernelSize = 1;
	float m_fBlurSigma = 6.f;
	bool m_bFinalBlurActive = true;
};

// What the bloc is built from: five shaders and four maps (the scene depth,
// its normals, the lit colour and the albedo).
struct oCSsgiRenderBlocInitParam
{
	oCSsgiRenderBlocInitParam();
	explicit oCSsgiRenderBlocInitParam(oCTResourcePtr<oCTexture> const& inputMap0);

	oCResourceRef m_oRayShader; // "SsgiFx.px.ot"
	oCResourceRef m_oTemporalFilterShader;
	oCResourceRef m_oHistoryShader;
	oCResourceRef m_oBlurShader;
	oCResourceRef m_oFinalBlurShader;
	oCTResourcePtr<oCTexture> m_pInputMap0;
	oCTResourcePtr<oCTexture> m_pInputMap1;
	oCTResourcePtr<oCTexture> m_pInputMap2;
	oCTResourcePtr<oCTexture> m_pInputMap3;
};

class oCSsgiRenderBloc : public oIRenderPipelineBloc
{
public:
	oCSsgiRenderBloc() = default;

	// Adds the bloc's layer behind input at scale (see the header); answers it.
	oIRenderLayer* CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input, oCSsgiRenderBlocInitParam const& param,
		float scale);
	oIRenderLayer* GrabLastLayer() override;
	// Its own settings class only: the bloc toggles when the active flag differs.
	void ApplySettings(oIRenderPipelineSettings const& settings) override;
	// While active: the factor of the bloc's layers.
	void UpdateAutoRenderTargetSizeFactor(float factor) override;
	void Destroy() override;

	float GetAutoRenderTargetSizeFactor() const { return m_fSizeFactor; }
	oCSsgiRenderBlocInitParam const& GetInitParam() const { return m_oParam; }

protected:
	void _Activate() override {}
	void _Deactivate() override {}

private:
	oCSsgiRenderBlocInitParam m_oParam;
	oCPostFxRenderLayer* m_pLayer = nullptr;
	float m_fSizeFactor = 1.f;
};
