/*
 * Holds the current value between 0 and the maximum on each change, so readers need no clamping of
 * their own. Settings supply the maximum, and a component given settings starts full.
 */
#include "GameEntity/oEntityCpntHitPoint.h"

#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"

#include <algorithm>

void oCEntityCpntHitPointSettings::StaticConstructor(oCMetaClass& meta) { meta.SetIcon(oIcons::EntityCpntHitPoint); }
oREGISTER_CLASS(oCEntityCpntHitPointSettings)
oIMetaClass const* oCEntityCpntHitPointSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntHitPoint>::MetaClass(); }

void oCEntityCpntHitPoint::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntHitPoint)

void oCEntityCpntHitPoint::SetSettings(oIEntityCpntSettings const& settings)
{
	oIEntityCpnt::SetSettings(settings);
	float const max = static_cast<oCEntityCpntHitPointSettings const&>(settings).m_fMaxHitPoint;
	ResetHitPoint(max, max);
}

void oCEntityCpntHitPoint::SetMaxHitPoint(float value, bool fill)
{
	// A NaN fails the comparison and becomes 0. Without fill, 8 of 10 lowered to 6 gives 6 of 6;
	// raising it back to 10 leaves 6 of 10.
	m_fMaxHitPoint = value > 0.f ? value : 0.f;
	m_fHitPoint = fill ? m_fMaxHitPoint : std::min(m_fHitPoint, m_fMaxHitPoint);
}

void oCEntityCpntHitPoint::EarnHitPoints(float amount)
{
	if (amount > 0.f)
		m_fHitPoint = std::min(m_fHitPoint + amount, m_fMaxHitPoint);
}

void oCEntityCpntHitPoint::ResetHitPoint(float current, float maximum)
{
	m_fMaxHitPoint = maximum > 0.f ? maximum : 0.f;
	// Needs the maximum stored just above: (15, 10) gives 10 of 10.
	m_fHitPoint = current > 0.f ? std::min(current, m_fMaxHitPoint) : 0.f;
}
