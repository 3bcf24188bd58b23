#pragma once
// What the pyramid blocs (bloom, multi-level blur) share to build their
// layers: a named fixed-size layer added to the pipeline, the "_passWeight"
// of a combine layer's material, and the level sizes of a pyramid halved
// from half a reference size. Included by the blocs' sources only.

#include "Kernel/Strings/oFormat.h"
#include "Math/Vectors/oVec.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"

class oCResourceRef;

// A new layer of kind T named from nameFormat with level for {0}, in
// pixelFormat, made at size with shader and added to the pipeline (which
// owns it).
template <class T>
T* oNewPostFxBlocLayer(oCRenderPipeline& pipeline, char const* nameFormat, unsigned level, oCUInt2 const& size, oCResourceRef const& shader,
	oSTexturePixelFormat::Type pixelFormat)
{
	T* layer = new T;
	oCTString<char> name;
	oStringBlindFormat(name, oCTStr<char>(nameFormat), level);
	layer->SetName(name);
	layer->m_eColorFormat = pixelFormat;
	layer->Create(size, shader);
	pipeline.AddLayer(*layer);
	return layer;
}

// "_passWeight" in the layer's material's own set (nothing without a material).
void oAddPostFxPassWeight(oCPostFxRenderLayer& layer, oCFloatShaderParamHolder& holder, float weight);

// The sizes of up to capacity levels: level 0 is (W × r.x, H × r.y) with r =
// 0.5 × reference / view, each next one half the last, truncated; the pyramid
// stops before a level under minSize texels on either side. A view without
// area has no level. Answers the level count.
unsigned oComputePostFxPyramidSizes(oCUInt2 const& view, oCUInt2 const& reference, float minSize, oCUInt2* sizes, unsigned capacity);
