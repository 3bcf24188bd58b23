/*
 * Loads lens-flare fields stored under several minors and computes an emission from default values
 * and the owner's call.
 */
#include "Game/oGoCptLensFlareRuntime.h"

#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

void oCGoCptLensFlareRuntime::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Lens flare runtime");
	meta.SetVersion(oCVersion(1, 5));
}
oREGISTER_CLASS(oCGoCptLensFlareRuntime)

	oCGoCptLensFlareRuntime::oCGoCptLensFlareRuntime()
	: m_pSettings(*this, oSGoPtrContext::Default)
{
}

bool oCGoCptLensFlareRuntime::Serialize(oISerializer& s)
{
	if (!oCGoComponent::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? 5u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// The locals start from the current values, so a form without these fields leaves them
	// unchanged. The two members are set only after the last read and the radius test have passed.
	bool occlusion = m_bOcclusion;
	float radius = m_fOcclusionRadius;
	if (!m_pSettings.Serialize(s, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(m_bStoredVisibility, nullptr))
		return false;
	bool retired = false;
	// Read only to keep in step with the data, then dropped. Minor 3 holds visibility, this bool
	// and occlusion; minor 5 holds visibility, occlusion and radius.
	if (!saving && minor >= 2 && minor <= 4 && !s.Serialize(retired, nullptr))
		return false;
	if (minor >= 3 && !s.Serialize(occlusion, nullptr))
		return false;
	if (minor >= 4 && !s.Serialize(radius, nullptr))
		return false;
	// A radius that is not a number would reach the query primitive.
	if (!saving && !(radius == radius))
		return false;
	m_bOcclusion = occlusion;
	m_fOcclusionRadius = radius;
	return true;
}

void oCGoCptLensFlareRuntime::OnGameUnregister()
{
	oCGoComponent::OnGameUnregister();
	m_pSettings.Unresolve();
}

oSLensFlareEmissionParam oCGoCptLensFlareRuntime::ComputeEmission() const
{
	oSLensFlareEmissionParam param;
	// With no call bound, the result is the default: the origin, facing +Z, intensity 1.
	if (m_oEmission.IsValid())
		m_oEmission.Call(param);
	return param;
}
