#pragma once
// Screen-space global illumination: a pipeline bloc behind the lit frame,
// whose last layer the pipeline's lighting pass adds as indirect light
// (black: none), weighted by its settings' mix.
//
//     oCSsgiRenderBlocInitParam param(depth);        // maps: depth, normals, lit colour, albedo
//     oIRenderLayer* gi = ssgi.CreateLayers(view, pipeline, *lights, param, 0.5f);
//     ssgi.UpdateAutoRenderTargetSizeFactor(0.5f);
//
// Six passes at the scale, in the frame's order: "Ssgi PostFx" marches up
// to 8 spiral directions through the depth; "Ssgi TF PostFx" blends that
// with the last frame's result reprojected ("mPreviousInvViewProj");
// "SSGI History" keeps it for the next frame; "SSGI Horizontal Blur" and
// "SSGI Vertical Blur" smooth it with a one-sided Gaussian of up to 15
// taps; "SSGI final blur" is the bloc's result. Switched off, every pass
// clears to black: no indirect light. Main thread only.

#include <cstdint>

#include "Math/Vectors/oMatrix.h"

#include "Math/Vectors/oVec.h"
#include "Render/Materials/oTexture.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Resource/oResourceRef.h"

class oCCamera;
class oCFloatArrayShaderParam;
class oCGfxView;
class oCPostFxRenderLayer;
class oCVec3ArrayShaderParam;

class oCSsgiRenderBlocSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCSsgiRenderBlocSettings, oIRenderPipelineSettings, 278887280)
public:
	static constexpr float c_fDefaultMinKernelAngle = 0.0872665f; // 5 degrees
	// At most this many kernel directions and blur taps are applied.
	static constexpr uint32_t c_uMaxKernelCount = 8;
	static constexpr uint32_t c_uMaxBlurTaps = 15;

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
	// Objects stored under the class's former name read as this class.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;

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

	// Adds the six passes behind input at scale (see the header), each
	// RGBA16F and cleared to black; answers the final blur.
	oIRenderLayer* CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input, oCSsgiRenderBlocInitParam const& param,
		float scale);
	oIRenderLayer* GrabLastLayer() override;
	// The passes' parameters and the blue-noise tile (a missing tile is
	// reported and leaves the bloc off: black).
	void Init() override;
	// While active: the ray target's size and the camera's matrices, the
	// last frame's inverse view-projection to the temporal filter.
	void Update(oCCamera const& camera) override;
	// Its own settings class only: tuning, kernel, noise scale and blur
	// weights (recomputed only when they change), then the bloc toggles when
	// the active flag differs.
	void ApplySettings(oIRenderPipelineSettings const& settings) override;
	// While active: the factor of the six passes.
	void UpdateAutoRenderTargetSizeFactor(float factor) override;
	// Removes the parameters, releases the noise and the maps and forgets
	// the layers.
	void Destroy() override;

	float GetAutoRenderTargetSizeFactor() const { return m_fSizeFactor; }
	oCSsgiRenderBlocInitParam const& GetInitParam() const { return m_oParam; }
	oCPostFxRenderLayer* GetRayLayer() const { return m_pRay; }
	oCPostFxRenderLayer* GetTemporalFilterLayer() const { return m_pTemporal; }
	oCPostFxRenderLayer* GetHistoryLayer() const { return m_pHistory; }
	oCPostFxRenderLayer* GetHorizontalBlurLayer() const { return m_pHorizontal; }
	oCPostFxRenderLayer* GetVerticalBlurLayer() const { return m_pVertical; }
	oCPostFxRenderLayer* GetFinalBlurLayer() const { return m_pFinal; }

	// The golden-angle spiral of min(count, 8) unit directions over the
	// hemisphere around +Z, the flattest stored last. Answers the count.
	static unsigned ComputeKernel(uint32_t count, oCVec3* directions);
	// The taps the blur applies for a kernel size: rounded up to odd, at
	// most 15.
	static unsigned ComputeBlurTaps(uint32_t size);

protected:
	void _Activate() override { _SetLayersEnabled(true); }
	void _Deactivate() override { _SetLayersEnabled(false); }

private:
	struct oSBlurParams
	{
		oCFloatArrayShaderParam* m_pWeights = nullptr;
		oCFloatArrayShaderParam* m_pOffsets = nullptr;
		oCIntShaderParamHolder m_oKernelCount;
		oCFloatShaderParamHolder m_oRadius;
		oCVec2ShaderParamHolder m_oNearFar;
		oCVec4ShaderParamHolder m_oScreenSizeInfo;
		oCVec2ShaderParamHolder m_oDirection;
	};

	void _SetLayersEnabled(bool enabled);
	void _CreateShaderParams();
	void _DestroyShaderParams();
	void _ComputeSsgiKernel(uint32_t count);
	void _ComputeSsgiNoise();

	oCSsgiRenderBlocInitParam m_oParam;
	// In creation order.
	oCPostFxRenderLayer* m_pRay = nullptr;
	oCPostFxRenderLayer* m_pTemporal = nullptr;
	oCPostFxRenderLayer* m_pHorizontal = nullptr;
	oCPostFxRenderLayer* m_pVertical = nullptr;
	oCPostFxRenderLayer* m_pHistory = nullptr;
	oCPostFxRenderLayer* m_pFinal = nullptr;
	float m_fSizeFactor = 1.f;
	bool m_bParams = false;

	// Ray pass.
	oCMatrix4ShaderParamHolder m_oInvView;
	oCMatrix4ShaderParamHolder m_oInvViewProj;
	oCMatrix4ShaderParamHolder m_oViewProj;
	oCIntShaderParamHolder m_oKernelCount;
	oCIntShaderParamHolder m_oTapsPerRay;
	oCFloatShaderParamHolder m_oPower;
	oCVec2ShaderParamHolder m_oRadiusMinMax;
	oCFloatShaderParamHolder m_oIntersectionBias;
	oCTextureShaderParamHolder m_oBlueNoise;
	oCVec2ShaderParamHolder m_oNoiseScale;
	oCFloatShaderParamHolder m_oNoiseScaleFactor;
	oCVec4ShaderParamHolder m_oRayScreenSizeInfo;
	oCVec3ArrayShaderParam* m_pKernel = nullptr;
	// Temporal filter.
	oCMatrix4ShaderParamHolder m_oTfInvView;
	oCMatrix4ShaderParamHolder m_oTfInvViewProj;
	oCMatrix4ShaderParamHolder m_oTfPreviousInvViewProj;
	// Blurs: horizontal, vertical.
	oSBlurParams m_aBlur[2];
	// History.
	oCVec2ShaderParamHolder m_oHistoryNearFar;
	oCMatrix4ShaderParamHolder m_oHistoryInvViewProj;
	// Final blur.
	oCVec4ShaderParamHolder m_oFinalScreenSizeInfo;
	oCBoolShaderParamHolder m_oFinalActive;

	oCTResourcePtr<oCTexture> m_pBlueNoise;
	uint32_t m_uAppliedKernelCount = 0;
	uint32_t m_uAppliedNoiseSeed = 0;
	float m_fLastBlurSigma = 6.f;
	oCMatrix4 m_oPreviousInvViewProj = oCMatrix4::Identity;
};
