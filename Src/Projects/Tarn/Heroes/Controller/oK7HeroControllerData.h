#pragma once
// The two small records of the hero settings: one combo multiplier row (the
// combo gauge gain scales once the combo count reaches its threshold) and
// the hero's persistent data, which carries the potion portions, the combo
// and dog gauges and the gauge upgrades from one activation of the
// controller to the next and through the saves.
//
// Both read by position, each field from the minor that brought it. A
// refused record (truncated, or a value out of its limits) leaves the
// values it had before the read.

#include "GameEntity/oEntityCpnt.h"

class oCK7ComboMultiplier : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7ComboMultiplier, oISerializable, 291135879)
public:
	static constexpr unsigned c_uMinor = 1;

	oCK7ComboMultiplier() = default;
	// The count and the multiplier; from minor 1 the step bonus (minor 0
	// data keep the bonus it had).
	bool Serialize(oISerializer& s) override;

	unsigned m_iComboCount = 0; // min combo count needed to have the multiplier
	float m_fMultiplier = 0.f;  // [Limit: >= 0] energy/combo gauge gain multiplier
	float m_fStepBonus = 0.f;   // bonus energy given when the count is reached
};

class oCK7EntityCpntHeroControllerPersistentData : public oCEntityCpntPersistentData
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntHeroControllerPersistentData, oCEntityCpntPersistentData, 296398178)
public:
	static constexpr unsigned c_uMinor = 3;
	static constexpr unsigned c_uMaxPotionCount = 99; // more portions than any upgrade path gives: a corrupt record

	oCK7EntityCpntHeroControllerPersistentData() = default;
	// The base, the portions, the combo and dog gauges, (minors 1-2) a
	// dropped float, (minor 1 on) the potion maximum, (minor 2) a dropped
	// float, (minor 3 on) the two gauge bonuses.
	bool Serialize(oISerializer& s) override;

	unsigned m_uPotionPortionCount = 0;      // [Limit: <= c_uMaxPotionCount]
	float m_fComboGauge = 0.f;               // [Limit: >= 0]
	float m_fPipkinGauge = 1.f;              // [Limit: 0..1] dog-order gauge
	unsigned m_uPotionMaxCount = 3;          // [Limit: <= c_uMaxPotionCount]
	float m_fComboGaugeMaxBonus = 0.f;       // [Limit: >= 0] added to the gauge maximum by upgrades
	float m_fComboGaugeAutoRegenBonus = 0.f; // [Limit: >= 0] added to the self-regeneration ceiling by upgrades
};
