/*
 * Builds a graph of pipeline layers once, then only adjusts it through shader parameters or one
 * shader swap. _CreateLayers makes the whole chain of halved levels first, then walks the levels
 * again, blurring each and folding it into a running accumulation layer. The parameter holders
 * filled on that walk are what the setters write through afterwards. The level count stays 0 until
 * the graph stands, and the loops and getters rely on it as their bound. Layer pointers are
 * borrowed, since the pipeline owns the layers.
 */
#include "Render/PostFx/oInfiniteBlurRenderBloc.h"

#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Render/Module/oGfxView.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Render/PostFx/oPostFxBlocLayers.h"
#include "Render/Shaders/oShader.h"
#include "Resource/oGlobalResourceRef.h"

// --- settings ------------------------------------------------------------------------------

void oCInfiniteBlurRenderBlocSettings::StaticConstructor(oCMetaClass& meta)
{
	// The minor version goes with the 2u in Serialize: a new stored float needs both raised and a
	// new step in the count there, or older data would be read past its end.
	meta.SetVersion(oCVersion(1, 2));
	meta.SetLabel(oCTStrLiteral<char>("Infinite Blur Settings"));
}
oREGISTER_CLASS(oCInfiniteBlurRenderBlocSettings)

bool oCInfiniteBlurRenderBlocSettings::Serialize(oISerializer& s)
{
	if (!oIRenderPipelineSettings::Serialize(s))
		return false;
	unsigned const minor = s.IsSaving() ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// The array order is the stored order, so new values belong at the end. It starts from the
	// current fields: minor 1 data fills four entries and leaves the threshold as it was. The
	// fields are written only after every read value has passed.
	float values[5] = {m_fWeightOffset, m_fWeightPower, m_fWeightScale, m_fFifthValue, m_fThreshold};
	// Three values, the fifth from minor 1, the threshold from minor 2.
	if (!oSerializePostFxFloats(s, values, 5, minor >= 2 ? 5 : minor >= 1 ? 4
																		  : 3,
			"Infinite blur settings"))
		return false;
	if (s.IsSaving())
		return true;
	m_fWeightOffset = values[0];
	m_fWeightPower = values[1];
	m_fWeightScale = values[2];
	m_fFifthValue = values[3];
	m_fThreshold = values[4];
	return true;
}

void oCInfiniteBlurRenderBlocSettings::ResetToDefault()
{
	m_fWeightOffset = 3.f;
	m_fWeightPower = 1.f;
	m_fWeightScale = 1.f;
	m_fFifthValue = 0.f;
	m_fThreshold = 10.f;
}

void oCInfiniteBlurRenderBlocSettings::LerpTo(oIRenderPipelineSettings const& target, float t)
{
	// The cast is unchecked, so the caller must pass settings of this same class.
	oCInfiniteBlurRenderBlocSettings const& to = static_cast<oCInfiniteBlurRenderBlocSettings const&>(target);
	float const w = oClampRenderSettingsBlend(t);
	// With an offset of 3, a target of 5 and w = 0.25 this gives 3.5; w = 0 changes nothing.
	m_fWeightOffset += (to.m_fWeightOffset - m_fWeightOffset) * w;
	m_fWeightPower += (to.m_fWeightPower - m_fWeightPower) * w;
	m_fWeightScale += (to.m_fWeightScale - m_fWeightScale) * w;
	m_fFifthValue += (to.m_fFifthValue - m_fFifthValue) * w;
	m_fThreshold += (to.m_fThreshold - m_fThreshold) * w;
}

// --- bloc ----------------------------------------------------------------------------------

namespace
{
	oCTGlobalResourceRef<oCShader> g_rrIbFinal(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("IbFinalCombine16.px.ot"));
	oCTGlobalResourceRef<oCShader> g_rrIbFinalAlpha(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("IbFinalCombine16Alpha.px.ot"));
	oCTGlobalResourceRef<oCShader> g_rrIbCombine(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("IbCombinePass16.px.ot"));
	oCTGlobalResourceRef<oCShader> g_rrIbDownSample16(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("IbDownSample16.px.ot"));
	oCTGlobalResourceRef<oCShader> g_rrIbHorizontalBlurFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("IbHorizontalBlurFx.px.ot"));
	oCTGlobalResourceRef<oCShader> g_rrIbVerticalBlurFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("IbVerticalBlurFx.px.ot"));
	oCTGlobalResourceRef<oCShader> g_rrIbDirectCopy(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DirectCopy.px.ot"));
	char const* const c_szFinalCombineName = "Ib/FinalCombine16";

	oCGfxId const& InfiniteBlurThresholdId()
	{
		// Built on the first call, so the identifier does not depend on the order in which static
		// objects are initialised.
		static oCGfxId const s_oId("_threshold");
		return s_oId;
	}
}

