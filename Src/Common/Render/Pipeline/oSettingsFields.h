#pragma once
// Helpers of the pipeline settings classes whose fields are stored by
// position: a read that takes all or nothing, and the blend of one field.
//
//     bool oCFogSettings::Serialize(oISerializer& s)
//     {
//         return oSerializeSettingsFields(*this, s, c_uClassId, 1, [&](oCFogSettings& f, unsigned minor) {
//             return s.Serialize(f.m_fDensity, nullptr) && (minor < 1 || s.Serialize(f.m_fStart, nullptr));
//         });
//     }
//     void LerpTo(...) { oLerpSetting(m_fDensity, to.m_fDensity, oClampRenderSettingsBlend(t)); }

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oVec.h"
#include "Render/Pipeline/oRenderPipelineSettings.h"

// The reason a settings read was refused, with the class and the data's name.
void oReportSettingsRefused(oIRenderPipelineSettings const& settings, oISerializer const& s, char const* why);

// The base part, then fields(copy, stored minor) on a copy of settings,
// which replaces settings only when every field was read: a cut or failed
// read, or a class stored by a newer program (another major, or a minor
// above programMinor), is reported and answers false with settings as they
// were, its base flags included. Saving writes every field (minor =
// programMinor).
template <class T, class TFields>
bool oSerializeSettingsFields(T& settings, oISerializer& s, unsigned classId, unsigned programMinor, TFields&& fields)
{
	bool const saving = s.IsSaving();
	bool const active = settings.m_bActive, overrides = settings.m_bOverrideDefaultValues;
	auto refuse = [&](char const* why) {
		if (!saving)
		{
			settings.m_bActive = active;
			settings.m_bOverrideDefaultValues = overrides;
			oReportSettingsRefused(settings, s, why);
		}
		return false;
	};
	if (!settings.oIRenderPipelineSettings::Serialize(s))
		return refuse("its base part does not read");
	unsigned minor = programMinor;
	if (!saving)
	{
		oSClassInfo const info = s.GetLoadedClassInfo(classId);
		if (info.GetMajorVersion() != 1 || info.GetMinorVersion() > programMinor)
			return refuse("it was stored by a newer program");
		minor = info.GetMinorVersion();
	}
	T read(settings);
	if (!fields(read, minor))
		return refuse("a field does not read (the data is cut or damaged)");
	if (!saving)
		settings = read;
	return true;
}

// value × (1 − t) + target × t: t = 0 keeps the value, t = 1 gives the
// target exactly. Unsigned fields blend as floats, truncated.
inline void oLerpSetting(float& value, float target, float t) { value = value * (1.f - t) + target * t; }
inline void oLerpSetting(uint32_t& value, uint32_t target, float t)
{
	float const blended = float(value) * (1.f - t) + float(target) * t;
	value = blended > 0.f ? uint32_t(blended) : 0u;
}
inline void oLerpSetting(oCVec2& value, oCVec2 const& target, float t)
{
	oLerpSetting(value.m_fX, target.m_fX, t);
	oLerpSetting(value.m_fY, target.m_fY, t);
}
inline void oLerpSetting(oCColor& value, oCColor const& target, float t)
{
	oCColor const from = value;
	value.Lerp(from, target, t);
}
