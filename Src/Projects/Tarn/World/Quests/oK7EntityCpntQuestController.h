#pragma once
// oCK7EntityCpntQuestController: the component that is a quest. It holds
// its title, description, kind (main, or secondary of one chapter), the
// checkpoint a restart sends the heroes to, four reaction components and
// the ordered list of its objectives (linked by the quest scene context).
//
//     activate  -> no objective, or the one-per-kind rule refuses: off again
//               -> completed main quest: off again (never runs twice)
//               -> completed secondary quest: objectives reset, then starts
//     last objective completed -> completed (record kept), reaction, signal
//     FailQuest / AbortQuest   -> off, objectives reset, failed output true
//
// Abort raises the failed output too (listeners react to both through
// their fail component); the aborted output only ever carries false.
//
// Its record (1.7) keeps availability, completion and the order in which
// the objectives were started, so a reloaded game lists them as before.
// Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Kernel/Runtime/oSignal.h"
#include "Localization/oLocalSentence.h"

class oCK7EntityCpntQuestObjective;
class oCK7QuestSceneContext;

// Stored (1.7): the record base, completed, since 1.1 the objective order
// (component ids), since 1.7 available.
class oCK7EntityCpntQuestControllerPersistentData : public oCEntityCpntPersistentData
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntQuestControllerPersistentData, oCEntityCpntPersistentData, 293624720)
public:
	static constexpr unsigned c_uMinor = 7;
	oCK7EntityCpntQuestControllerPersistentData() = default;
	bool Serialize(oISerializer& s) override;

	bool m_bAvailable = false;
	bool m_bCompleted = false;
	oCTVector<unsigned int> m_auObjectiveOrder;
};

// Stored (1.7) after the settings base: complete, abort, since 1.1 fail,
// since 1.2 start pickers, since 1.3 title and main flag, since 1.4
// description, since 1.5 secondary-can-save, since 1.6 checkpoint
// spawner, since 1.7 chapter. Always savable, whatever the file says.
class oCK7EntityCpntQuestControllerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntQuestControllerSettings, oIEntityCpntSettings, 283267033)
public:
	static constexpr unsigned c_uMinor = 7;

	oCK7EntityCpntQuestControllerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// Pre-start: objectives present, the quest saved, each sentence sound.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	oCEntityCpntPersistentData* NewPersistentData() const override;
	void InitPersistentData(oCEntityCpntPersistentData& record) const override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultAutoDeactivate() const override { return false; }
	bool IsAutoDeactivateLocked() const override { return true; }
	bool GetDefaultSavable() const override { return true; }

	oCEntityCpntPicker m_oOnStartCpnt;
	oCEntityCpntPicker m_oOnCompleteCpnt;
	oCEntityCpntPicker m_oOnAbortCpnt;
	oCEntityCpntPicker m_oOnFailCpnt;
	oCTGoPtr<oCEntitySpawnerGo> m_oCheckpointSpawner; // spawns this quest's checkpoint
	bool m_bMainQuest = true;
	bool m_bSecondaryQuestCanSave = false; // saves allowed while it runs
	oCLocalSentence m_lsQuestTitle;
	oCLocalSentence m_lsQuestDescription;
	int m_eChapter = 0; // oSK7LevelSettingsItems::EType of a secondary quest
};

class oCK7EntityCpntQuestController : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntQuestController, oIEntityCpnt, 283267034)
public:
	static constexpr int c_iStartedSignalId = 283270660;
	static constexpr int c_iAbortedSignalId = 283270661;
	static constexpr int c_iFailedSignalId = 283270662;
	static constexpr int c_iCompletedSignalId = 283270663;
	static constexpr int c_iSpare1SignalId = 283270664;
	static constexpr int c_iSpare2SignalId = 283270665;
	static constexpr int c_iNotAvailableSignalId = 303294795;
	static constexpr int c_iAvailableSignalId = 303294796;

	oCK7EntityCpntQuestController() = default;
	oCK7EntityCpntQuestControllerSettings const* SettingsIf() const;

	// Record: completed and availability (a main quest is always available,
	// its record corrected); then registration with the scene's context.
	void Init(oCEntity& entity) override;
	void Destroy() override;
	void Link() override;
	void Unlink() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	void SetQuestAvailable();
	void FailQuest();
	// Active: the fail path; otherwise not completed any more (the record
	// kept) and the objectives reset.
	void ForceFailQuest();
	void AbortQuest();
	void NotifyObjectiveCompleted(oCK7EntityCpntQuestObjective& objective);
	// Keeps the list in the order the objectives were started (not during
	// the entity's start-up, whose replay would undo the restored order).
	void ObjectiveStart(oCK7EntityCpntQuestObjective& objective);
	// The record's order applied, when it has one entry per objective.
	void CheckObjectiveOrderPersistantData();
	void _ResetObjectives();
	// The sentence's text, "?" when it has none.
	oCTString<char> GetQuestTitle() const;
	oCTString<char> GetQuestDescription() const;
	// The first objective in display order that runs, or null.
	oCK7EntityCpntQuestObjective* GetCurrentObjective() const;
	oCHashId ComputeHashId() const;
	// The quest's checkpoint becomes the current one in its level, without
	// a save; nothing when a link of the chain is missing.
	void TeleportHeroesToLinkedCheckPoint();

	// Settings read, with the defaults of a controller without settings.
	bool IsMainQuest() const { return SettingsIf() ? SettingsIf()->m_bMainQuest : true; }
	bool CanSecondaryQuestSave() const { return SettingsIf() && SettingsIf()->m_bSecondaryQuestCanSave; }
	unsigned GetChapter() const { return SettingsIf() ? unsigned(SettingsIf()->m_eChapter) : 0u; }
	oCK7EntityCpntQuestControllerPersistentData* GetQuestRecord() const;
	oCK7QuestSceneContext* GetQuestSceneContext() const { return m_pQuestSceneContext; }

	oTEntityValueSignal m_oStartedSignal;
	oTEntityValueSignal m_oFailedSignal;
	oTEntityValueSignal m_oAbortedSignal;
	oTEntityValueSignal m_oCompletedSignal;
	oTEntityValueSignal m_aoSpareSignals[2]; // answered, never fired
	oTEntityValueSignal m_oNotAvailableSignal;
	oTEntityValueSignal m_oAvailableSignal;
	oCTCallSafeSignal1<oCK7EntityCpntQuestController&> m_oOnControllerLost;
	bool m_bAvailable = true;
	bool m_bCompleted = false;
	oCTVector<oCK7EntityCpntQuestObjective*> m_apObjectives; // linked, in display order

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _SaveObjectiveOrder();

	oIEntityCpnt* m_pOnStartCpnt = nullptr;
	oIEntityCpnt* m_pOnCompleteCpnt = nullptr;
	oIEntityCpnt* m_pOnAbortCpnt = nullptr;
	oIEntityCpnt* m_pOnFailCpnt = nullptr;
	oCK7QuestSceneContext* m_pQuestSceneContext = nullptr; // not owned
};