oCVec2 oCInfiniteBlurRenderBloc::ComputeFirstPassScaleRatio(oCUInt2 const& size) const
{
	// A 1280×720 size gives 0.75 on both axes, and 960×540 gives 1. The zero test avoids a
	// division by zero on each axis separately.
	return oCVec2(size.m_uX ? 0.5f * float(m_oReferenceSize.m_uX) / float(size.m_uX) : 0.f,
		size.m_uY ? 0.5f * float(m_oReferenceSize.m_uY) / float(size.m_uY) : 0.f);
}

float oCInfiniteBlurRenderBloc::ComputeCombineWeight(unsigned k) const
{
	// With the default 3, 1, 1, level 1 weighs 4 and level 6 weighs 9. An offset above -1 keeps
	// the base positive for the levels used (k starts at 1); a negative base with a fractional
	// power would give NaN.
	return std::pow(float(k) + m_fWeightOffset, m_fWeightPower) * m_fWeightScale;
}

oIRenderLayer* oCInfiniteBlurRenderBloc::CreateLayers(oCRenderPipeline& pipeline, oIRenderLayer& input, oCGfxView const& view,
	oSTexturePixelFormat::Type format)
{
	// The alpha choice matters here only when the final combine is on; otherwise the chosen shader
	// goes unused.
	oCResourceRef const& final = m_bKeepAlpha ? g_rrIbFinalAlpha.m_oRef : g_rrIbFinal.m_oRef;
	return _CreateLayers(pipeline, input, g_rrIbDirectCopy.m_oRef, final, view, format);
}

oIRenderLayer* oCInfiniteBlurRenderBloc::CreateLayers(oCRenderPipeline& pipeline, oIRenderLayer& input, oCResourceRef const& source,
	oCGfxView const& view, oSTexturePixelFormat::Type format)
{
	// With a caller's source, the final pass starts with the plain combine shader, whatever the
	// alpha choice.
	return _CreateLayers(pipeline, input, source, g_rrIbCombine.m_oRef, view, format);
}

oIRenderLayer* oCInfiniteBlurRenderBloc::_CreateLayers(oCRenderPipeline& pipeline, oIRenderLayer& input, oCResourceRef const& source,
	oCResourceRef const& finalShader, oCGfxView const& view, oSTexturePixelFormat::Type format)
{
	// A second graph would be added beside the first and the tables would
	// forget the first one's layers.
	if (m_bCreated)
	{
		oReportError("Multi-level blur", "the layers exist already: nothing created, the last layer of the first creation kept");
		return m_pLastLayer;
	}
	// Set before the level count is known, so a call that finds no level also counts as the one
	// creation.
	m_bCreated = true;
	m_pPipeline = &pipeline;
	oCUInt2 sizes[c_uMaxLevels];
	// A 1920×1080 view gives 960×540, 480×270, 240×135, 120×67, 60×33, 30×16 and 15×8. The array's
	// capacity ends the list there: an eighth level of 7.5×4.2 would still pass the minimum of 4.
	unsigned const count = oComputePostFxPyramidSizes(view.GetSize(), m_oReferenceSize, c_fMinLevelSize, sizes, c_uMaxLevels);
	if (count == 0)
	{
		// Nothing to blur into: the next pass reads the input itself.
		m_pLastLayer = &input;
		// m_uLevelCount is still 0 here, which is how SetKeepAlpha later knows that the last layer
		// is the caller's input.
		return m_pLastLayer;
	}

	// Level 0 keeps the layer's default format.
	m_apLevels[0] = oNewPostFxBlocLayer<oCPostFxRenderLayer>(pipeline, "Ib/NormalizeSize_{0}", 0, sizes[0], source, oSTexturePixelFormat::RGBA8);
	m_apLevels[0]->AddInputDependency(input);
	// The threshold goes into the layer's own parameter set, unlike the pass weights, which go
	// into the material's set.
	m_oThreshold.Init(m_apLevels[0]->m_oParams, InfiniteBlurThresholdId(), m_fThreshold);
	for (unsigned level = 1; level < count; ++level)
	{
		oCHalfSize* down = oNewPostFxBlocLayer<oCHalfSize>(pipeline, "Ib/DownSample16_{0}", level, sizes[level], g_rrIbDownSample16.m_oRef, format);
		down->m_fOffsetScale = 0.25f;
		down->AddInputDependency(*m_apLevels[level - 1]);
		m_apLevels[level] = down;
	}

	oIRenderLayer* accumulation = nullptr;
	for (unsigned level = 0; level < count; ++level)
	{
		// Every halving ahead of every blur; the coarsest level is not clamped.
		oSPostFxBlurPair const blurs = oNewPostFxBlurPair(pipeline, level, sizes[level], g_rrIbHorizontalBlurFx.m_oRef, g_rrIbVerticalBlurFx.m_oRef,
			format, *m_apLevels[level], level + 1 < count ? m_apLevels[count - 1] : nullptr, level < c_uClampedLevels);
		// With seven levels, blurs 0 to 5 also wait for level 6; level 6 gets no extra dependency
		// because it is already that blur's source.
		oCHorizontalBlurPostFx* h = blurs.m_pHorizontal;
		oCVerticalBlurPostFx* v = blurs.m_pVertical;
		m_apHorizontalBlurs[level] = h;
		m_apVerticalBlurs[level] = v;

		if (level == 0)
		{
			// The finest blur starts the sum, so level 0 has neither a combine layer nor a pass
			// weight, and loops over the weights start at 1.
			accumulation = v;
			continue;
		}
		// Every combine is made at the finest level's size, so adding a coarse level does not
		// shrink the sum. The real target's size is preferred to the computed one.
		oCUInt2 const size = m_apLevels[0]->GetRenderTarget() ? m_apLevels[0]->GetRenderTarget()->GetSize() : sizes[0];
		oCPostFxRenderLayer* combine =
			oNewPostFxBlocLayer<oCPostFxRenderLayer>(pipeline, "Ib/CombinePass16_{0}", level, size, g_rrIbCombine.m_oRef, format);
		// The starting weight grows with the cube: 1.6 for level 1 (0.2 × 8), 68.6 for level 6
		// (0.2 × 343).
		float const n = float(level + 1);
		oAddPostFxPassWeight(*combine, m_aoPassWeights[level], 0.2f * n * n * n);
		combine->AddInputDependency(*accumulation);
		combine->AddInputDependency(*v);
		m_apCombines[level] = combine;
		accumulation = combine;
	}
	m_uLevelCount = count;

	m_pLastLayer = accumulation;
	if (m_bFinalCombine)
	{
		oCUInt2 const size = m_apLevels[0]->GetRenderTarget() ? m_apLevels[0]->GetRenderTarget()->GetSize() : sizes[0];
		m_pFinalCombine = oNewPostFxBlocLayer<oCPostFxRenderLayer>(pipeline, c_szFinalCombineName, 0, size, finalShader, format);
		// This weight has its own holder outside m_aoPassWeights, so SetCombineParams leaves it at
		// 1.
		oAddPostFxPassWeight(*m_pFinalCombine, m_oFinalWeight, 1.f);
		m_pFinalCombine->AddInputDependency(input);
		m_pFinalCombine->AddInputDependency(*accumulation);
		m_pLastLayer = m_pFinalCombine;
	}
	return m_pLastLayer;
}

