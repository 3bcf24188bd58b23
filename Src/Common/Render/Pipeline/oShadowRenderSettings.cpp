/*
 * Stores, blends and checks one integer filtering level. A blend moves the current level a clamped
 * share of the way to the target's, then cuts the fraction; the check before start only warns and
 * changes no setting.
 */
#include "Render/Pipeline/oShadowRenderSettings.h"

#include <cmath>

#include "Basis/oGameReport.h"
#include "Reflection/oMetaClass.h"

void oCShadowRenderSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Shadow Settings"));
}
oREGISTER_CLASS(oCShadowRenderSettings)

bool oCShadowRenderSettings::Serialize(oISerializer& s)
{
	if (!oIRenderPipelineSettings::Serialize(s))
		return false;
	// Read through a local, so a failed read leaves the level as it was.
	int level = m_iFilteringLevel;
	if (!s.Serialize(level, nullptr))
		return false;
	m_iFilteringLevel = level;
	return true;
}

void oCShadowRenderSettings::LerpTo(oIRenderPipelineSettings const& target, float t)
{
	// The negated comparison sends a NaN to 0 as well.
	double const w = !(t > 0.f) ? 0.0 : t > 1.f ? 1.0
												: double(t);
	int32_t const to = static_cast<oCShadowRenderSettings const&>(target).m_iFilteringLevel;
	// In double and as a step from the current level: equal levels stay put
	// (in float, 0.9 x 3 + 0.1 x 3 falls just below 3 and truncates to 2).
	double const blended = double(m_iFilteringLevel) + w * (double(to) - double(m_iFilteringLevel));
	// From 3 toward 0 at 0.5 the blend is 1.5 and the level becomes 1.
	m_iFilteringLevel = int32_t(std::trunc(blended));
}

void oCShadowRenderSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom, uint64_t value,
	oCTString<char> name) const
{
	if (type != oSGameCheck::PreStart || m_iFilteringLevel != c_iLevel16xPcf)
		return;
	oCTString<char> text("ShadowRenderSettings ");
	text += name;
	text += " has invalid filtering level of 16X PCF, it should never be this high";
	report.AddEntry(oSGameReportLevel::Warn, text, value, atom);
}
