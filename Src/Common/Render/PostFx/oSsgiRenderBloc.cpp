#include "Render/PostFx/oSsgiRenderBloc.h"

#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Render/Pipeline/oPostFxRenderLayer.h"
#include "Render/Pipeline/oSettingsFields.h"
#include "Render/PostFx/oScreenSpaceBlocLayers.h"
#include "Render/Shaders/oShader.h"
#include "Resource/oGlobalResourceRef.h"

oCTGlobalResourceRef<oCShader> g_rrDefaultSsgiFx(oCTStrLiteral<char>("shaders"), oCTStrLiteral<char>("SsgiFx.px.ot"));

// --- settings ------------------------------------------------------------------------------

void oCSsgiRenderBlocSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 4));
	meta.SetLabel(oCTStrLiteral<char>("Ssgi Settings"));
	meta.SetIcon(oIcons::Options);
}
oREGISTER_CLASS(oCSsgiRenderBlocSettings)

bool oCSsgiRenderBlocSettings::Serialize(oISerializer& s)
{
	unsigned stored = 4;
	bool const ok = oSerializeSettingsFields(*this, s, c_uClassId, 4, [&](oCSsgiRenderBlocSettings& f, unsigned minor) {
		stored = minor;
		return s.Serialize(f.m_uKernelSeed, nullptr) && s.Serialize(f.m_uNoiseSeed, nullptr) && s.Serialize(f.m_fPower, nullptr) &&
			   s.Serialize(f.m_v2RadiusMinMax.m_fX, nullptr) && s.Serialize(f.m_v2RadiusMinMax.m_fY, nullptr) &&
			   s.Serialize(f.m_uKernelCount, nullptr) && s.Serialize(f.m_uTapsPerRay, nullptr) && s.Serialize(f.m_fMinKernelAngle, nullptr) &&
			   s.Serialize(f.m_fCullDistance, nullptr) &&
			   (minor < 1 || (s.Serialize(f.m_fMix, nullptr) && s.Serialize(f.m_fIntersectionBias, nullptr))) &&
			   (minor < 2 || s.Serialize(f.m_fNoiseScaleFactor, nullptr)) &&
			   (minor < 3 || (s.Serialize(f.m_uBlurKernelSize, nullptr) && s.Serialize(f.m_fBlurSigma, nullptr))) &&
			   (minor < 4 || s.Serialize(f.m_bFinalBlurActive, nullptr));
	});
	if (ok && !s.IsSaving() && stored == 0)
		m_bOverrideDefaultValues = false;
	return ok;
}

void oCSsgiRenderBlocSettings::ResetToDefault()
{
	oCSsgiRenderBlocSettings const defaults;
	m_uKernelSeed = defaults.m_uKernelSeed;
	m_uNoiseSeed = defaults.m_uNoiseSeed;
	m_fPower = defaults.m_fPower;
	m_v2RadiusMinMax = defaults.m_v2RadiusMinMax;
	m_fMinKernelAngle = defaults.m_fMinKernelAngle;
	m_uKernelCount = defaults.m_uKernelCount;
	m_uTapsPerRay = defaults.m_uTapsPerRay;
	m_fMix = defaults.m_fMix;
	m_fCullDistance = defaults.m_fCullDistance;
	m_fIntersectionBias = defaults.m_fIntersectionBias;
	m_fNoiseScaleFactor = defaults.m_fNoiseScaleFactor;
	m_uBlurKernelSize = defaults.m_uBlurKernelSize;
	m_fBlurSigma = defaults.m_fBlurSigma;
	m_bFinalBlurActive = defaults.m_bFinalBlurActive;
}

void oCSsgiRenderBlocSettings::LerpTo(oIRenderPipelineSettings const& target, float t)
{
	oCSsgiRenderBlocSettings const& to = static_cast<oCSsgiRenderBlocSettings const&>(target);
	float const w = oClampRenderSettingsBlend(t);
	oLerpSetting(m_uKernelSeed, to.m_uKernelSeed, w);
	oLerpSetting(m_uNoiseSeed, to.m_uNoiseSeed, w);
	oLerpSetting(m_fPower, to.m_fPower, w);
	oLerpSetting(m_v2RadiusMinMax, to.m_v2RadiusMinMax, w);
	oLerpSetting(m_fMinKernelAngle, to.m_fMinKernelAngle, w);
	oLerpSetting(m_uKernelCount, to.m_uKernelCount, w);
	oLerpSetting(m_uTapsPerRay, to.m_uTapsPerRay, w);
	oLerpSetting(m_fMix, to.m_fMix, w);
	oLerpSetting(m_fCullDistance, to.m_fCullDistance, w);
	oLerpSetting(m_fIntersectionBias, to.m_fIntersectionBias, w);
	oLerpSetting(m_fNoiseScaleFactor, to.m_fNoiseScaleFactor, w);
	oLerpSetting(m_uBlurKernelSize, to.m_uBlurKernelSize, w);
	oLerpSetting(m_fBlurSigma, to.m_fBlurSigma, w);
	if (w >= 0.5f)
		m_bFinalBlurActive = to.m_bFinalBlurActive;
}

// --- init parameters -----------------------------------------------------------------------

oCSsgiRenderBlocInitParam::oCSsgiRenderBlocInitParam() : m_oRayShader(g_rrDefaultSsgiFx.m_oRef) {}

oCSsgiRenderBlocInitParam::oCSsgiRenderBlocInitParam(oCTResourcePtr<oCTexture> const& inputMap0) : oCSsgiRenderBlocInitParam()
{
	m_pInputMap0 = inputMap0;
}

// --- bloc ----------------------------------------------------------------------------------

oIRenderLayer* oCSsgiRenderBloc::CreateLayers(oCGfxView const& view, oCRenderPipeline& pipeline, oIRenderLayer& input,
	oCSsgiRenderBlocInitParam const& param, float scale)
{
	m_oParam = param;
	m_fSizeFactor = scale;
	m_pLayer = oNewNeutralPostFx(pipeline, view, oCTStrLiteral<char>("SSGI final blur"), input, oSTexturePixelFormat::RGBA16F, scale,
		oCColor(0.f, 0.f, 0.f, 1.f));
	return m_pLayer;
}

oIRenderLayer* oCSsgiRenderBloc::GrabLastLayer() { return m_pLayer; }

void oCSsgiRenderBloc::ApplySettings(oIRenderPipelineSettings const& settings)
{
	if (oCSsgiRenderBlocSettings const* own = dynamic_cast<oCSsgiRenderBlocSettings const*>(&settings))
		if (own->m_bActive != m_bActive)
			_ToggleActive();
}

void oCSsgiRenderBloc::UpdateAutoRenderTargetSizeFactor(float factor)
{
	if (!m_bActive)
		return;
	m_fSizeFactor = factor;
	if (m_pLayer)
		m_pLayer->UpdateAutoRenderTargetSizeFactor(factor);
}

void oCSsgiRenderBloc::Destroy() { m_pLayer = nullptr; }
