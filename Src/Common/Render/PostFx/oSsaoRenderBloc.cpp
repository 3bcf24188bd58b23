#include "Render/PostFx/oSsaoRenderBloc.h"

#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/PostFx/oScreenSpaceBlocLayers.h"
#include "Render/Pipeline/oSettingsFields.h"
#include "Render/Shaders/oShader.h"
#include "Resource/oGlobalResourceRef.h"

oCTGlobalResourceRef<oCShader> g_rrDefaultSsaoFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("SsaoFx.px.ot"));
oCTGlobalResourceRef<oCShader> g_rrDefaultSsaoBlurFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("SsaoBlurFx.px.ot"));

// --- settings ------------------------------------------------------------------------------

void oCSsaoRenderBlocSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 3));
	meta.SetLabel(oCTStrLiteral<char>("Ssao Settings"));
	meta.SetIcon(oIcons::Options);
}
oREGISTER_CLASS(oCSsaoRenderBlocSettings)

bool oCSsaoRenderBlocSettings::Serialize(oISerializer& s)
{
	return oSerializeSettingsFields(*this, s, c_uClassId, 3, [&](oCSsaoRenderBlocSettings& f, unsigned minor) {
		return s.Serialize(f.m_uKernelSeed, nullptr) && s.Serialize(f.m_uNoiseSeed, nullptr) && s.Serialize(f.m_fPower, nullptr) &&
			   s.Serialize(f.m_fRadius, nullptr) && s.Serialize(f.m_uKernelCount, nullptr) && s.Serialize(f.m_fMinKernelAngle, nullptr) &&
			   (minor < 3 || s.Serialize(f.m_fCullDistance, nullptr)) && s.Serialize(f.m_fBlurRadius, nullptr) &&
			   (minor < 1 || s.Serialize(f.m_fMix, nullptr));
	});
}

void oCSsaoRenderBlocSettings::ResetToDefault()
{
	oCSsaoRenderBlocSettings const defaults;
	m_uKernelSeed = defaults.m_uKernelSeed;
	m_uNoiseSeed = defaults.m_uNoiseSeed;
	m_fPower = defaults.m_fPower;
	m_fRadius = defaults.m_fRadius;
	m_fMinKernelAngle = defaults.m_fMinKernelAngle;
	m_uKernelCount = defaults.m_uKernelCount;
	m_fBlurRadius = defaults.m_fBlurRadius;
	m_fMix = defaults.m_fMix;
	m_fCullDistance = defaults.m_fCullDistance;
	m_cColor = defaults.m_cColor;
}

void oCSsaoRenderBlocSettings::LerpTo(oIRenderPipelineSettings const& target, float t)
{
	oCSsaoRenderBlocSettings const& to = static_cast<oCSsaoRenderBlocSettings const&>(target);
	float const w = oClampRenderSettingsBlend(t);
	oLerpSetting(m_uKernelSeed, to.m_uKernelSeed, w);
	oLerpSetting(m_uNoiseSeed, to.m_uNoiseSeed, w);
	oLerpSetting(m_fPower, to.m_fPower, w);
	oLerpSetting(m_fRadius, to.m_fRadius, w);
	oLerpSetting(m_fMinKernelAngle, to.m_fMinKernelAngle, w);
	oLerpSetting(m_uKernelCount, to.m_uKernelCount, w);
	oLerpSetting(m_fBlurRadius, to.m_fBlurRadius, w);
	oLerpSetting(m_fMix, to.m_fMix, w);
	oLerpSetting(m_fCullDistance, to.m_fCullDistance, w);
	oLerpSetting(m_cColor, to.m_cColor, oClampRenderSettingsBlend(m_fMix));
}

// --- init parameters -----------------------------------------------------------------------

oCSsaoRenderBlocInitParam::oCSsaoRenderBlocInitParam() : m_oSsaoShader(g_rrDefaultSsaoFx.m_oRef), m_oBlurShader(g_rrDefaultSsaoBlurFx.m_oRef) {}

oCSsaoRenderBlocInitParam::oCSsaoRenderBlocInitParam(oCTResourcePtr<oCTexture> const& inputMap0) : oCSsaoRenderBlocInitParam()
{
	m_pInputMap0 = inputMap0;
}

// --- bloc ----------------------------------------------------------------------------------

oIRenderLayer* oCSsaoRenderBloc::CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input,
	oCSsaoRenderBlocInitParam const& param)
{
	m_oParam = param;
	m_fSizeFactor = param.m_fScale;
	oCColor const white(1.f, 1.f, 1.f, 1.f);
	if (param.m_bCreateCopyLayer)
		m_pLayer = oNewNeutralPostFx(pipeline, view, oCTStrLiteral<char>("Ssao Copy PostFx"), input, param.m_eFormat, 1.f, white);
	else
		m_pLayer = oNewNeutralPostFx(pipeline, view, oCTStrLiteral<char>("Ssao Blur PostFx"), input, param.m_eFormat, param.m_fScale, white);
	return m_pLayer;
}

oIRenderLayer* oCSsaoRenderBloc::GrabLastLayer() { return m_pLayer; }

void oCSsaoRenderBloc::ApplySettings(oIRenderPipelineSettings const& settings)
{
	if (oCSsaoRenderBlocSettings const* own = dynamic_cast<oCSsaoRenderBlocSettings const*>(&settings))
		if (own->m_bActive != m_bActive)
			_ToggleActive();
}

void oCSsaoRenderBloc::UpdateAutoRenderTargetSizeFactor(float factor)
{
	if (!m_bActive)
		return;
	m_fSizeFactor = factor;
	if (m_pLayer && !m_oParam.m_bCreateCopyLayer)
		m_pLayer->UpdateAutoRenderTargetSizeFactor(factor);
}

void oCSsaoRenderBloc::Destroy() { m_pLayer = nullptr; }
