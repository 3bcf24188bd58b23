#include "Render/PostFx/oPostFxBlocLayers.h"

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
	float rx = 0.5f * float(reference.m_uX) / float(view.m_uX);
	float ry = 0.5f * float(reference.m_uY) / float(view.m_uY);
	unsigned count = 0;
	for (; count < capacity; ++count, rx *= 0.5f, ry *= 0.5f)
	{
		float const w = float(view.m_uX) * rx, h = float(view.m_uY) * ry;
		if (w < minSize || h < minSize)
			break;
		sizes[count] = oCUInt2(unsigned(w), unsigned(h));
	}
	return count;
}
