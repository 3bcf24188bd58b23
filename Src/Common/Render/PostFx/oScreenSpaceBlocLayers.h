#pragma once
// What the screen-space blocs (ambient occlusion, indirect light, depth of
// field, distortion) build their post-effect layers with: one pass of the
// view's size times a factor, drawn with a shader into a target cleared to
// the bloc's neutral colour, added to the pipeline (which owns it) behind
// an optional input; and the filter of the colour the next passes read.
//
//     oCPostFxRenderLayer* ao = oNewBlocPostFx(pipeline, view, "Ssao PostFx", 0.5f, shader, RGBA8, white, &input);
//     blur->SetCustomMapColor(0, oColorOf(ao));      // oRenderLayer.h
//     oSetColorFilter(ao, oSTextureFilterMode::Linear);

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oStr.h"
#include "Render/Materials/oPixelFormat.h"
#include "Render/Materials/oTexture.h"

class oCGfxView;
class oCPostFxRenderLayer;
class oCRenderPipeline;
class oCResourceRef;
class oIRenderLayer;

// The format itself where the render module renders to it, else the
// nearest one it does (RGBA12 gives RGBA16, which stores as many bits on
// the drivers that take both).
oSTexturePixelFormat::Type oRenderableColorFormat(oSTexturePixelFormat::Type format);

// A pass named name at scale, drawn with shader in
// oRenderableColorFormat(format), cleared to clear (what the layers reading
// it take as "no effect" while it is off), depending on input when given.
oCPostFxRenderLayer* oNewBlocPostFx(oCRenderPipeline& pipeline, oCGfxView const& view, oCTStr<char> const& name, float scale,
	oCResourceRef const& shader, oSTexturePixelFormat::Type format, oCColor const& clear, oIRenderLayer* input = nullptr);

// Both filter modes of the layer's first colour buffer (nothing without one).
void oSetColorFilter(oIRenderLayer const* layer, oSTextureFilterMode::Type mode);
