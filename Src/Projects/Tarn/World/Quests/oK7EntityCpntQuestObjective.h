#pragma once
// oCK7EntityCpntQuestObjective: one step of a quest, on the entity of its
// quest controller. It counts towards a required number (level logic adds
// through AddOrRemoveToObjectiveCounter), may run against a countdown
// ("PAUSE_TIMER" and "RESUME_TIMER" named events hold and release it),
// spawns and despawns chosen spawners while it runs, and reports start,
// progress and completion to the quest scene context.
//
//     start -> counter 0 (or the saved one with keep-counter), spawns at
//              the next step
//     step  -> countdown; at 0: time-out (game over, or the time-out
//              component, again at every later step while it runs)
//           -> counter >= required: completed (tested once per step only)
//
// The counter never goes below 0: a removal past it stops at 0 (an
// unsigned wrap would read as a huge count and complete the objective).
// Main thread only.

#include "Engine/Pointers/oGoPtrList.h"
#include "GameEntity/oEntityCpnt.h"
#include "Kernel/Runtime/oSignal.h"
#include "Localization/oLocalSentence.h"

class oCGameNamedEvent;
class oCK7EntityCpntQuestController;
class oCK7QuestSceneContext;

// Stored (1.0): the record base, the counter, completed.
class oCK7EntityCpntQuestObjectivePersistentData : public oCEntityCpntPersistentData
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntQuestObjectivePersistentData, oCEntityCpntPersistentData, 293624719)
public:
	oCK7EntityCpntQuestObjectivePersistentData() = default;
	bool Serialize(oISerializer& s) override;

	uint32_t m_uCounter = 0;
	bool m_bCompleted = false;
};

// Stored (1.10) after the settings base: required count, complete picker,
// since 1.1 title, since 1.2 spawn-on-start, since 1.3 description (older
// text ids repaired), since 1.5 timer flag, game-over flag and duration,
// since 1.6 time-out picker, since 1.7 during-timer picker, since 1.8
// despawn-on-start, since 1.9 keep-counter, since 1.10 keep-spawned.
class oCK7EntityCpntQuestObjectiveSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntQuestObjectiveSettings, oIEntityCpntSettings, 283270681)
public:
	static constexpr unsigned c_uMinor = 10;

	oCK7EntityCpntQuestObjectiveSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnPostGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	oCEntityCpntPersistentData* NewPersistentData() const override;
	void InitPersistentData(oCEntityCpntPersistentData& record) const override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultAutoDeactivate() const override { return false; }
	bool IsAutoDeactivateLocked() const override { return true; }
	bool GetDefaultSavable() const override { return true; }
	// The component id's name when set, else the default name.
	oCTString<char> GetShortName() const;

	oCEntityCpntValuePicker m_oRequiredCount; // int, 1 by default
	oCEntityCpntPicker m_oOnCompleteCpnt;
	oCEntityCpntPicker m_oOnTimeOutCpnt;   // when the time-out is no game over
	oCEntityCpntPicker m_oDuringTimerCpnt; // active while the countdown runs
	oCLocalSentence m_lsObjectiveTitle;
	oCLocalSentence m_lsObjectiveDescription;
	bool m_bHasTimer = false;
	bool m_bGameOverOnTimeOut = false;
	float m_fTimerDuration = 60.f; // [Units: s]
	bool m_bKeepCounter = false;   // a restart continues from the saved counter
	bool m_bKeepSpawnedOnStop = false;
	oCGoPtrList m_oSpawnOnStart;
	oCGoPtrList m_oDespawnOnStart;
};

class oCK7EntityCpntQuestObjective : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntQuestObjective, oIEntityCpnt, 283270682)
public:
	static constexpr int c_iActiveSignalId = 283611061;
	static constexpr int c_iCompletedSignalId = 283269193;
	static constexpr int c_iCounterSignalId = 283269194;
	static constexpr int c_iRequiredCountSignalId = 283269195;
	static constexpr int c_iStepPriority = 1000;

	oCK7EntityCpntQuestObjective() = default;
	oCK7EntityCpntQuestObjectiveSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntQuestObjectiveSettings>(); }

	void Init(oCEntity& entity) override;
	void Destroy() override;
	void Link() override;
	void Unlink() override;
	void StepUpdate(oSTime const& time) override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	// Counts whether it runs or not; dropped while a countdown is out (or
	// not started). Stops at 0 going down.
	void AddOrRemoveToObjectiveCounter(int delta);
	// Not completed, counter 0 (record too), then stopped.
	void ResetObjective();
	// Counter at the required count, without signal; the next step completes.
	void ForceCounterValueToMaxValue();
	oCHashId ComputeHashId() const;
	// The sentence, or "?<component id>?" when it has none.
	oCTString<char> GetObjectiveTitle() const;
	oCTString<char> GetObjectiveDescription() const;
	bool IsMainQuest() const;
	unsigned GetRequiredCount() const;
	oCK7EntityCpntQuestObjectivePersistentData* GetObjectiveRecord() const;
	float GetRemainingTime() const { return m_fRemainingTime; }
	bool IsTimerPaused() const { return m_bTimerPaused; }

	oTEntityValueSignal m_oActiveSignal;
	oTEntityValueSignal m_oCompletedSignal;
	oTEntityValueSignal m_oRequiredCountSignal;
	oTEntityValueSignal m_oCounterSignal;
	oCTCallSafeSignal1<oCK7EntityCpntQuestObjective&> m_oOnObjectiveLost;
	bool m_bCompleted = false;
	uint32_t m_uCounter = 0;
	oCK7EntityCpntQuestController* m_pQuestController = nullptr; // set by the context

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _ObjectiveCompleted();
	void _OnNamedEvent(oCGameNamedEvent const& event);
	void _TakeSpawnersInHand();
	void _StartSpawns();
	void _UndoSpawns();

	oIEntityCpnt* m_pOnCompleteCpnt = nullptr;
	oIEntityCpnt* m_pOnTimeOutCpnt = nullptr;
	oIEntityCpnt* m_pDuringTimerCpnt = nullptr;
	oCEntityCpntValueListener m_oRequiredCountListener;
	oCK7QuestSceneContext* m_pQuestSceneContext = nullptr; // not owned
	bool m_bSpawnPending = false;
	bool m_bNamedEvents = false;
	float m_fRemainingTime = 0.f; // [Units: s]
	bool m_bTimerPaused = false;
	bool m_bTimedOut = false; // the time-out reaction ran for this countdown
};
