#pragma once
// What the pyramid blocs (bloom, multi-level blur) share to build their
// layers: a named fixed-size layer added to the pipeline, the "_passWeight"
// of a combine layer's material, the blur pair of a level, the level sizes
// of a pyramid halved from half a reference size and the reading of a
// settings class's floats. Included by the blocs' sources only.

#include "Kernel/Strings/oFormat.h"
#include "Math/Vectors/oVec.h"
#include "Render/Materials/oMaterial.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"

class oCResourceRef;
class oISerializer;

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

// The two blurs of a pyramid level: "glowHBlur<level>" reading source (and
// orderAfter, when given, only to run after it), then "glowVBlur<level>"
// reading it, both of strength 1 and radius 1 at size, their colour
// clamped to a transparent border when clamped.
struct oSPostFxBlurPair
{
	oCHorizontalBlurPostFx* m_pHorizontal;
	oCVerticalBlurPostFx* m_pVertical;
};
oSPostFxBlurPair oNewPostFxBlurPair(oCRenderPipeline& pipeline, unsigned level, oCUInt2 const& size, oCResourceRef const& horizontalShader,
	oCResourceRef const& verticalShader, oSTexturePixelFormat::Type format, oIRenderLayer& source, oIRenderLayer* orderAfter, bool clamped);

// Reads (or writes) the first stored of count floats of a settings class
// without names; a read value that is not finite is refused: false, and an
// error naming the data and the class (label). The caller copies its fields
// in before and back after a successful read.
bool oSerializePostFxFloats(oISerializer& s, float* values, unsigned count, unsigned stored, char const* label);

// "_passWeight" in the layer's material's own set (nothing without a material).
void oAddPostFxPassWeight(oCPostFxRenderLayer& layer, oCFloatShaderParamHolder& holder, float weight);

// The sizes of up to capacity levels: level 0 is (W × r.x, H × r.y) with r =
// 0.5 × reference / view, each next one half the last, truncated; the pyramid
// stops before a level under minSize texels on either side. A view without
// area has no level. Answers the level count.
unsigned oComputePostFxPyramidSizes(oCUInt2 const& view, oCUInt2 const& reference, float minSize, oCUInt2* sizes, unsigned capacity);
