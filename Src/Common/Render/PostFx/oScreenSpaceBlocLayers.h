#pragma once
// The two layers a screen-space bloc stands on while it has no passes of its
// own: a neutral target, which the layers reading it take as "no effect", and
// a plain copy of its input. Both are post-effect layers of the view's size
// times a factor, added to the pipeline (which owns them) behind input.
//
//     oCPostFxRenderLayer* ao = oNewNeutralPostFx(pipeline, view, "Ssao", input, RGBA8, 0.5f, white);
//     oCPostFxRenderLayer* dof = oNewCopyPostFx(pipeline, view, "DoF", input, RGBA12, 1.0f);
//
// Both draw in oRenderableColorFormat(format).

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oStr.h"
#include "Render/Materials/oPixelFormat.h"

class oCGfxView;
class oCPostFxRenderLayer;
class oCRenderPipeline;
class oIRenderLayer;

// The format itself where the render module renders to it, else the
// nearest one it does (RGBA12 gives RGBA16, which stores as many bits on
// the drivers that take both).
oSTexturePixelFormat::Type oRenderableColorFormat(oSTexturePixelFormat::Type format);

// Switched off for good: every frame it only clears its target to colour.
oCPostFxRenderLayer* oNewNeutralPostFx(oCRenderPipeline& pipeline, oCGfxView const& view, oCTStr<char> const& name, oIRenderLayer& input,
	oSTexturePixelFormat::Type format, float scale, oCColor const& colour);
// Draws input's first colour buffer ("DirectCopy").
oCPostFxRenderLayer* oNewCopyPostFx(oCRenderPipeline& pipeline, oCGfxView const& view, oCTStr<char> const& name, oIRenderLayer& input,
	oSTexturePixelFormat::Type format, float scale);
