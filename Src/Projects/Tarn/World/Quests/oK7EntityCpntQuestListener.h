#pragma once
// Listeners of a quest or of one objective anywhere in the scene: while
// active they mirror the target's state on value signals of their own and
// activate a chosen component each time a state becomes true. The target is
// named through a picker, so a listener loaded before its quest publishes
// nothing until the picker resolves, then the current state at once.
//
//     quest started / failed / aborted / completed / available -> relayed
//     (a quest's abort raises its failed output: the fail component reacts)
//
// Deactivated, a listener stops relaying and keeps its last outputs.
// Main thread only.

#include "GameEntity/oEntityCpnt.h"
#include "Tarn/World/Quests/oK7QuestSceneContext.h"

class oCK7EntityCpntQuestController;
class oCK7EntityCpntQuestObjective;

// Stored (1.2) after the settings base: the quest picker, since 1.1 the
// start, fail, abort and complete pickers, since 1.2 the available one.
class oCK7EntityCpntQuestListenerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntQuestListenerSettings, oIEntityCpntSettings, 283270684)
public:
	static constexpr unsigned c_uMinor = 2;

	oCK7EntityCpntQuestListenerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultActivateOnStart() const override { return true; }

	mutable oCK7QuestPicker m_oQuestPicker;
	oCEntityCpntPicker m_oOnAvailableCpnt;
	oCEntityCpntPicker m_oOnStartCpnt;
	oCEntityCpntPicker m_oOnFailCpnt;
	oCEntityCpntPicker m_oOnAbortCpnt;
	oCEntityCpntPicker m_oOnCompleteCpnt;
};

class oCK7EntityCpntQuestListener : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntQuestListener, oIEntityCpnt, 283270683)
public:
	static constexpr int c_iStartedSignalId = 283597191;
	static constexpr int c_iFailedSignalId = 283597192;
	static constexpr int c_iAbortedSignalId = 283597193;
	static constexpr int c_iCompletedSignalId = 283597194;
	static constexpr int c_iAvailableSignalId = 303294796;
	static constexpr int c_iNotAvailableSignalId = 303294795;

	oCK7EntityCpntQuestListener() = default;
	oCK7EntityCpntQuestListenerSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntQuestListenerSettings>(); }
	void Link() override;
	void Unlink() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	oCK7EntityCpntQuestController* GetQuestController() const { return m_pQuestController; }

	oTEntityValueSignal m_oStartedSignal;
	oTEntityValueSignal m_oFailedSignal;
	oTEntityValueSignal m_oAbortedSignal;
	oTEntityValueSignal m_oCompletedSignal;
	oTEntityValueSignal m_oAvailableSignal;
	oTEntityValueSignal m_oNotAvailableSignal;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnPickerChange(oCEntityValueUnion const& value);
	void _Publish();
	void _Subscribe(bool on);
	void _QuestStarted(oCEntityValueUnion const& value);
	void _QuestFailed(oCEntityValueUnion const& value);
	void _QuestAborted(oCEntityValueUnion const& value);
	void _QuestCompleted(oCEntityValueUnion const& value);
	void _QuestAvailable(oCEntityValueUnion const& value);

	oCK7EntityCpntQuestController* m_pQuestController = nullptr; // not owned
	oIEntityCpnt* m_pOnAvailableCpnt = nullptr;
	oIEntityCpnt* m_pOnStartCpnt = nullptr;
	oIEntityCpnt* m_pOnFailCpnt = nullptr;
	oIEntityCpnt* m_pOnAbortCpnt = nullptr;
	oIEntityCpnt* m_pOnCompleteCpnt = nullptr;
	bool m_bSubscribed = false;
};

// Stored (1.0) after the settings base: the objective picker, the start
// and complete pickers.
class oCK7EntityCpntQuestObjectiveListenerSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntQuestObjectiveListenerSettings, oIEntityCpntSettings, 283611740)
public:
	oCK7EntityCpntQuestObjectiveListenerSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultActivateOnStart() const override { return true; }

	mutable oCK7QuestObjectivePicker m_oObjectivePicker;
	oCEntityCpntPicker m_oOnStartCpnt;
	oCEntityCpntPicker m_oOnCompleteCpnt;
};

