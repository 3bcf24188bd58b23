#include "Render/PostFx/oDistortRenderBloc.h"

#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oSettingsFields.h"
#include "Render/PostFx/oScreenSpaceBlocLayers.h"

void oCDistortRenderBlocSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Distort Settings"));
	meta.SetIcon(oIcons::Options);
}
oREGISTER_CLASS(oCDistortRenderBlocSettings)

bool oCDistortRenderBlocSettings::Serialize(oISerializer& s)
{
	return oSerializeSettingsFields(*this, s, c_uClassId, 0, [](oCDistortRenderBlocSettings&, unsigned) { return true; });
}

oIRenderLayer* oCDistortRenderBloc::CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input,
	oSTexturePixelFormat::Type)
{
	m_pLayer = oNewCopyPostFx(pipeline, view, oCTStrLiteral<char>("Distort Post Fx"), input, oRenderableColorFormat(oSTexturePixelFormat::RGBA12), 1.f);
	return m_pLayer;
}

oIRenderLayer* oCDistortRenderBloc::GrabLastLayer() { return m_pLayer; }

void oCDistortRenderBloc::Destroy() { m_pLayer = nullptr; }
