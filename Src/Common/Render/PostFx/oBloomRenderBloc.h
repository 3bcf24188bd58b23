#pragma once
// Bloom: the glow around what is brighter than a threshold. The bloc builds
// its layers once: a bright pass at a fixed reference resolution (half the
// reference size, whatever the output), up to two successive halvings of it,
// a separable Gaussian blur on each level and a chain of combines that adds
// the blurred levels together. Its settings, blended by the pipeline's
// settings stack, give the kernel size of the first level and the bright
// pass's threshold; the glow mix is for the colour pass that adds the
// result to the frame (the pipeline set-up copies it, the bloc ignores it).
//
//     oCBloomRenderBloc bloom;
//     bloom.SetReferenceSize(oCUInt2(target.x * 1080 / target.y, 1080));
//     oIRenderLayer* glow = bloom.CreateLayers(pipeline, *scene, brightPass, view, oSTexturePixelFormat::RGBA16F);
//     bloom.Init();                                   // every layer exists
//     pipeline.RegisterRenderPipelineBloc(bloom);     // settings reach it
//     ...                                             // every frame: bloom.Update(camera)
//     pipeline.UnregisterRenderPipelineBloc(bloom);
//     bloom.Destroy();                                // before the layers go
//
// Layers, for a 3840×2160 view and the reference (1920, 1080): level 0
// "Ib/NormalizeSize_0" 960×540 (the bright pass, "_threshold"), levels 1 and
// 2 "Ib/DownSample16_1" 480×270 and "Ib/DownSample16_2" 240×135; per level e
// "glowHBlur<e>" then "glowVBlur<e>" at its size; "Ib/CombinePass16_1" and
// "Ib/CombinePass16_2" at level 0's size add each blurred level to the
// previous result with "_passWeight" (1.6 and 5.4 until the first settings,
// 1.0 after). A view that leaves level 0 under 4 texels makes no layer: the
// last layer is null and the bloc stays inactive.
//
// The blur of level i takes n_i taps, n_0 the applied kernel (the setting,
// odd, at most c_uMaxKernelSize) and n_(i+1) = trunc(1.8 n_i); the one-sided
// Gaussian g_j (sigma n_i / 6) is folded into linear-sampling pairs: weights
// L_0 = g_0, L_k = g_(2k-1) + g_(2k), offsets O_k = (2k g_(2k) + (2k-1)
// g_(2k-1)) / L_k, ((n_i - 1) / 2) + 1 of them, in "avBlurWeights",
// "avBlurOffsets" and "uBlurKernelCount" of both blur layers of the level.
// An inactive bloc's layers only clear to transparent black, so the colour
// pass adds nothing; so do an active bloc's while the render settings' bloom
// switch is off (read at each Update). Main thread only.

#include <cstdint>

#include "Math/Vectors/oVec.h"
#include "Render/Materials/oPixelFormat.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderPipelineSettings.h"
#include "Render/Shaders/oShaderParamSet.h"

class oCGfxView;
class oCHorizontalBlurPostFx;
class oCPostFxRenderLayer;
class oCResourceRef;
class oCVerticalBlurPostFx;

class oCBloomRenderBlocSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCBloomRenderBlocSettings, oIRenderPipelineSettings, 289125747)
public:
	// The base part, then kernel size, glow mix, threshold (no field name). A
	// read that fails, or a glow mix or threshold that is not a finite value
	// of at least 0, is refused (false, reported) and the three keep what
	// they held.
	bool Serialize(oISerializer& s) override;
	// Kernel 2, threshold 1, glow mix 0.
	void ResetToDefault() override;
	// The kernel blended as floats and truncated, the two others linearly; t
	// is clamped to [0, 1] (a NaN counts as 0).
	void LerpTo(oIRenderPipelineSettings const& target, float t) override;
	// Before start, an active object whose threshold is above 1 gets one Warn
	// entry naming it.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom, uint64_t value, oCTString<char> name) const override;

	uint32_t m_uKernelSize = 2;
	float m_fThreshold = 1.0f;
	float m_fGlowMix = 0.0f;
};

class oCBloomRenderBloc : public oIRenderPipelineBloc
{
public:
	static constexpr unsigned c_uMaxLevelCount = 3;
	static constexpr unsigned c_uBlurLayerCount = 2 * c_uMaxLevelCount;
	// Entries of each blur layer's weight and offset arrays.
	static constexpr unsigned c_uBlurArrayCapacity = 128;
	// The largest first-level kernel whose last level still fits the arrays:
	// 79 gives 142 and 255 taps, 128 linear ones.
	static constexpr unsigned c_uMaxKernelSize = 79;
	// Below this many texels on either side, a level is not made.
	static constexpr float c_fMinLevelSize = 4.0f;

	oCBloomRenderBloc() = default;
	~oCBloomRenderBloc() override = default;

	// The size level 0 is half of, scaled by the view (default 1920×1080).
	void SetReferenceSize(oCUInt2 const& size) { m_oReferenceSize = size; }
	oCUInt2 const& GetReferenceSize() const { return m_oReferenceSize; }

