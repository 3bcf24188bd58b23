/*
 * Builds a bloom out of post-effect layers and drives it from its settings. _CreateLayers makes a
 * pyramid of copies of the input, blurs each level in two directions, merges the blurs level by
 * level and, if asked, combines the result with the input. Init must follow it, because the blur
 * parameters are attached to existing layers. ApplySettings then passes on kernel, threshold and
 * active state, while Update follows the global bloom switch and refreshes the texel size. Destroy
 * removes the blur parameters and forgets the layers.
 */
#include "Render/PostFx/oBloomRenderBloc.h"

#include <algorithm>
#include <cmath>

#include "Basis/oGameReport.h"
#include "Kernel/Numbers/oMath.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oMetaClass.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Module/oGfxView.h"
#include "Render/Module/oRenderSettings.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/PostFx/oPostFxBlocLayers.h"
#include "Render/Shaders/oShader.h"
#include "Resource/oGlobalResourceRef.h"

// --- settings ------------------------------------------------------------------------------

void oCBloomRenderBlocSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Bloom Settings"));
}
oREGISTER_CLASS(oCBloomRenderBlocSettings)

namespace
{
	// Weights and thresholds of the data: finite and not negative.
	bool oIsBloomValue(float value) { return std::isfinite(value) && value >= 0.0f; }
}

bool oCBloomRenderBlocSettings::Serialize(oISerializer& s)
{
	if (!oIRenderPipelineSettings::Serialize(s))
		return false;
	// Saved in the order kernel, glow mix, threshold.
	uint32_t kernel = m_uKernelSize;
	// Locals serve both ways: saving writes them out, and loading copies them to the members only
	// after every read and check has passed. The base part has already been read by then.
	float glowMix = m_fGlowMix, threshold = m_fThreshold;
	if (!s.Serialize(kernel, nullptr) || !s.Serialize(glowMix, nullptr) || !s.Serialize(threshold, nullptr))
		return false;
	if (s.IsSaving())
		return true;
	// The kernel size is not checked here, as ComputeAppliedKernelSize caps it on use.
	if (!oIsBloomValue(glowMix) || !oIsBloomValue(threshold))
	{
		oReportError("Bloom settings", "'%s': a glow mix of %g and a threshold of %g are refused (finite values of at least 0 are)",
			s.GetDebugDataSourceName().GetPtr(), double(glowMix), double(threshold));
		return false;
	}
	m_uKernelSize = kernel;
	m_fGlowMix = glowMix;
	m_fThreshold = threshold;
	return true;
}

void oCBloomRenderBlocSettings::ResetToDefault()
{
	m_uKernelSize = 2;
	m_fThreshold = 1.0f;
	m_fGlowMix = 0.0f;
}

void oCBloomRenderBlocSettings::LerpTo(oIRenderPipelineSettings const& target, float t)
{
	// The cast is unchecked, so target must be bloom settings.
	oCBloomRenderBlocSettings const& to = static_cast<oCBloomRenderBlocSettings const&>(target);
	float const w = oClampRenderSettingsBlend(t);
	// The kernel is cut to a whole number: 2 toward 5 at 0.5 gives 3.5, hence 3.
	m_uKernelSize = uint32_t((1.0f - w) * float(m_uKernelSize) + w * float(to.m_uKernelSize));
	m_fThreshold += (to.m_fThreshold - m_fThreshold) * w;
	m_fGlowMix += (to.m_fGlowMix - m_fGlowMix) * w;
}

void oCBloomRenderBlocSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom, uint64_t value,
	oCTString<char> name) const
{
	// Inactive settings are passed over, and a threshold of exactly 1, the default, gives no
	// warning.
	if (type != oSGameCheck::PreStart || !m_bActive || !(m_fThreshold > 1.0f))
		return;
	oCTString<char> text;
	oStringBlindFormat(text,
		oCTStrLiteral<char>("BloomRenderBlocSettings {0} have an extract threshold of {1}, it should not be superior to 1, or it shoud be disabled"),
		name, m_fThreshold);
	report.AddEntry(oSGameReportLevel::Warn, text, value, atom);
}

// --- bloc ----------------------------------------------------------------------------------

