#include "Render/PostFx/oDof2RenderBloc.h"

#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oSettingsFields.h"
#include "Render/PostFx/oScreenSpaceBlocLayers.h"

// --- settings ------------------------------------------------------------------------------

void oCDof2RenderBlocSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 2));
	meta.SetLabel(oCTStrLiteral<char>("Dof2 Settings"));
	meta.SetIcon(oIcons::Options);
}
oREGISTER_CLASS(oCDof2RenderBlocSettings)

bool oCDof2RenderBlocSettings::Serialize(oISerializer& s)
{
	return oSerializeSettingsFields(*this, s, c_uClassId, 2, [&](oCDof2RenderBlocSettings& f, unsigned minor) {
		return s.Serialize(f.m_fNearBlurryPlaneZ, nullptr) && s.Serialize(f.m_fNearSharpPlaneZ, nullptr) &&
			   s.Serialize(f.m_fFarSharpPlaneZ, nullptr) && s.Serialize(f.m_fFarBlurryPlaneZ, nullptr) && s.Serialize(f.m_fMaxBlurSize, nullptr) &&
			   s.Serialize(f.m_fSpeed, nullptr) && (minor < 1 || (s.Serialize(f.m_fWorkingScale, nullptr) && s.Serialize(f.m_bDebug, nullptr))) &&
			   (minor < 2 || s.Serialize(f.m_fNearWeight, nullptr));
	});
}

void oCDof2RenderBlocSettings::ResetToDefault()
{
	oCDof2RenderBlocSettings const defaults;
	m_fNearWeight = defaults.m_fNearWeight;
	m_fNearBlurryPlaneZ = defaults.m_fNearBlurryPlaneZ;
	m_fNearSharpPlaneZ = defaults.m_fNearSharpPlaneZ;
	m_fFarSharpPlaneZ = defaults.m_fFarSharpPlaneZ;
	m_fFarBlurryPlaneZ = defaults.m_fFarBlurryPlaneZ;
	m_fMaxBlurSize = defaults.m_fMaxBlurSize;
	m_fSpeed = defaults.m_fSpeed;
	m_fWorkingScale = defaults.m_fWorkingScale;
	m_bDebug = defaults.m_bDebug;
}

void oCDof2RenderBlocSettings::LerpTo(oIRenderPipelineSettings const& target, float t)
{
	oCDof2RenderBlocSettings const& to = static_cast<oCDof2RenderBlocSettings const&>(target);
	float const w = oClampRenderSettingsBlend(t);
	for (auto field : {&oCDof2RenderBlocSettings::m_fNearWeight, &oCDof2RenderBlocSettings::m_fNearBlurryPlaneZ,
			 &oCDof2RenderBlocSettings::m_fNearSharpPlaneZ, &oCDof2RenderBlocSettings::m_fFarSharpPlaneZ,
			 &oCDof2RenderBlocSettings::m_fFarBlurryPlaneZ, &oCDof2RenderBlocSettings::m_fMaxBlurSize, &oCDof2RenderBlocSettings::m_fSpeed,
			 &oCDof2RenderBlocSettings::m_fWorkingScale})
		oLerpSetting(this->*field, to.*field, w);
	if (w > 0.5f)
		m_bDebug = to.m_bDebug;
}

// --- bloc ----------------------------------------------------------------------------------

oIRenderLayer* oCDof2RenderBloc::CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input,
	oCTResourcePtr<oCTexture> const& depth, oSTexturePixelFormat::Type format)
{
	m_pDepth = depth;
	m_pLayer = oNewCopyPostFx(pipeline, view, oCTStrLiteral<char>("DoF composite"), input, format, 1.f);
	return m_pLayer;
}

oIRenderLayer* oCDof2RenderBloc::GrabLastLayer() { return m_pLayer; }

void oCDof2RenderBloc::ApplySettings(oIRenderPipelineSettings const& settings)
{
	if (oCDof2RenderBlocSettings const* own = dynamic_cast<oCDof2RenderBlocSettings const*>(&settings))
		if (own->m_bActive != m_bActive)
			_ToggleActive();
}

void oCDof2RenderBloc::Destroy()
{
	m_pLayer = nullptr;
	m_pDepth.Clear();
}