class oCK7EntityCpntQuestObjectiveListener : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCK7EntityCpntQuestObjectiveListener, oIEntityCpnt, 283611741)
public:
	static constexpr int c_iStartedSignalId = 283610204;
	static constexpr int c_iCompletedSignalId = 283610205;

	oCK7EntityCpntQuestObjectiveListener() = default;
	oCK7EntityCpntQuestObjectiveListenerSettings const& Settings() const { return GetSettingsAs<oCK7EntityCpntQuestObjectiveListenerSettings>(); }
	void Link() override;
	void Unlink() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	oCK7EntityCpntQuestObjective* GetQuestObjective() const { return m_pQuestObjective; }

	oTEntityValueSignal m_oStartedSignal;
	oTEntityValueSignal m_oCompletedSignal;

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _OnPickerChange(oCEntityValueUnion const& value);
	void _Publish();
	void _Subscribe(bool on);
	void _ObjectiveStarted(oCEntityValueUnion const& value);
	void _ObjectiveCompleted(oCEntityValueUnion const& value);

	oCK7EntityCpntQuestController* m_pQuestController = nullptr; // not owned
	oCK7EntityCpntQuestObjective* m_pQuestObjective = nullptr;   // not owned
	oIEntityCpnt* m_pOnStartCpnt = nullptr;
	oIEntityCpnt* m_pOnCompleteCpnt = nullptr;
	bool m_bSubscribed = false;
};

// One-shot actions on a quest named by a picker: start it, fail it, or make
// it available. Each acts once per activation and deactivates itself;
// without a resolved quest an activation does nothing. The three share
// their settings' behaviour and their picker following through these.
void oK7QuestActionRegister(oIEntityCpntSettings& settings, oCK7QuestPicker& picker, oCEntitySettings& owner);
void oK7QuestActionUnregister(oIEntityCpntSettings& settings, oCK7QuestPicker& picker, oCEntitySettings& owner);

// What a one-shot action component holds: the picker's controller, kept
// current through the picker's change signal between Link and Unlink.
class oCK7QuestPickerFollower
{
public:
	oCK7QuestPickerFollower() = default;
	oCK7QuestPickerFollower(oCK7QuestPickerFollower const&) = delete;
	oCK7QuestPickerFollower& operator=(oCK7QuestPickerFollower const&) = delete;
	~oCK7QuestPickerFollower() { Stop(); }
	void Start(oCK7QuestPicker& picker);
	void Stop();
	oCK7EntityCpntQuestController* GetQuestController() const { return m_pQuestController; }

private:
	void _OnPickerChange(oCEntityValueUnion const& value);

	oCK7QuestPicker* m_pPicker = nullptr;                        // not owned
	oCK7EntityCpntQuestController* m_pQuestController = nullptr; // not owned
};

// Stored (1.0) after the settings base: the quest picker.
#define oK7_QUEST_ACTION(Name, SettingsId, CpntId) \
	class Name##Settings : public oIEntityCpntSettings \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Name##Settings, oIEntityCpntSettings, SettingsId) \
	public: \
		Name##Settings() { SetAutoDeactivate(true); } \
		oIMetaClass const* GetCpntMetaClass() const override; \
		bool Serialize(oISerializer& s) override { return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oQuestPicker, nullptr); } \
		void OnGameRegister(oCEntitySettings& owner) override { oK7QuestActionRegister(*this, m_oQuestPicker, owner); } \
		void OnGameUnregister(oCEntitySettings& owner) override { oK7QuestActionUnregister(*this, m_oQuestPicker, owner); } \
		void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override \
		{ \
			oIEntityCpntSettings::GameCheck(type, report, owner); \
			m_oQuestPicker.GameCheck(type, report, owner); \
		} \
		int GetDisplayPriority() const override { return 1000; } \
		bool GetDefaultAutoDeactivate() const override { return true; } \
		bool IsAutoDeactivateLocked() const override { return true; } \
\
		mutable oCK7QuestPicker m_oQuestPicker; \
	}; \
	class Name : public oIEntityCpnt \
	{ \
		oREFLECTED_VIRTUAL_CLASS(Name, oIEntityCpnt, CpntId) \
	public: \
		Name() = default; \
		void Link() override \
		{ \
			oIEntityCpnt::Link(); \
			m_oFollower.Start(GetSettingsAs<Name##Settings>().m_oQuestPicker); \
		} \
		void Unlink() override \
		{ \
			m_oFollower.Stop(); \
			oIEntityCpnt::Unlink(); \
		} \
		oCK7EntityCpntQuestController* GetQuestController() const { return m_oFollower.GetQuestController(); } \
\
	protected: \
		void InternActivate() override \
		{ \
			if (oCK7EntityCpntQuestController* quest = m_oFollower.GetQuestController()) \
				_Act(*quest); \
		} \
\
	private: \
		void _Act(oCK7EntityCpntQuestController& quest); \
		oCK7QuestPickerFollower m_oFollower; \
	};

// Starts the quest when its controller is not active (its own rule applies).
oK7_QUEST_ACTION(oCK7EntityCpntQuestActivator, 283595805, 283595806)
// Fails the quest when it runs.
oK7_QUEST_ACTION(oCK7EntityCpntQuestFailure, 283595817, 283595818)
// Makes the quest available when it is not yet.
oK7_QUEST_ACTION(oCK7EntityCpntSetQuestAvailable, 303298177, 303298178)
