/*
 * Creates and wires pyramid layers for the blocs and reads their floats, keeping no state between
 * calls beyond one parameter identifier. A bloc first asks for the level sizes, then passes each
 * size to the blur pair helper, which adds both layers to the pipeline and links them.
 */
#include "Render/PostFx/oPostFxBlocLayers.h"

#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Serialization/oSerializer.h"

namespace
{
	oCGfxId const& PassWeightId()
	{
		static oCGfxId const s_oId("_passWeight");
		return s_oId;
	}
}

void oAddPostFxPassWeight(oCPostFxRenderLayer& layer, oCFloatShaderParamHolder& holder, float weight)
{
	if (oCMaterial* material = layer.GetMaterial())
		holder.Init(material->GrabParams(), PassWeightId(), weight);
}

unsigned oComputePostFxPyramidSizes(oCUInt2 const& view, oCUInt2 const& reference, float minSize, oCUInt2* sizes, unsigned capacity)
{
	// A view without area has no ratio to the reference.
	if (!view.m_uX || !view.m_uY)
		return 0;
	// The view cancels out: for a width of 1280 the ratio is 0.75, and 1280 × 0.75 is again 960.
	float rx = 0.5f * float(reference.m_uX) / float(view.m_uX);
	float ry = 0.5f * float(reference.m_uY) / float(view.m_uY);
	unsigned count = 0;
	for (; count < capacity; ++count, rx *= 0.5f, ry *= 0.5f)
	{
		float const w = float(view.m_uX) * rx, h = float(view.m_uY) * ry;
		// Tested before truncation, so with a minimum of 4 a side of 4.2 passes and is stored as
		// 4, while 3.9 ends the pyramid.
		if (w < minSize || h < minSize)
			break;
		sizes[count] = oCUInt2(unsigned(w), unsigned(h));
	}
	return count;
}

oSPostFxBlurPair oNewPostFxBlurPair(oCRenderPipeline& pipeline, unsigned level, oCUInt2 const& size, oCResourceRef const& horizontalShader,
	oCResourceRef const& verticalShader, oSTexturePixelFormat::Type format, oIRenderLayer& source, oIRenderLayer* orderAfter, bool clamped)
{
	oCHorizontalBlurPostFx* h = oNewPostFxBlocLayer<oCHorizontalBlurPostFx>(pipeline, "glowHBlur{0}", level, size, horizontalShader, format);
	h->m_fStrength = 1.0f;
	h->m_fRadius = 1.0f;
	h->AddInputDependency(source);
	if (orderAfter)
		h->AddInputDependency(*orderAfter);
	oCVerticalBlurPostFx* v = oNewPostFxBlocLayer<oCVerticalBlurPostFx>(pipeline, "glowVBlur{0}", level, size, verticalShader, format);
	v->m_fStrength = 1.0f;
	v->m_fRadius = 1.0f;
	v->AddInputDependency(*h);
	// The casts give both layers one pointer type, which the braced list needs. A blur without a
	// target is skipped.
	if (clamped)
		for (oCPostFxRenderLayer* blur : {static_cast<oCPostFxRenderLayer*>(h), static_cast<oCPostFxRenderLayer*>(v)})
			if (oCRenderTarget* target = blur->GetRenderTarget())
				target->ModifyColorClampMode(oSTextureUvClampMode::ClampToTransparentBorder, 0);
	return {h, v};
}

bool oSerializePostFxFloats(oISerializer& s, float* values, unsigned count, unsigned stored, char const* label)
{
	// Capping at count keeps a read inside the array. With count 5 and stored 3, the last two
	// entries keep what the caller put there; saving ignores stored.
	unsigned const n = s.IsSaving() ? count : stored < count ? stored
															 : count;
	for (unsigned i = 0; i < n; ++i)
		if (!s.Serialize(values[i], nullptr))
			return false;
	if (s.IsSaving())
		return true;
	// A refusal here comes after the array was overwritten, so callers must pass a copy and not
	// their live fields.
	for (unsigned i = 0; i < n; ++i)
		if (!std::isfinite(values[i]))
		{
			oReportError(label, "'%s': value %u is %g; only finite values are taken", s.GetDebugDataSourceName().GetPtr(), i, double(values[i]));
			return false;
		}
	return true;
}
