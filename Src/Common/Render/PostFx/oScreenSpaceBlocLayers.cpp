/*
 * Adds configured post-effect passes to a pipeline and adjusts their colour formats and filters.
 */
#include "Render/PostFx/oScreenSpaceBlocLayers.h"

#include "Render/Module/oRenderModule.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Pipeline/oRenderTarget.h"
#include "Resource/oResourceRef.h"

oSTexturePixelFormat::Type oRenderableColorFormat(oSTexturePixelFormat::Type format)
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	// RGBA12 is the one format checked and replaced; any other, or RGBA12 asked for before a
	// render module exists, comes back as given.
	if (format == oSTexturePixelFormat::RGBA12 && module && !module->CanRenderToColorFormat(format))
		return oSTexturePixelFormat::RGBA16;
	return format;
}

oCPostFxRenderLayer* oNewBlocPostFx(oCRenderPipeline& pipeline, oCGfxView const& view, oCTStr<char> const& name, float scale,
	oCResourceRef const& shader, oSTexturePixelFormat::Type format, oCColor const& clear, oIRenderLayer* input)
{
	oCPostFxRenderLayer* layer = new oCPostFxRenderLayer;
	pipeline.AddLayer(*layer);
	layer->SetName(name);
	layer->m_eColorFormat = oRenderableColorFormat(format);
	layer->Create(view, scale, shader, false);
	layer->SetClearColor(clear);
	// Without an input the caller links the pass itself later, as the indirect-light bloc does for
	// passes that read one another.
	if (input)
		layer->AddInputDependency(*input);
	return layer;
}

void oSetColorFilter(oIRenderLayer const* layer, oSTextureFilterMode::Type mode)
{
	if (oCTexture* colour = oColorOf(layer))
		colour->SetFilterMode(mode, mode);
}