void oCInfiniteBlurRenderBloc::SetCombineParams(float offset, float power, float scale)
{
	m_fWeightOffset = offset;
	m_fWeightPower = power;
	m_fWeightScale = scale;
	// Before creation the count is 0: the three values are stored and no holder is touched.
	for (unsigned k = 1; k < m_uLevelCount; ++k)
		m_aoPassWeights[k].SetValue(ComputeCombineWeight(k));
}

void oCInfiniteBlurRenderBloc::ApplySettings(oIRenderPipelineSettings const& settings)
{
	oCInfiniteBlurRenderBlocSettings const* blur = dynamic_cast<oCInfiniteBlurRenderBlocSettings const*>(&settings);
	if (!blur)
		return;
	SetCombineParams(blur->m_fWeightOffset, blur->m_fWeightPower, blur->m_fWeightScale);
	m_oThreshold.SetValue(blur->m_fThreshold);
}

oCFloatShaderParamHolder* oCInfiniteBlurRenderBloc::_PassWeightOf(oIRenderLayer const* layer)
{
	// The null test matters: without it a null layer would match a final combine that was not
	// made.
	if (layer && layer == m_pFinalCombine)
		return &m_oFinalWeight;
	for (unsigned k = 1; k < m_uLevelCount; ++k)
		if (layer && layer == m_apCombines[k])
			return &m_aoPassWeights[k];
	return nullptr;
}

void oCInfiniteBlurRenderBloc::SetKeepAlpha(bool keep)
{
	if (keep == m_bKeepAlpha)
		return;
	m_bKeepAlpha = keep;
	// The input, answered when nothing was built, is not the bloc's to change.
	if (!m_pLastLayer || m_uLevelCount == 0)
		return;
	// The cast holds because, with the input ruled out above, the last layer is a blur or combine
	// the bloc made itself.
	oCPostFxRenderLayer* last = static_cast<oCPostFxRenderLayer*>(m_pLastLayer);
	// The new material has none of the old one's parameters: its pass
	// weight is added again, or the holder would point into the freed set.
	oCFloatShaderParamHolder* weight = _PassWeightOf(last);
	// Read before the reload, since the holder still points into the old material's set; 1 is used
	// for a last layer without a holder.
	float const value = weight ? weight->GetValue() : 1.f;
	last->ReloadShader(keep ? g_rrIbFinalAlpha.m_oRef : g_rrIbFinal.m_oRef);
	oCFloatShaderParamHolder added;
	oAddPostFxPassWeight(*last, weight ? *weight : added, value);
}
