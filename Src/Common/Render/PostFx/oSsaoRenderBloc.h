#pragma once
// Screen-space ambient occlusion: a pipeline bloc behind the scene's
// geometry buffer, whose last layer the lit frame reads as its occlusion
// (white: none). Its settings carry the occlusion's tuning and the mix and
// colour the pipeline's lighting pass applies.
//
//     oCSsaoRenderBlocInitParam param(depth);          // the scene depth as map 0
//     param.m_bCreateCopyLayer = true;                 // the last layer at full size
//     oIRenderLayer* ao = ssao.CreateLayers(view, pipeline, *scene, param);
//     ssao.Init();
//     pipeline.RegisterRenderPipelineBloc(ssao);
//
// The occlusion passes are not built yet: the bloc's one layer is cleared
// to white every frame ("Ssao Copy PostFx" at full size with the copy
// switch, else "Ssao Blur PostFx" at the scale), so everything reads as
// unoccluded. Main thread only.

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Render/Materials/oPixelFormat.h"
#include "Render/Materials/oTexture.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Resource/oResourceRef.h"

class oCGfxView;
class oCPostFxRenderLayer;

class oCSsaoRenderBlocSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCSsaoRenderBlocSettings, oIRenderPipelineSettings, 256741748)
public:
	static constexpr float c_fDefaultMinKernelAngle = 0.0872665f; // 5 degrees

	// The base part, then kernel seed, noise seed, power, radius, kernel
	// count, minimum kernel angle, cull distance (from minor 3), blur radius,
	// mix (from minor 1); the colour is not stored. A failed read, or a
	// class stored by a newer program, is refused (false, reported) and
	// every field keeps what it held.
	bool Serialize(oISerializer& s) override;
	void ResetToDefault() override;
	// (1 - t) own + t other for every field, the seeds and the count as
	// floats truncated; the colour last, with the new mix as its factor. t
	// is clamped to [0, 1] (a NaN counts as 0).
	void LerpTo(oIRenderPipelineSettings const& target, float t) override;

	uint32_t m_uKernelSeed = 0;
	uint32_t m_uNoiseSeed = 0;
	float m_fPower = 1.f;
	float m_fRadius = 1.f;
	float m_fMinKernelAngle = c_fDefaultMinKernelAngle;
	uint32_t m_uKernelCount = 16;
	float m_fBlurRadius = 1.f;
	// Read by the pipeline's lighting pass, not by the bloc.
	float m_fMix = 0.f;
	float m_fCullDistance = 50.f;
	oCColor m_cColor = oCColor(0.f, 0.f, 0.f, 1.f);
};

// What the bloc is built from.
struct oCSsaoRenderBlocInitParam
{
	oCSsaoRenderBlocInitParam();
	explicit oCSsaoRenderBlocInitParam(oCTResourcePtr<oCTexture> const& inputMap0);

	oCResourceRef m_oSsaoShader; // "SsaoFx.px.ot"
	oCResourceRef m_oBlurShader; // "SsaoBlurFx.px.ot"
	bool m_bUseInputMap1 = false;
	oCTResourcePtr<oCTexture> m_pInputMap0; // the scene depth
	oCTResourcePtr<oCTexture> m_pInputMap1; // the scene normals
	oSTexturePixelFormat::Type m_eFormat = oSTexturePixelFormat::RGBA8;
	// Of the occlusion targets, relative to the view.
	float m_fScale = 1.f;
	bool m_bCreateCopyLayer = false;
};

class oCSsaoRenderBloc : public oIRenderPipelineBloc
{
public:
	oCSsaoRenderBloc() = default;

	// Adds the bloc's layer behind input (see the header); answers it.
	oIRenderLayer* CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input, oCSsaoRenderBlocInitParam const& param);
	oIRenderLayer* GrabLastLayer() override;
	// Its own settings class only: the bloc toggles when the active flag differs.
	void ApplySettings(oIRenderPipelineSettings const& settings) override;
	// While active: the factor of the occlusion targets (the copy keeps
	// full size).
	void UpdateAutoRenderTargetSizeFactor(float factor) override;
	// Forgets the layer (the pipeline frees it).
	void Destroy() override;

	float GetAutoRenderTargetSizeFactor() const { return m_fSizeFactor; }
	oCSsaoRenderBlocInitParam const& GetInitParam() const { return m_oParam; }

protected:
	void _Activate() override {}
	void _Deactivate() override {}

private:
	oCSsaoRenderBlocInitParam m_oParam;
	oCPostFxRenderLayer* m_pLayer = nullptr;
	float m_fSizeFactor = 1.f;
};
