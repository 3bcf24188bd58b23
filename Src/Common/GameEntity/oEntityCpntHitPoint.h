#pragma once
// oCEntityCpntHitPoint: the hit points of an entity, a current and a maximum
// value. Damage, death and their signals will join it; for now it holds the
// two values and the operations that heal and raise them.
//
//     hp.SetMaxHitPoint(24.f, true);   // and fill the current value
//     hp.EarnHitPoints(2.f);           // never past the maximum
//
// Main thread only.

#include "GameEntity/oEntityCpnt.h"

class oCEntityCpntHitPointSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntHitPointSettings, oIEntityCpntSettings, 0x0E83E110)
public:
	oCEntityCpntHitPointSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;

	float m_fMaxHitPoint = 10.f;
};

class oCEntityCpntHitPoint : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntHitPoint, oIEntityCpnt, 0x0E83E111)
public:
	oCEntityCpntHitPoint() = default;
	// The settings' maximum, full.
	void SetSettings(oIEntityCpntSettings const& settings) override;

	float GetHitPoint() const { return m_fHitPoint; }
	float GetMaxHitPoint() const { return m_fMaxHitPoint; }
	// Not below 0; with fill the current value becomes the maximum, else it
	// is only lowered to it.
	void SetMaxHitPoint(float value, bool fill);
	// Adds, at most up to the maximum; a negative or NaN amount does nothing.
	void EarnHitPoints(float amount);
	// Both values at once, the current one held within [0, maximum].
	void ResetHitPoint(float current, float maximum);

private:
	float m_fHitPoint = 0.f;
	float m_fMaxHitPoint = 0.f;
};
