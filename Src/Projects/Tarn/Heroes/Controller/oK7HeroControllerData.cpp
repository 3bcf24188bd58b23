/*
 * Reads and writes both records with one Serialize each, which serves saving and loading alike.
 * The members are first copied to locals and the stream works on those. A save ends once they are
 * written, while a load goes on to range checks and copies the locals back only when all of them
 * pass. The minor version of the loaded data decides which fields are in the stream, so the order
 * of the calls is the format.
 */
#include "Tarn/Heroes/Controller/oK7HeroControllerData.h"

#include <cmath>

#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

void oCK7ComboMultiplier::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Hero Combo Multiplier");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7ComboMultiplier)

bool oCK7ComboMultiplier::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Starting from the members means that a field the older data lack is committed with the value
	// it already had.
	unsigned count = m_iComboCount;
	float multiplier = m_fMultiplier, bonus = m_fStepBonus;
	if (!s.Serialize(count, nullptr) || !s.Serialize(multiplier, nullptr))
		return false;
	if ((saving || minor >= 1) && !s.Serialize(bonus, nullptr))
		return false;
	if (saving)
		return true;
	// The multiplier must be finite and not negative; the bonus need only be finite, so -5 passes.
	if (!std::isfinite(multiplier) || multiplier < 0.f || !std::isfinite(bonus))
	{
		oReportError("Tarn", "a combo multiplier out of range: refused");
		return false;
	}
	m_iComboCount = count;
	m_fMultiplier = multiplier;
	m_fStepBonus = bonus;
	return true;
}

void oCK7EntityCpntHeroControllerPersistentData::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("HeroController Persistent Data");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCK7EntityCpntHeroControllerPersistentData)

bool oCK7EntityCpntHeroControllerPersistentData::Serialize(oISerializer& s)
{
	if (!oCEntityCpntPersistentData::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	unsigned portions = m_uPotionPortionCount, potionMax = m_uPotionMaxCount;
	float combo = m_fComboGauge, dog = m_fPipkinGauge, maxBonus = m_fComboGaugeMaxBonus, regenBonus = m_fComboGaugeAutoRegenBonus;
	float dropped = 0.f;
	if (!s.Serialize(portions, nullptr) || !s.Serialize(combo, nullptr) || !s.Serialize(dog, nullptr))
		return false;
	// After the dog gauge, minor 1 holds a dropped float and the potion maximum, minor 2 has a
	// second dropped float after that maximum, and minor 3 holds the maximum and the two bonuses.
	// Old floats must still be read to keep the later fields aligned.
	if (!saving && minor >= 1 && minor <= 2 && !s.Serialize(dropped, nullptr))
		return false;
	if ((saving || minor >= 1) && !s.Serialize(potionMax, nullptr))
		return false;
	if (!saving && minor == 2 && !s.Serialize(dropped, nullptr))
		return false;
	if ((saving || minor >= 3) && (!s.Serialize(maxBonus, nullptr) || !s.Serialize(regenBonus, nullptr)))
		return false;
	if (saving)
		return true;
	// The dog gauge needs no isfinite: NaN and the infinities fail its two bounds. The others have
	// no upper bound, so infinity must be refused by name.
	bool const gauges = std::isfinite(combo) && combo >= 0.f && dog >= 0.f && dog <= 1.f && std::isfinite(maxBonus) && maxBonus >= 0.f &&
						std::isfinite(regenBonus) && regenBonus >= 0.f;
	if (!gauges || portions > c_uMaxPotionCount || potionMax > c_uMaxPotionCount)
	{
		oReportError("Tarn", "a hero's persistent data out of range: refused");
		return false;
	}
	m_uPotionPortionCount = portions;
	m_fComboGauge = combo;
	m_fPipkinGauge = dog;
	m_uPotionMaxCount = potionMax;
	m_fComboGaugeMaxBonus = maxBonus;
	m_fComboGaugeAutoRegenBonus = regenBonus;
	return true;
}
