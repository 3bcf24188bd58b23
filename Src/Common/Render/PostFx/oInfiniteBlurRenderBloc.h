#pragma once
// The multi-level blur: a wide glow from a pyramid of layers. The input is
// copied (or drawn through the caller's shader, "_threshold" at hand) into a
// fixed 960×540 working size (half the 1920×1080 reference, whatever the
// view), halved level by level down to 15×8 (seven levels), each level is
// blurred along x then y, and the blurred levels are added from the finest
// to the coarsest, level k weighted by "_passWeight"; an optional final pass
// adds the sum to the unblurred input.
//
//     oCInfiniteBlurRenderBloc blur;
//     blur.SetFinalCombine(true);                      // before CreateLayers
//     oIRenderLayer* glow = blur.CreateLayers(pipeline, *scene, view, oSTexturePixelFormat::RGBA16F);
//     pipeline.RegisterRenderPipelineBloc(blur);       // settings reach it
//
// Layers: level 0 "Ib/NormalizeSize_0" (in the layer's default format, not
// the requested one), levels k ≥ 1 "Ib/DownSample16_<k>"; per level e
// "glowHBlur<e>" (its inputs: level e and, but for the last level, the last
// level, so that every halving runs before every blur) and "glowVBlur<e>",
// clamped to a transparent border on levels 0 to 5; "Ib/CombinePass16_<e>"
// for e ≥ 1 at level 0's size; "Ib/FinalCombine16" with the final combine.
// Combine weights are 0.2 (e + 1)³ until settings give (e + offset)^power ×
// scale. The bloc has no switch: its activation does nothing. Main thread
// only.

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

class oCInfiniteBlurRenderBlocSettings : public oIRenderPipelineSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCInfiniteBlurRenderBlocSettings, oIRenderPipelineSettings, 256748956)
public:
	// The base part, the three weight values, the fifth value (from minor
	// version 1), the threshold (from minor 2); older data keeps the
	// defaults of what it lacks. A failed read or a value that is not finite
	// is refused (false, reported) and every value keeps what it held.
	bool Serialize(oISerializer& s) override;
	void ResetToDefault() override;
	// Every value linearly; t is clamped to [0, 1] (a NaN counts as 0).
	void LerpTo(oIRenderPipelineSettings const& target, float t) override;

	float m_fWeightOffset = 3.f;
	float m_fWeightPower = 1.f;
	float m_fWeightScale = 1.f;
	// Saved, reset and blended; nothing reads it.
	float m_fFifthValue = 0.f;
	float m_fThreshold = 10.f;
};

class oCInfiniteBlurRenderBloc : public oIRenderPipelineBloc
{
public:
	static constexpr unsigned c_uMaxLevels = 7;
	// Levels 0 to c_uClampedLevels - 1 clamp their blurs to a transparent border.
	static constexpr unsigned c_uClampedLevels = 6;
	// Below this many texels on either side, a level is not made.
	static constexpr float c_fMinLevelSize = 4.0f;

	oCInfiniteBlurRenderBloc() = default;
	~oCInfiniteBlurRenderBloc() override = default;

	// The pyramid behind input, level 0 a plain copy; answers the last
	// layer. A view without area builds nothing and answers input. A second
	// call builds nothing either: it reports an error and answers the last
	// layer of the first.
	oIRenderLayer* CreateLayers(oCRenderPipeline& pipeline, oIRenderLayer& input, oCGfxView const& view, oSTexturePixelFormat::Type format);
	// The same with source as level 0's shader.
	oIRenderLayer* CreateLayers(oCRenderPipeline& pipeline, oIRenderLayer& input, oCResourceRef const& source, oCGfxView const& view,
		oSTexturePixelFormat::Type format);
	oIRenderLayer* GrabLastLayer() override { return m_pLastLayer; }
	// Multi-level blur settings only: the weights, every pass weight, the
	// threshold.
	void ApplySettings(oIRenderPipelineSettings const& settings) override;

	// 0.5 × reference / size on each axis (zero for an axis of size 0).
	oCVec2 ComputeFirstPassScaleRatio(oCUInt2 const& size) const;
	// (k + offset)^power × scale.
	float ComputeCombineWeight(unsigned k) const;
	// Stores the three values, then every combine layer's pass weight.
	void SetCombineParams(float offset, float power, float scale);
	// When it changes and there is a last layer of the bloc, that layer's
	// shader becomes the final combine's of the choice (its pass weight kept).
	void SetKeepAlpha(bool keep);
	bool GetKeepAlpha() const { return m_bKeepAlpha; }
	// Whether CreateLayers adds the final combine layer (off by default).
	void SetFinalCombine(bool on) { m_bFinalCombine = on; }
	bool GetFinalCombine() const { return m_bFinalCombine; }

	unsigned GetLevelCount() const { return m_uLevelCount; }
	oCUInt2 const& GetReferenceSize() const { return m_oReferenceSize; }
	float GetThreshold() const { return m_fThreshold; }
	oCPostFxRenderLayer* GetLevelLayer(unsigned level) const { return level < m_uLevelCount ? m_apLevels[level] : nullptr; }
	// Null for level 0 (its accumulation is its vertical blur).
	oCPostFxRenderLayer* GetCombineLayer(unsigned level) const { return level < m_uLevelCount ? m_apCombines[level] : nullptr; }
	oCHorizontalBlurPostFx* GetHorizontalBlurLayer(unsigned level) const { return level < m_uLevelCount ? m_apHorizontalBlurs[level] : nullptr; }
	oCVerticalBlurPostFx* GetVerticalBlurLayer(unsigned level) const { return level < m_uLevelCount ? m_apVerticalBlurs[level] : nullptr; }
	oCPostFxRenderLayer* GetFinalCombineLayer() const { return m_pFinalCombine; }

protected:
	void _Activate() override {}
	void _Deactivate() override {}

private:
	oIRenderLayer* _CreateLayers(oCRenderPipeline& pipeline, oIRenderLayer& input, oCResourceRef const& source, oCResourceRef const& finalShader,
		oCGfxView const& view, oSTexturePixelFormat::Type format);
	// The pass-weight holder of one of the bloc's layers (null for others).
	oCFloatShaderParamHolder* _PassWeightOf(oIRenderLayer const* layer);

	float m_fWeightOffset = 3.f;
	float m_fWeightPower = 1.f;
	float m_fWeightScale = 1.f;
	float m_fThreshold = 1.f;
	oCFloatShaderParamHolder m_oThreshold;
	oCUInt2 m_oReferenceSize = oCUInt2(1920, 1080);
	bool m_bKeepAlpha = false;
	bool m_bFinalCombine = false;
	bool m_bCreated = false;
	unsigned m_uLevelCount = 0;
	oCPostFxRenderLayer* m_apLevels[c_uMaxLevels] = {};
	oCPostFxRenderLayer* m_apCombines[c_uMaxLevels] = {};
	oCHorizontalBlurPostFx* m_apHorizontalBlurs[c_uMaxLevels] = {};
	oCVerticalBlurPostFx* m_apVerticalBlurs[c_uMaxLevels] = {};
	oCFloatShaderParamHolder m_aoPassWeights[c_uMaxLevels];
	oCPostFxRenderLayer* m_pFinalCombine = nullptr;
	oCFloatShaderParamHolder m_oFinalWeight;
	oIRenderLayer* m_pLastLayer = nullptr;
	oCRenderPipeline* m_pPipeline = nullptr;
};
