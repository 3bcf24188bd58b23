/*
 * Adds a picked amount to a quest objective's counter at activation. Link caches the quest
 * controller and the objective and subscribes to the picker's target signal, whose handler
 * refreshes both pointers, so InternActivate works from this cache and does no lookup. The
 * settings object owns the two pickers and ties them to its own registration, while the component
 * keeps non-owning pointers that Unlink clears.
 */
#include "Tarn/FrontEnd/Logic/oK7EntityCpntQuestObjectiveProgression.h"

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaCategory.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterClass.h"
#include "Serialization/oSerializer.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestController.h"
#include "Tarn/World/Quests/oK7EntityCpntQuestObjective.h"

void oCK7EntityCpntQuestObjectiveProgressionSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel(oCTStrLiteral<char>("Tarn Quest Objective Progression"));
	meta.SetIcon(oIcons::K7Game);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Quest());
}
oREGISTER_CLASS(oCK7EntityCpntQuestObjectiveProgressionSettings)

oCK7EntityCpntQuestObjectiveProgressionSettings::oCK7EntityCpntQuestObjectiveProgressionSettings()
{
	m_oAmountPicker.SetOwnerAndDefaultValue(*this, 1);
	SetAutoDeactivate(true);
}

oIMetaClass const* oCK7EntityCpntQuestObjectiveProgressionSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCK7EntityCpntQuestObjectiveProgression>::MetaClass();
}

bool oCK7EntityCpntQuestObjectiveProgressionSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oObjectivePicker, nullptr) && s.Serialize(m_oAmountPicker, nullptr);
}

void oCK7EntityCpntQuestObjectiveProgressionSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	// The objective picker gets its owner at registration, while the amount picker already has one
	// from the constructor. OnGameUnregister undoes both in reverse order, before the base.
	m_oObjectivePicker.SetOwner(*this);
	m_oAmountPicker.OnGameRegister();
}

void oCK7EntityCpntQuestObjectiveProgressionSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oAmountPicker.OnGameUnregister();
	m_oObjectivePicker.ClearOwner(*this);
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCK7EntityCpntQuestObjectiveProgressionSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oIEntityCpntSettings::GameCheck(type, report, owner);
	m_oObjectivePicker.GameCheck(type, report, owner);
}

void oCK7EntityCpntQuestObjectiveProgression::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCK7EntityCpntQuestObjectiveProgression)

void oCK7EntityCpntQuestObjectiveProgression::Link()
{
	oIEntityCpnt::Link();
	Settings().m_oObjectivePicker.GrabTargetChanged().Add(this, &oCK7EntityCpntQuestObjectiveProgression::_OnPickerChange);
	// Reading the picker here fills the pointers even when no change is ever signalled after
	// linking.
	m_pQuestController = Settings().m_oObjectivePicker.GetQuestController();
	m_pQuestObjective = Settings().m_oObjectivePicker.GetQuestObjective();
	m_oAmount.Init(GrabEntity(), Settings().m_oAmountPicker);
}

void oCK7EntityCpntQuestObjectiveProgression::Unlink()
{
	// Unsubscribed first, so that no target change can fill the pointers again once they are
	// cleared below.
	Settings().m_oObjectivePicker.GrabTargetChanged().Remove(this, &oCK7EntityCpntQuestObjectiveProgression::_OnPickerChange);
	m_pQuestController = nullptr;
	m_pQuestObjective = nullptr;
	m_oAmount.Destroy();
	oIEntityCpnt::Unlink();
}

void oCK7EntityCpntQuestObjectiveProgression::_OnPickerChange(oCEntityValueUnion const&)
{
	m_pQuestController = Settings().m_oObjectivePicker.GetQuestController();
	m_pQuestObjective = Settings().m_oObjectivePicker.GetQuestObjective();
}

void oCK7EntityCpntQuestObjectiveProgression::InternActivate()
{
	// An activation that fails this test has no effect and is not kept for later. The amount is
	// read at this moment, not at Link: a published -2 is passed on as -2.
	if (m_pQuestController && m_pQuestObjective && m_pQuestController->IsActivated() && m_pQuestObjective->IsActivated())
		m_pQuestObjective->AddOrRemoveToObjectiveCounter(m_oAmount.GetValue().GetInt());
}
