#pragma once
// Depth of field in one pass: a pipeline bloc between the distorted frame
// and the colour pass, which blurs what lies outside the sharp range of its
// settings' four view-depth planes.
//
//     oIRenderLayer* dof = dof2.CreateLayers(view, pipeline, *frame, depth, oSTexturePixelFormat::RGBA12);
//     dof2.UpdateAutoRenderTargetSizeFactor(0.5f);   // of its working passes
//
// "Dof-InfoPass" (half size) turns the depth into a blur amount between the
// planes, "Dof-MaskPass" (a sixteenth) spreads it, "Dof Post Fx" (half size)
// gathers the blurred frame and "DoF composite" (full size) mixes it with
// the sharp one. Switched off, the first three clear to mid-grey with alpha
// 0, which the composite reads as no blur. Main thread only.

#include "Render/Materials/oPixelFormat.h"
#include "Render/Materials/oTexture.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Shaders/oShaderParamSet.h"

class oCCamera;
class oCGfxView;
class oCPostFxRenderLayer;

class oCDof2RenderBlocSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCDof2RenderBlocSettings, oIRenderPipelineSettings, 289384516)
public:
	// The base part, then near blurry, near sharp, far sharp, far blurry,
	// maximum blur size, speed, then working scale and debug flag (minor 1),
	// near weight (2). A failed read, or a class stored by a newer program,
	// is refused (false, reported), the fields kept.
	bool Serialize(oISerializer& s) override;
	void ResetToDefault() override;
	// The floats blend; the debug flag is this object's up to t = 0.5, the
	// other's past it. t is clamped to [0, 1] (a NaN counts as 0).
	void LerpTo(oIRenderPipelineSettings const& target, float t) override;
	// Before start: a working scale other than 0.5, a speed below 0.5, the
	// debug flag, and a near or far ramp narrower than c_fMinRampWidth each
	// add one Warn entry naming the object.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom, uint64_t value, oCTString<char> name) const override;

	// The near planes the blend gives (blurry, sharp): weight × own +
	// (1 − weight) × (−10, 10).
	oCVec2 ComputeNearPlanes() const;
	// 1 / the ramp's width; a ramp narrower than c_fMinRampWidth (equal
	// planes included) takes 1 / c_fMinRampWidth rather than an infinity.
	static float ComputeNormalize(float from, float to);
	static constexpr float c_fMinRampWidth = 0.001f;

	float m_fNearWeight = 0.f;
	float m_fNearBlurryPlaneZ = -10.f;
	float m_fNearSharpPlaneZ = 0.f;
	float m_fFarSharpPlaneZ = 100.f;
	float m_fFarBlurryPlaneZ = 200.f;
	float m_fMaxBlurSize = 0.f;
	float m_fSpeed = 3.f;
	float m_fWorkingScale = 0.5f;
	bool m_bDebug = false;
};

class oCDof2RenderBloc : public oIRenderPipelineBloc
{
public:
	oCDof2RenderBloc() = default;

	// Adds the four passes behind input (see the header); depth is the
	// scene depth they read. Answers the composite.
	oIRenderLayer* CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input, oCTResourcePtr<oCTexture> const& depth,
		oSTexturePixelFormat::Type format);
	oIRenderLayer* GrabLastLayer() override;
	void Init() override;
	// Active or not: the camera's near and far, the blur's texel and the
	// mask's spread.
	void Update(oCCamera const& camera) override;
	// Its own settings class only: planes, ramps, blur, working scale, then
	// the bloc toggles when the active flag differs.
	void ApplySettings(oIRenderPipelineSettings const& settings) override;
	// Active or not: the information pass at factor × 0.5, the blur at factor.
	void UpdateAutoRenderTargetSizeFactor(float factor) override;
	void Destroy() override;

	float GetWorkingScale() const { return m_fWorkingScale; }
	// The blur pass's factor (1 before CreateLayers).
	float GetAutoRenderTargetSizeFactor() const;
	oCPostFxRenderLayer* GetInfoLayer() const { return m_pInfo; }
	oCPostFxRenderLayer* GetMaskLayer() const { return m_pMask; }
	oCPostFxRenderLayer* GetBlurLayer() const { return m_pBlur; }
	oCPostFxRenderLayer* GetCompositeLayer() const { return m_pComposite; }

protected:
	void _Activate() override { _SetLayersEnabled(true); }
	void _Deactivate() override { _SetLayersEnabled(false); }

private:
	void _SetLayersEnabled(bool enabled);

	oCPostFxRenderLayer* m_pInfo = nullptr;
	oCPostFxRenderLayer* m_pMask = nullptr;
	oCPostFxRenderLayer* m_pBlur = nullptr;
	oCPostFxRenderLayer* m_pComposite = nullptr;
	oCTResourcePtr<oCTexture> m_pDepth;
	float m_fWorkingScale = 1.f;
	bool m_bParams = false;

	oCFloatShaderParamHolder m_oNearBlurry;
	oCFloatShaderParamHolder m_oNearSharp;
	oCFloatShaderParamHolder m_oFarSharp;
	oCFloatShaderParamHolder m_oFarBlurry;
	oCVec2ShaderParamHolder m_oNearFar;
	oCFloatShaderParamHolder m_oNearNormalize;
	oCFloatShaderParamHolder m_oFarNormalize;
	oCVec2ShaderParamHolder m_oMaskScreenSize;
	oCVec2ShaderParamHolder m_oBlurScreenSize;
	oCFloatShaderParamHolder m_oMaxBlurSize;
	oCFloatShaderParamHolder m_oSpeed;
	oCBoolShaderParamHolder m_oDebug;
};