namespace
{
	oCTGlobalResourceRef<oCShader> g_rrIbFinalCombine16(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("IbFinalCombine16.px.ot"));
	oCTGlobalResourceRef<oCShader> g_rrIbFinalCombine16Alpha(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("IbFinalCombine16Alpha.px.ot"));
	oCTGlobalResourceRef<oCShader> g_rrIbCombinePass16(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("IbCombinePass16.px.ot"));
	oCTGlobalResourceRef<oCShader> g_rrBloomDownSample(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_16bBloomDownSample.px.ot"));
	// Both directions use one shader; the v2Direction parameter set in _CreateShaderParams tells
	// them apart.
	oCTGlobalResourceRef<oCShader> g_rrGaussianBlurH(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_Directional_Gaussian_Blur.px.ot"));
	oCTGlobalResourceRef<oCShader> g_rrGaussianBlurV(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("K7_Directional_Gaussian_Blur.px.ot"));
	oCTGlobalResourceRef<oCShader> g_rrDirectCopy(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DirectCopy.px.ot"));

	oCGfxId const& ThresholdId()
	{
		static oCGfxId const s_oId("_threshold");
		return s_oId;
	}

	float const c_fInitialThreshold = 1.0f;

	// A new fixed-size layer of the bloc, cleared to transparent black while
	// inactive: a switched off bloom adds nothing.
	template <class T>
	T* oNewBloomLayer(oCRenderPipeline& pipeline, char const* format, unsigned level, oCUInt2 const& size, oCResourceRef const& shader,
		oSTexturePixelFormat::Type pixelFormat)
	{
		T* layer = oNewPostFxBlocLayer<T>(pipeline, format, level, size, shader, pixelFormat);
		layer->SetClearColor(oCColor(0.0f, 0.0f, 0.0f, 0.0f));
		return layer;
	}

	// Writes values[0..count-1]; the used count only grows.
	void oWriteFloats(oCFloatArrayShaderParam* param, float const* values, unsigned count)
	{
		if (!param)
			return;
		unsigned const n = count < param->GetCapacity() ? count : param->GetCapacity();
		for (unsigned i = 0; i < n; ++i)
			param->m_aValues[i] = values[i];
		// After a shorter write the entries past count keep their older values; the kernel count
		// that _FillGaussianArrays sets beside the arrays says how many are current.
		if (param->m_uUsed < n)
			param->m_uUsed = n;
		param->SetModified();
	}
}

unsigned oCBloomRenderBloc::ComputeAppliedKernelSize(uint32_t setting)
{
	// Below the maximum an even setting goes up by one, 0 to 1 and 4 to 5. An odd kernel leaves an
	// even number of taps after the centre, which _FillGaussianArrays can pair without remainder.
	if (setting >= c_uMaxKernelSize)
		return c_uMaxKernelSize;
	return setting % 2 == 0 ? setting + 1 : setting;
}

oIRenderLayer* oCBloomRenderBloc::CreateLayers(oCRenderPipeline& pipeline, oIRenderLayer& input, oCResourceRef const& brightPass,
	oCGfxView const& view, oSTexturePixelFormat::Type format)
{
	return _CreateLayers(pipeline, input, brightPass, g_rrIbCombinePass16.m_oRef, view, format);
}

oIRenderLayer* oCBloomRenderBloc::CreateLayers(oCRenderPipeline& pipeline, oIRenderLayer& input, oCGfxView const& view,
	oSTexturePixelFormat::Type format)
{
	// The alpha choice is read when the layers are made; SetKeepAlpha swaps the shader for a later
	// change.
	oCResourceRef const& final = m_bKeepAlpha ? g_rrIbFinalCombine16Alpha.m_oRef : g_rrIbFinalCombine16.m_oRef;
	return _CreateLayers(pipeline, input, g_rrDirectCopy.m_oRef, final, view, format);
}

oIRenderLayer* oCBloomRenderBloc::_CreateLayers(oCRenderPipeline& pipeline, oIRenderLayer& input, oCResourceRef const& levelShader,
	oCResourceRef const& finalShader, oCGfxView const& view, oSTexturePixelFormat::Type format)
{
	m_pPipeline = &pipeline;
	oCUInt2 sizes[c_uMaxLevelCount];
	unsigned const count = oComputePostFxPyramidSizes(view.GetSize(), m_oReferenceSize, c_fMinLevelSize, sizes, c_uMaxLevelCount);

	for (unsigned level = 0; level < count; ++level)
	{
		if (level == 0)
		{
			m_apLevels[0] = oNewBloomLayer<oCPostFxRenderLayer>(pipeline, "Ib/NormalizeSize_{0}", 0, sizes[0], levelShader, format);
			m_apLevels[0]->AddInputDependency(input);
			// Only level 0 takes the threshold parameter; the deeper levels are made from its
			// output.
			m_oThreshold.Init(m_apLevels[0]->m_oParams, ThresholdId(), c_fInitialThreshold);
		}
		else
		{
			oCHalfSize* down = oNewBloomLayer<oCHalfSize>(pipeline, "Ib/DownSample16_{0}", level, sizes[level], g_rrBloomDownSample.m_oRef, format);
			down->m_fOffsetScale = 0.25f;
			down->AddInputDependency(*m_apLevels[level - 1]);
			m_apLevels[level] = down;
		}
	}

	// The smallest down-sample is passed as an extra dependency to the blurs of all levels but the
	// last, whose input is that very layer. With four levels, the blurs of 0 to 2 also depend on
	// level 3.
	for (unsigned level = 0; level < count; ++level)
	{
		// Every down-sample ahead of every blur.
		oSPostFxBlurPair const blurs = oNewPostFxBlurPair(pipeline, level, sizes[level], g_rrGaussianBlurH.m_oRef, g_rrGaussianBlurV.m_oRef, format,
			*m_apLevels[level], level + 1 < count ? m_apLevels[count - 1] : nullptr, true);
		oCHorizontalBlurPostFx* h = blurs.m_pHorizontal;
		oCVerticalBlurPostFx* v = blurs.m_pVertical;
		h->SetClearColor(oCColor(0.0f, 0.0f, 0.0f, 0.0f));
		v->SetClearColor(oCColor(0.0f, 0.0f, 0.0f, 0.0f));
		m_apHorizontalBlurs[level] = h;
		m_apVerticalBlurs[level] = v;
	}

	// With one level the vertical blur itself is the result; with none it stays null, and so does
	// the returned layer unless a caller handles it.
	oIRenderLayer* result = count ? m_apVerticalBlurs[0] : nullptr;
	// The result is built up in a chain at the size of level 0: the first combine takes blurs 0
	// and 1, the next takes that combine and blur 2. Each combine receives the running result
	// before the new blur.
	for (unsigned level = 1; level < count; ++level)
	{
		oCPostFxRenderLayer* combine =
			oNewBloomLayer<oCPostFxRenderLayer>(pipeline, "Ib/CombinePass16_{0}", level, sizes[0], g_rrIbCombinePass16.m_oRef, format);
		float const n = float(level + 1);
		// The starting weight grows with the cube of n: 1.6 at level 1 and 5.4 at level 2. It
		// holds until SetCombineParams sets it to 1.
		oAddPostFxPassWeight(*combine, m_aoPassWeights[level], 0.2f * n * n * n);
		combine->AddInputDependency(*result);
		combine->AddInputDependency(*m_apVerticalBlurs[level]);
		m_apCombines[level] = combine;
		result = combine;
	}

	// No final combine over a missing result: the input alone is no bloom.
	if (m_bFinalCombine && result)
	{
		oCPostFxRenderLayer* final = oNewBloomLayer<oCPostFxRenderLayer>(pipeline, "Bloom/FinalCombine16", 0, sizes[0], finalShader, format);
		// A local holder is enough, as this weight stays at 1 and is not among those
		// SetCombineParams changes.
		oCFloatShaderParamHolder weight;
		oAddPostFxPassWeight(*final, weight, 1.0f);
		final->AddInputDependency(input);
		final->AddInputDependency(*result);
		m_pFinalCombine = final;
		result = final;
	}
	m_pLastLayer = result;
	m_uLevelCount = count;
	if (count == 0)
	{
		// Nothing to switch on: the colour pass binds black in its place.
		m_bActive = false;
		m_bAllowed = false;
	}
	return m_pLastLayer;
}

void oCBloomRenderBloc::Init()
{
	// Parameters come first, since _FillGaussianArrays writes nothing without them. An inactive
	// bloc only notes the kernel of 2, and the arrays are filled once the layers are enabled.
	_CreateShaderParams();
	_FillGaussianArrays(2);
}

oCPostFxRenderLayer* oCBloomRenderBloc::_BlurLayer(unsigned blur) const
{
	// Blurs are numbered in pairs, horizontal then vertical: blur 5 is the vertical one of level
	// 2. Levels that were not made give null.
	unsigned const level = blur / 2;
	if (level >= m_uLevelCount)
		return nullptr;
	return blur % 2 == 0 ? static_cast<oCPostFxRenderLayer*>(m_apHorizontalBlurs[level]) : static_cast<oCPostFxRenderLayer*>(m_apVerticalBlurs[level]);
}

void oCBloomRenderBloc::_CreateShaderParams()
{
	if (m_bParams)
		return;
	static oCGfxId const s_oKernelCount("uBlurKernelCount"), s_oScreenSizeInfo("v2ScreenSizeInfo"), s_oDirection("v2Direction"),
		s_oWeights("avBlurWeights"), s_oOffsets("avBlurOffsets");
	for (unsigned blur = 0; blur < c_uBlurLayerCount; ++blur)
		if (oCPostFxRenderLayer* layer = _BlurLayer(blur))
		{
			oSBlurParams& params = m_aBlurParams[blur];
			params.m_oDirection.Init(layer->m_oParams, s_oDirection, blur % 2 == 0 ? oCVec2(1.0f, 0.0f) : oCVec2(0.0f, 1.0f));
			params.m_oScreenSizeInfo.Init(layer->m_oParams, s_oScreenSizeInfo, oCVec2(1.0f, 1.0f));
			params.m_oKernelCount.Init(layer->m_oParams, s_oKernelCount, 1);
			params.m_pWeights = layer->m_oParams.AddParamFloatArray(s_oWeights, c_uBlurArrayCapacity);
			params.m_pOffsets = layer->m_oParams.AddParamFloatArray(s_oOffsets, c_uBlurArrayCapacity);
		}
	// Set even when no layer was found, so running this before the layers exist would block a
	// later call until _DestroyShaderParams clears the flag.
	m_bParams = true;
}

void oCBloomRenderBloc::_DestroyShaderParams()
{
	if (!m_bParams)
		return;
	for (unsigned blur = 0; blur < c_uBlurLayerCount; ++blur)
	{
		oSBlurParams& params = m_aBlurParams[blur];
		if (oCPostFxRenderLayer* layer = _BlurLayer(blur))
		{
			params.m_oDirection.Destroy(layer->m_oParams);
			params.m_oScreenSizeInfo.Destroy(layer->m_oParams);
			params.m_oKernelCount.Destroy(layer->m_oParams);
			for (oCFloatArrayShaderParam* array : {params.m_pWeights, params.m_pOffsets})
				if (array)
					layer->m_oParams.DestroyParam(*array);
		}
		// Cleared even without a layer, so no pointer to a destroyed array stays behind.
		params = oSBlurParams();
	}
	m_bParams = false;
}

void oCBloomRenderBloc::_FillGaussianArrays(unsigned kernel)
{
	// Noted ahead of the early return, so that _SetLayersEnabled can see a difference from the
	// filled kernel and write the arrays then.
	m_uWantedKernel = kernel;
	if (!m_bActive || !m_bParams)
		return;
	// The largest level kernel the arrays hold in linear pairs.
	constexpr unsigned c_uMaxTaps = 2 * c_uBlurArrayCapacity - 1;
	unsigned n = kernel;
	// The kernel widens by 1.8 per level, cut to a whole number: 3 gives 3, 5, 9 and 16 before the
	// clamp. A kernel of 1 stays at 1 on every level.
	for (unsigned level = 0; level < m_uLevelCount; ++level, n = unsigned(1.8f * float(n)))
	{
		// At least the centre tap: the pair count below counts from it.
		unsigned const taps = std::clamp(n, 1u, c_uMaxTaps);
		float g[c_uMaxTaps];
		float const sigma = float(taps) / 6.0f;
		for (unsigned j = 0; j < taps; ++j)
			g[j] = oMath::ComputeGaussianValue(float(j), 0.0f, sigma);
		// One entry for the centre and one per pair: 5 taps give 3 entries. At c_uMaxTaps the
		// count is exactly c_uBlurArrayCapacity, so the local arrays cannot overrun.
		unsigned const count = (taps - 1) / 2 + 1;
		float weights[c_uBlurArrayCapacity], offsets[c_uBlurArrayCapacity];
		weights[0] = g[0];
		offsets[0] = 0.0f;
		// Two neighbouring taps become one sample carrying their summed weight, placed at their
		// weighted mean. For k = 1 that merges taps 1 and 2 at an offset between 1 and 2, nearer
		// to the heavier tap 1. The test on the weight avoids dividing by zero.
		for (unsigned k = 1; k < count; ++k)
		{
			weights[k] = g[2 * k - 1] + g[2 * k];
			// One and two taps have no pair to place.
			offsets[k] = taps > 2 && weights[k] > 0.0f ? (float(2 * k) * g[2 * k] + float(2 * k - 1) * g[2 * k - 1]) / weights[k] : 0.0f;
		}
		// The horizontal and vertical blur of a level share the same values.
		for (unsigned blur = 2 * level; blur < 2 * level + 2; ++blur)
		{
			oSBlurParams& params = m_aBlurParams[blur];
			oWriteFloats(params.m_pWeights, weights, count);
			oWriteFloats(params.m_pOffsets, offsets, count);
			params.m_oKernelCount.SetValue(int(count));
		}
	}
	// Reached only when the arrays were really written; the early return leaves the old value.
	m_uFilledKernel = kernel;
}

void oCBloomRenderBloc::Update(oCCamera const&)
{
	if (!m_bActive || !m_apLevels[0])
		return;
	// Passing true serves both changes of the global switch, because _SetLayersEnabled combines it
	// with that switch: when bloom was turned off there, the layers go off.
	if (m_bLayersOn != oCRenderSettings::Get().m_bBloom)
		_SetLayersEnabled(true);
	oCRenderTarget const* target = m_apLevels[0]->GetRenderTarget();
	// A target without a size yet would make the texel size below divide by zero.
	if (!target || !target->GetWidth() || !target->GetHeight())
		return;
	// The texel size of level 0 goes to the blurs of all levels.
	oCVec2 const texel(1.0f / float(target->GetWidth()), 1.0f / float(target->GetHeight()));
	for (oSBlurParams& params : m_aBlurParams)
		params.m_oScreenSizeInfo.SetValue(texel);
}

void oCBloomRenderBloc::SetCombineParams(float, float, float)
{
	for (oCFloatShaderParamHolder& weight : m_aoPassWeights)
		weight.SetValue(1.0f);
}

void oCBloomRenderBloc::ApplySettings(oIRenderPipelineSettings const& settings)
{
	// Settings of another class are ignored rather than treated as an error.
	oCBloomRenderBlocSettings const* bloom = dynamic_cast<oCBloomRenderBlocSettings const*>(&settings);
	if (!bloom)
		return;
	SetCombineParams(0.0f, 0.0f, 0.0f);
	unsigned const kernel = ComputeAppliedKernelSize(bloom->m_uKernelSize);
	// Compared with the filled kernel, so unchanged settings do not recompute the arrays each
	// time.
	if (kernel != m_uFilledKernel)
		_FillGaussianArrays(kernel);
	m_oThreshold.SetValue(bloom->m_fThreshold);
	if (bloom->m_bActive != m_bActive)
		_ToggleActive();
}

void oCBloomRenderBloc::_SetLayersEnabled(bool enabled)
{
	// The recorded state is the effective one, after the global switch, which is what Update
	// compares against.
	enabled = enabled && oCRenderSettings::Get().m_bBloom;
	m_bLayersOn = enabled;
	// Level 0 has no combine, hence the null test. The final combine is not in this list and keeps
	// its own state. The casts give the braced list a single element type.
	for (unsigned level = 0; level < m_uLevelCount; ++level)
		for (oCPostFxRenderLayer* layer : {m_apLevels[level], m_apCombines[level], static_cast<oCPostFxRenderLayer*>(m_apHorizontalBlurs[level]),
				 static_cast<oCPostFxRenderLayer*>(m_apVerticalBlurs[level])})
			if (layer)
				layer->SetEnabled(enabled);
	// Arrays the settings changed while the bloc was off.
	if (enabled && m_uWantedKernel != m_uFilledKernel)
		_FillGaussianArrays(m_uWantedKernel);
}

void oCBloomRenderBloc::SetKeepAlpha(bool keep)
{
	if (keep == m_bKeepAlpha)
		return;
	m_bKeepAlpha = keep;
	// Only the final combine has a shader of this choice; the last combine or
	// blur keeps its own.
	if (!m_pFinalCombine)
		return;
	// The weight of 1 is added again after the reload, just as when the layer was made.
	m_pFinalCombine->ReloadShader(keep ? g_rrIbFinalCombine16Alpha.m_oRef : g_rrIbFinalCombine16.m_oRef);
	oCFloatShaderParamHolder weight;
	oAddPostFxPassWeight(*m_pFinalCombine, weight, 1.0f);
}

void oCBloomRenderBloc::Destroy()
{
	// Must come first: it finds the layers through the pointers and the level count cleared below,
	// and would otherwise leave its parameters in them. The layers themselves are not deleted
	// here.
	_DestroyShaderParams();
	for (unsigned level = 0; level < c_uMaxLevelCount; ++level)
	{
		m_apLevels[level] = m_apCombines[level] = nullptr;
		m_apHorizontalBlurs[level] = nullptr;
		m_apVerticalBlurs[level] = nullptr;
		m_aoPassWeights[level] = oCFloatShaderParamHolder();
	}
	m_oThreshold = oCFloatShaderParamHolder();
	m_pFinalCombine = nullptr;
	m_pLastLayer = nullptr;
	m_uLevelCount = 0;
	// Zero differs from the kernel of 2 that Init asks for, so a rebuilt bloc fills its new
	// arrays.
	m_uFilledKernel = m_uWantedKernel = 0;
	m_pPipeline = nullptr;
}
