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
// "Ssao PostFx" samples the depth (map 0; the normals as map 1 with the
// switch) with a hemisphere kernel of up to 32 samples rotated by a tiled
// 4×4 noise texture, "Ssao Blur PostFx" smooths it across equal depths, and
// "Ssao Copy PostFx" (with the switch) brings it to full size. Kernel and
// noise come from the settings' seeds, made on the processor once per
// settings change; Update publishes the camera. Switched off, the two
// passes clear to white: everything reads as unoccluded. Main thread only.

#include <cstdint>

#include "Math/Vectors/oMatrix.h"

#include "Kernel/Numbers/oColor.h"
#include "Render/Materials/oPixelFormat.h"
#include "Render/Materials/oTexture.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Resource/oResourceRef.h"

class oCCamera;
class oCGfxView;
class oCPostFxRenderLayer;
class oCVec3ArrayShaderParam;

class oCSsaoRenderBlocSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCSsaoRenderBlocSettings, oIRenderPipelineSettings, 256741748)
public:
	static constexpr float c_fDefaultMinKernelAngle = 0.0872665f; // 5 degrees

	// At most this many kernel samples reach the shader.
	static constexpr uint32_t c_uMaxKernelCount = 32;

	// The base part, then kernel seed, noise seed, power, radius, kernel
	// count, minimum kernel angle, cull distance (from minor 3), blur radius,
	// mix (from minor 1); the colour is not stored. A failed read, a class
	// stored by a newer program, or a power, radius, blur radius or cull
	// distance that is negative or not finite is refused (false, reported)
	// and every field keeps what it held.
	bool Serialize(oISerializer& s) override;
	void ResetToDefault() override;
	// (1 - t) own + t other for every field, the seeds and the count as
	// floats truncated; the colour last, with the new mix as its factor. t
	// is clamped to [0, 1] (a NaN counts as 0).
	void LerpTo(oIRenderPipelineSettings const& target, float t) override;

	uint32_t m_uKernelSeed = 0;                         // of the sample kernel's random directions
	uint32_t m_uNoiseSeed = 0;                          // of the 4 x 4 rotation noise
	float m_fPower = 1.f;                               // [Limit: >= 0] exponent of the openness (0: no occlusion)
	float m_fRadius = 1.f;                              // [Limit: >= 0] [Units: m] view-space reach of the samples
	float m_fMinKernelAngle = c_fDefaultMinKernelAngle; // [Units: rad] least angle of a sample above the surface
	uint32_t m_uKernelCount = 16;                       // samples a pixel [Limit: more than c_uMaxKernelCount are capped]
	float m_fBlurRadius = 1.f;                          // [Limit: >= 0] [Units: texels of the occlusion target] blur step
	// [Limit: 0 to 1] how much occlusion darkens the ambient light; read by
	// the pipeline's lighting pass, not by the bloc.
	float m_fMix = 0.f;
	float m_fCullDistance = 50.f; // [Limit: >= 0] [Units: m] view depth past which nothing is occluded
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
	~oCSsaoRenderBloc() override;

	// Adds, behind input, the occlusion pass, its blur and (with the switch)
	// the full-size copy, each cleared to white; answers the last.
	oIRenderLayer* CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input, oCSsaoRenderBlocInitParam const& param);
	// The copy when made, else the blur.
	oIRenderLayer* GrabLastLayer() override;
	// The passes' parameters and the noise texture; the kernel of seed 0
	// with 16 samples 30 degrees off the rim and the noise of seed 0 until
	// the first settings.
	void Init() override;
	// While active: the camera's rotation, near and far, lens and the
	// occlusion target's aspect.
	void Update(oCCamera const& camera) override;
	// Its own settings class only: tuning, kernel and noise (while active),
	// then the bloc toggles when the active flag differs.
	void ApplySettings(oIRenderPipelineSettings const& settings) override;
	// While active: the factor of the occlusion and blur targets (the copy
	// keeps full size).
	void UpdateAutoRenderTargetSizeFactor(float factor) override;
	// Removes the parameters, releases the noise and the maps and forgets the layers
	// (the pipeline frees them).
	void Destroy() override;

	float GetAutoRenderTargetSizeFactor() const { return m_fSizeFactor; }
	oCSsaoRenderBlocInitParam const& GetInitParam() const { return m_oParam; }
	oCPostFxRenderLayer* GetSsaoLayer() const { return m_pSsaoLayer; }
	oCPostFxRenderLayer* GetBlurLayer() const { return m_pBlurLayer; }
	oCPostFxRenderLayer* GetCopyLayer() const { return m_pCopyLayer; }
	oCTResourcePtr<oCTexture> const& GetNoiseTexture() const { return m_pNoise; }

	// The kernel's samples: count = min(n, 32) directions of the hemisphere
	// around +Z, at least minAngle off its rim, of length 0.1 growing to
	// nearly 1 (denser near the centre), drawn from seed by the engine's
	// generator. Answers count.
	static unsigned ComputeKernel(uint32_t seed, uint32_t n, float minAngle, oCVec3* samples);
	// The 16 RGBA8 texels of the noise, row by row: a unit rotation (x, y)
	// stored as ((x + 1) / 2, (y + 1) / 2, 0.5, 1).
	static void ComputeNoise(uint32_t seed, uint8_t* texels);

protected:
	void _Activate() override { _SetLayersEnabled(true); }
	void _Deactivate() override { _SetLayersEnabled(false); }

private:
	void _SetLayersEnabled(bool enabled);
	void _CreateShaderParams();
	void _DestroyShaderParams();
	void _ComputeSsaoKernel(uint32_t seed, uint32_t n, float minAngle);
	void _ComputeSsaoNoise(uint32_t seed);

	oCSsaoRenderBlocInitParam m_oParam;
	oCPostFxRenderLayer* m_pSsaoLayer = nullptr;
	oCPostFxRenderLayer* m_pBlurLayer = nullptr;
	oCPostFxRenderLayer* m_pCopyLayer = nullptr;
	float m_fSizeFactor = 1.f;
	bool m_bParams = false;

	oCMatrix4ShaderParamHolder m_oView;
	oCVec2ShaderParamHolder m_oNearFar;
	oCIntShaderParamHolder m_oKernelCount;
	oCFloatShaderParamHolder m_oTanHalfFov;
	oCFloatShaderParamHolder m_oPower;
	oCFloatShaderParamHolder m_oRadius;
	oCFloatShaderParamHolder m_oAspectRatio;
	oCTextureShaderParamHolder m_oNoise;
	oCVec2ShaderParamHolder m_oNoiseScale;
	oCFloatShaderParamHolder m_oCullDist;
	oCVec2ShaderParamHolder m_oBlurNearFar;
	oCFloatShaderParamHolder m_oBlurRadius;
	oCVec3ArrayShaderParam* m_pKernel = nullptr;
	oCTResourcePtr<oCTexture> m_pNoise;
};
