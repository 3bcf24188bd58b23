#include "Render/PostFx/oScreenSpaceBlocLayers.h"

#include "Render/Module/oRenderModule.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Shaders/oShader.h"
#include "Resource/oGlobalResourceRef.h"

namespace
{
	oCTGlobalResourceRef<oCShader> g_rrBlocDirectCopy(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("DirectCopy.px.ot"));

	oCPostFxRenderLayer* oNewBlocLayer(oCRenderPipeline& pipeline, oCGfxView const& view, oCTStr<char> const& name, oIRenderLayer& input,
		oSTexturePixelFormat::Type format, float scale)
	{
		oCPostFxRenderLayer* layer = new oCPostFxRenderLayer;
		pipeline.AddLayer(*layer);
		layer->SetName(name);
		layer->m_eColorFormat = oRenderableColorFormat(format);
		layer->Create(view, scale, g_rrBlocDirectCopy.m_oRef, false);
		layer->AddInputDependency(input);
		return layer;
	}
}

oSTexturePixelFormat::Type oRenderableColorFormat(oSTexturePixelFormat::Type format)
{
	oIRenderModule* module = oIRenderModule::GetSingleton();
	if (format == oSTexturePixelFormat::RGBA12 && module && !module->CanRenderToColorFormat(format))
		return oSTexturePixelFormat::RGBA16;
	return format;
}

oCPostFxRenderLayer* oNewNeutralPostFx(oCRenderPipeline& pipeline, oCGfxView const& view, oCTStr<char> const& name, oIRenderLayer& input,
	oSTexturePixelFormat::Type format, float scale, oCColor const& colour)
{
	oCPostFxRenderLayer* layer = oNewBlocLayer(pipeline, view, name, input, format, scale);
	layer->SetClearColor(colour);
	layer->SetEnabled(false);
	return layer;
}

oCPostFxRenderLayer* oNewCopyPostFx(oCRenderPipeline& pipeline, oCGfxView const& view, oCTStr<char> const& name, oIRenderLayer& input,
	oSTexturePixelFormat::Type format, float scale)
{
	return oNewBlocLayer(pipeline, view, name, input, format, scale);
}
