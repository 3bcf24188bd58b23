// The hero controller's stored values; the frame,
// inputs and locomotion are in Controller/.
#include "Tarn/Heroes/oK7HeroController.h"

#include "GameEntity/oEntity.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Kernel/Containers/oAlloc.h"
#include "Tarn/Heroes/Character/oK7EntityCpntPhysic.h"
#include "Tarn/Heroes/Combat/oK7Damage.h"
#include "Tarn/Scene/oK7GameScene.h"

// Seeds a hero's persistent record from its settings, then keeps the live gauge values and that
// record in step. New records start with empty combo gauge and bonuses and a full Pipkin gauge. A
// bonus setter stores the value, recomputes both limits, writes the bonus to the record and
// redraws the HUD blocks, in that order, so the HUD shows the new limits.
oCEntityCpntPersistentData* oCK7EntityCpntHeroControllerSettings::NewPersistentData() const
{
	return oNew<oCK7EntityCpntHeroControllerPersistentData>();
}

void oCK7EntityCpntHeroControllerSettings::InitPersistentData(oCEntityCpntPersistentData& record) const
{
	oIEntityCpntSettings::InitPersistentData(record);
	// A record of another type gets the base initialisation only.
	if (auto* data = oK7As<oCK7EntityCpntHeroControllerPersistentData>(&record))
	{
		data->m_uPotionPortionCount = m_uPotionInitialCount;
		data->m_fComboGauge = 0.f;
		data->m_fPipkinGauge = 1.f;
		data->m_fComboGaugeMaxBonus = 0.f;
		data->m_uPotionMaxCount = m_uPotionMax;
		data->m_fComboGaugeAutoRegenBonus = 0.f;
	}
}

oCK7EntityCpntHeroControllerPersistentData* oCK7EntityCpntHeroController::_Record() const
{
	return oK7As<oCK7EntityCpntHeroControllerPersistentData>(GetPersistentData());
}

void oCK7EntityCpntHeroController::_ComputeGaugeLimits()
{
	auto const& s = GetSettingsAs<oCK7EntityCpntHeroControllerSettings>();
	m_fComboGaugeAutoRegenMax = m_fComboGaugeAutoRegenSup + s.m_fComboGaugeAutoRegenMax;
	// Needs the regeneration ceiling from the line above, so an auto-regen bonus of 20 raises both
	// limits by 20.
	m_fComboGaugeMax = m_fComboGaugeAutoRegenMax + s.m_fComboGaugeMax + m_fComboGaugeMaxSup;
}

void oCK7EntityCpntHeroController::_ShowGaugeBlocks()
{
	// The current gauge is not clipped to the new limits.
	oCK7GameScene* scene = GetEntity() ? oK7GetScene(*this) : nullptr;
	if (!scene || !scene->IsHudBuilt())
		return;
	// Fractions are dropped and only full blocks of 20 count: limits of 139.5 and 40 give 6 and 2.
	scene->GrabHud().SetComboGaugeBlocCount(m_bHasFirstPad, unsigned(int(m_fComboGaugeMax)) / 20u, unsigned(int(m_fComboGaugeAutoRegenMax)) / 20u);
	ResetComboGaugeHud();
}

void oCK7EntityCpntHeroController::SetComboGaugeMaxSup(float value)
{
	m_oCalls.Add("SetComboGaugeMaxSup", value);
	m_fComboGaugeMaxSup = value;
	// Without settings the limits keep their previous values, but the bonus is still stored and
	// recorded.
	if (GetSettings())
		_ComputeGaugeLimits();
	if (auto* record = _Record())
		record->m_fComboGaugeMaxBonus = value;
	_ShowGaugeBlocks();
}

void oCK7EntityCpntHeroController::SetComboGaugeAutoRegenSup(float value)
{
	m_oCalls.Add("SetComboGaugeAutoRegenSup", value);
	m_fComboGaugeAutoRegenSup = value;
	if (GetSettings())
		_ComputeGaugeLimits();
	if (auto* record = _Record())
		record->m_fComboGaugeAutoRegenBonus = value;
	_ShowGaugeBlocks();
}

// Stores the value as given, neither clamped to the maximum nor shown on the HUD.
void oCK7EntityCpntHeroController::SetComboGauge(float value)
{
	m_fComboGauge = value;
	if (auto* record = _Record())
		record->m_fComboGauge = value;
}

void oCK7EntityCpntHeroController::SetPipkinGauge(float value)
{
	m_fPipkinGauge = value;
	if (auto* record = _Record())
		record->m_fPipkinGauge = value;
}