	// Builds the layers behind input, level 0 drawn with brightPass; answers
	// the last layer (null when the view is too small for a level).
	oIRenderLayer* CreateLayers(oCRenderPipeline& pipeline, oIRenderLayer& input, oCResourceRef const& brightPass, oCGfxView const& view,
		oSTexturePixelFormat::Type format);
	// The same with a plain copy as level 0 and, when the final combine is
	// on, its shader chosen by the keep-alpha switch.
	oIRenderLayer* CreateLayers(oCRenderPipeline& pipeline, oIRenderLayer& input, oCGfxView const& view, oSTexturePixelFormat::Type format);
	// The blur parameters of every level, then the arrays for kernel 2.
	void Init() override;
	// When active: the layers on or off as the render settings' bloom
	// switch says, then "v2ScreenSizeInfo" of every blur layer = 1 / level
	// 0's size.
	void Update(oCCamera const& camera) override;
	// Bloom settings only: every combine weight to 1, the arrays refilled
	// when the applied kernel changed, "_threshold", then the active flag.
	void ApplySettings(oIRenderPipelineSettings const& settings) override;
	// Removes what Init added and forgets the layers (the pipeline frees them).
	void Destroy() override;
	oIRenderLayer* GrabLastLayer() override { return m_pLastLayer; }

	// Switches the final combine's shader (only when that layer exists).
	void SetKeepAlpha(bool keep);
	bool GetKeepAlpha() const { return m_bKeepAlpha; }
	// A final combine of the input and the result (off: nothing turns it on
	// but a caller before CreateLayers).
	void SetFinalCombine(bool on) { m_bFinalCombine = on; }
	// Every combine weight to 1 (the three values are not used).
	void SetCombineParams(float, float, float);
	static float ComputeCombineWeight(unsigned n) { return float(n); }

	unsigned GetLevelCount() const { return m_uLevelCount; }
	oCPostFxRenderLayer* GetLevelLayer(unsigned level) const { return level < m_uLevelCount ? m_apLevels[level] : nullptr; }
	// Null for level 0 (its result is its vertical blur).
	oCPostFxRenderLayer* GetCombineLayer(unsigned level) const { return level < m_uLevelCount ? m_apCombines[level] : nullptr; }
	oCHorizontalBlurPostFx* GetHorizontalBlurLayer(unsigned level) const { return level < m_uLevelCount ? m_apHorizontalBlurs[level] : nullptr; }
	oCVerticalBlurPostFx* GetVerticalBlurLayer(unsigned level) const { return level < m_uLevelCount ? m_apVerticalBlurs[level] : nullptr; }
	oCPostFxRenderLayer* GetFinalCombineLayer() const { return m_pFinalCombine; }
	// The first-level kernel the arrays were last filled with (0: never).
	unsigned GetFilledKernelSize() const { return m_uFilledKernel; }
	// The setting as applied: odd, at most c_uMaxKernelSize.
	static unsigned ComputeAppliedKernelSize(uint32_t setting);

protected:
	void _Activate() override { _SetLayersEnabled(true); }
	void _Deactivate() override { _SetLayersEnabled(false); }

private:
	// Blur layer b: level b / 2, horizontal when b is even.
	struct oSBlurParams
	{
		oCIntShaderParamHolder m_oKernelCount;
		oCVec2ShaderParamHolder m_oScreenSizeInfo;
		oCVec2ShaderParamHolder m_oDirection;
		oCFloatArrayShaderParam* m_pWeights = nullptr;
		oCFloatArrayShaderParam* m_pOffsets = nullptr;
	};

	oIRenderLayer* _CreateLayers(oCRenderPipeline& pipeline, oIRenderLayer& input, oCResourceRef const& levelShader,
		oCResourceRef const& finalShader, oCGfxView const& view, oSTexturePixelFormat::Type format);
	void _SetLayersEnabled(bool enabled);
	oCPostFxRenderLayer* _BlurLayer(unsigned blur) const;
	void _CreateShaderParams();
	void _DestroyShaderParams();
	void _FillGaussianArrays(unsigned kernel);

	oCUInt2 m_oReferenceSize = oCUInt2(1920, 1080);
	unsigned m_uLevelCount = 0;
	bool m_bKeepAlpha = false;
	bool m_bFinalCombine = false;
	bool m_bParams = false;
	// The layers draw (not just clear).
	bool m_bLayersOn = true;
	unsigned m_uFilledKernel = 0;
	// The kernel the settings asked for while inactive, filled on activation.
	unsigned m_uWantedKernel = 0;
	oCRenderPipeline* m_pPipeline = nullptr;
	oCPostFxRenderLayer* m_apLevels[c_uMaxLevelCount] = {};
	oCPostFxRenderLayer* m_apCombines[c_uMaxLevelCount] = {};
	oCHorizontalBlurPostFx* m_apHorizontalBlurs[c_uMaxLevelCount] = {};
	oCVerticalBlurPostFx* m_apVerticalBlurs[c_uMaxLevelCount] = {};
	oCPostFxRenderLayer* m_pFinalCombine = nullptr;
	oIRenderLayer* m_pLastLayer = nullptr;
	oCFloatShaderParamHolder m_oThreshold;
	oCFloatShaderParamHolder m_aoPassWeights[c_uMaxLevelCount];
	oSBlurParams m_aBlurParams[c_uBlurLayerCount];
};
