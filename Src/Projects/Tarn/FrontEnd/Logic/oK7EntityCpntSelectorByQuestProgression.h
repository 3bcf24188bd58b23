#pragma once
// oCK7EntityCpntSelectorByQuestProgression: a one-shot branch on one quest's
// stage. Each activation activates one of eight sibling components:
//
//     target 0    the quest neither runs nor is completed
//     target k    the quest's objective of rank k (1 to 6, in the quest's
//                 order) runs: the first running one among the six wins
//     target 7    none of the six runs and the quest is completed
//
// Nothing is activated for an unresolved quest, a running quest whose
// running objective is its seventh or later or that has none running, or an
// empty picker. The quest follows the picker's change signal.
//
// Stored settings (1.2) after the base: the quest picker, target pickers 0,
// 1, 2, 3, 4, 7, then (from minor 2) 5 and 6. Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Tarn/World/Quests/oK7QuestSceneContext.h"

class oCK7EntityCpntQuestController;
class oCK7EntityCpntQuestObjective;

class oCK7EntityCpntSelectorByQuestProgressionSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntSelectorByQuestProgressionSettings, oIEntityCpntSettings, 289294787)
public:
	static constexpr unsigned c_uMinor = 2;
	static constexpr unsigned c_uTargets = 8;
	static constexpr unsigned c_uNotStarted = 0, c_uCompleted = 7, c_uRanks = 6;

	oCK7EntityCpntSelectorByQuestProgressionSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultActivateOnStart() const override { return false; }
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }

	mutable oCK7QuestPicker m_oQuestPicker;
	oCEntityCpntPicker m_aTargetPickers[c_uTargets];
};

class oCK7EntityCpntSelectorByQuestProgression : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntSelectorByQuestProgression, oIEntityCpnt, 289294786)
public:
	oCK7EntityCpntSelectorByQuestProgression() = default;
	oCK7EntityCpntSelectorByQuestProgressionSettings const& Settings() const
	{
		return GetSettingsAs<oCK7EntityCpntSelectorByQuestProgressionSettings>();
	}
	void Link() override;
	void Unlink() override;

	// The target the quest's stage selects now (0 to 7), or 8 for none.
	unsigned ComputeTarget() const;
	oCK7EntityCpntQuestController* GetQuestController() const { return m_pQuestController; }
	oIEntityCpnt* GetTarget(unsigned k) const { return k < oCK7EntityCpntSelectorByQuestProgressionSettings::c_uTargets ? m_apTargets[k] : nullptr; }

protected:
	void InternActivate() override;

private:
	void _OnPickerChange(oCEntityValueUnion const& value);
	void _SetupQuest();

	oCK7EntityCpntQuestController* m_pQuestController = nullptr;                                  // not owned
	oIEntityCpnt* m_apTargets[oCK7EntityCpntSelectorByQuestProgressionSettings::c_uTargets] = {}; // not owned
};
