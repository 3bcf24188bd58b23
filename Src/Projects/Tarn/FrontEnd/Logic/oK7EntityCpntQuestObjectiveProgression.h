#pragma once
// oCK7EntityCpntQuestObjectiveProgression: a one-shot step of one quest
// objective's counter, as a pickup or a switch feeds it.
//
//     activate -> objective counter += amount, when the quest and the
//                 objective both run; then deactivated (locked)
//
// The amount is a value another component of the entity publishes, 1 when
// nothing is picked; a negative one lowers the counter (the objective
// decides what it accepts). A picker naming no quest or objective changes
// nothing and is reported by the game check. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Tarn/World/Quests/oK7QuestSceneContext.h"

class oCK7EntityCpntQuestController;
class oCK7EntityCpntQuestObjective;

// Stored (1.0) after the settings base: the objective picker, the amount.
class oCK7EntityCpntQuestObjectiveProgressionSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntQuestObjectiveProgressionSettings, oIEntityCpntSettings, 283612098)
public:
	oCK7EntityCpntQuestObjectiveProgressionSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }

	mutable oCK7QuestObjectivePicker m_oObjectivePicker;
	oCEntityCpntValuePicker m_oAmountPicker; // int 1
};

class oCK7EntityCpntQuestObjectiveProgression : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntQuestObjectiveProgression, oIEntityCpnt, 283612099)
public:
	oCK7EntityCpntQuestObjectiveProgression() = default;
	oCK7EntityCpntQuestObjectiveProgressionSettings const& Settings() const
	{
		return GetSettingsAs<oCK7EntityCpntQuestObjectiveProgressionSettings>();
	}
	void Link() override;
	void Unlink() override;

protected:
	void InternActivate() override;

private:
	void _OnPickerChange(oCEntityValueUnion const& value);

	oCEntityCpntValueListener m_oAmount;
	oCK7EntityCpntQuestController* m_pQuestController = nullptr; // not owned
	oCK7EntityCpntQuestObjective* m_pQuestObjective = nullptr;   // not owned
};
