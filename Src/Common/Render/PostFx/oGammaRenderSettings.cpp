/*
 * Loads and blends one exponent per settings object, while a single static multiplier, written
 * from the brightness option, scales what all objects publish; the display gamma is a separate
 * file-local value that touches neither.
 */
#include "Render/PostFx/oGammaRenderSettings.h"

#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"

float oCGammaRenderSettings::s_fPowerMultiplicator = 1.0f;

namespace
{
	float g_oCRenderGammaCurrent = -1.0f;
}

void oCGammaRenderSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Gamma Settings"));
}
oREGISTER_CLASS(oCGammaRenderSettings)

void oCGammaRenderSettings::SetBrightness(float option)
{
	// NaN is tested first: both range comparisons are false for it, so it would otherwise pass
	// straight through.
	float const o = std::isnan(option) ? 0.5f : option < 0.0f ? 0.0f
											: option > 1.0f   ? 1.0f
															  : option;
	// Option 0 gives 1.5 and option 1 gives 0.5, so the default 0.4545 is published as 0.68175 or
	// 0.22725.
	s_fPowerMultiplicator = 1.5f - o;
}

bool oCGammaRenderSettings::Serialize(oISerializer& s)
{
	if (!oIRenderPipelineSettings::Serialize(s))
		return false;
	// Reading into a local leaves the member untouched on both refusals below.
	float gamma = m_fGamma;
	if (!s.Serialize(gamma, nullptr))
		return false;
	if (!s.IsSaving() && !(std::isfinite(gamma) && gamma >= 0.0f))
	{
		oReportError("Gamma settings", "'%s': a gamma of %g is refused (a finite value of at least 0 is)", s.GetDebugDataSourceName().GetPtr(),
			double(gamma));
		return false;
	}
	m_fGamma = gamma;
	return true;
}

void oCGammaRenderSettings::LerpTo(oIRenderPipelineSettings const& target, float t)
{
	float const w = oClampRenderSettingsBlend(t);
	m_fGamma = (1.0f - w) * m_fGamma + w * static_cast<oCGammaRenderSettings const&>(target).m_fGamma;
}

void oCRenderGamma::SetGamma(float g)
{
	if (g != g_oCRenderGammaCurrent)
		g_oCRenderGammaCurrent = g;
}

float oCRenderGamma::GetGamma() { return g_oCRenderGammaCurrent; }
