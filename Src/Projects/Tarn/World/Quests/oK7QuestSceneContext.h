#pragma once
// oCK7QuestSceneContext: the scene's registry of quests. Quest controllers
// and objectives register from their Init and leave at Destroy; the context
// links each objective to the controller of its entity, resolves quest and
// objective pickers by hash id (a picker whose target is not there yet waits
// in the lone list and resolves when it registers), keeps the running main
// and secondary quest (one of each at most) and republishes every quest
// event on its nine signals (the HUD and the game scene listen).
//
//     quest id     = hash of the name of the level object owning the settings
//     objective id = hash of "<that name> - <objective short name>"
//
//     context.RegisterQuestController(quest);   // lone pickers of it resolve
//     context.CanQuestStart(quest);             // the one-per-kind rule
//     context.OnQuestComplete(quest);           // signal, slot cleared, save
//
// Lookups compare 32-bit ids only: two quests whose level objects share a
// name are one id, and the first registered answers (GameCheck reports the
// duplicate). Main thread only.

#include "Basis/oGameScene.h"
#include "GameEntity/oEntityValueUnion.h"
#include "Kernel/Hashes/oHashId.h"
#include "Kernel/Runtime/oSignal.h"
#include "Serialization/oSerializer.h"

class oCEntitySettings;
class oCGameReport;
class oCK7EntityCpntQuestController;
class oCK7EntityCpntQuestObjective;
class oCK7QuestSceneContext;
class oIEntityCpntSettings;

// A reference from component settings to a quest, by id. Between SetOwner
// and destruction it is either resolved (following its controller's lost
// signal) or waiting in its context's lone list. Stored: the id only.
class oCK7QuestPicker : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCK7QuestPicker, oISerializable, 283362576)
public:
	oCK7QuestPicker();
	oCK7QuestPicker(oCK7QuestPicker const&) = delete;
	oCK7QuestPicker& operator=(oCK7QuestPicker const&) = delete;
	// Leaves its targets' signals and the lone list.
	~oCK7QuestPicker() override;

	bool Serialize(oISerializer& s) override;

	// Records the owner, finds the context of the scene that holds the
	// owner's level object, then resolves.
	void SetOwner(oIEntityCpntSettings& owner);
	// Forgets the owner only.
	void ClearOwner(oIEntityCpntSettings& owner);
	// An error when no quest of the id is registered.
	virtual void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& settings) const;
	// Looks the target up again: resolved, or into the lone list; then
	// m_pOnTargetChanged with the controller (null when unresolved).
	virtual void _TargetChanged();
	void _ControllerLost(oCK7EntityCpntQuestController&) { _TargetChanged(); }

	// The context is going: nothing of it is followed any more.
	void _ForgetContext();

	void SetQuestId(oCHashId const& id) { m_oQuestId = id; }
	oCHashId const& GetQuestId() const { return m_oQuestId; }
	oCK7EntityCpntQuestController* GetQuestController() const { return m_pQuestController; }
	oCK7QuestSceneContext* GetContext() const { return m_pQuestSceneContext; }
	bool IsObjectivePicker() const { return m_bObjectivePicker; }
	oCTCallSignal1<oCEntityValueUnion const&>& GrabTargetChanged() { return *m_pOnTargetChanged; }

protected:
	void _LeaveController();
	void _JoinLoneList();
	void _LeaveLoneList();
	void _FireTargetChanged();

	oIEntityCpntSettings* m_pOwner = nullptr;                      // not owned
	oCK7QuestSceneContext* m_pQuestSceneContext = nullptr;         // not owned
	oCTCallSignal1<oCEntityValueUnion const&>* m_pOnTargetChanged; // owned
	oCHashId m_oQuestId;
	oCK7EntityCpntQuestController* m_pQuestController = nullptr; // not owned
	bool m_bObjectivePicker = false;
};

// A reference to one objective: the quest id and the objective id. The
// objective is looked up among all registered ones, whatever its quest.
class oCK7QuestObjectivePicker : public oCK7QuestPicker
{
	oREFLECTED_VIRTUAL_CLASS(oCK7QuestObjectivePicker, oCK7QuestPicker, 283611994)
public:
	oCK7QuestObjectivePicker() { m_bObjectivePicker = true; }
	~oCK7QuestObjectivePicker() override;

	bool Serialize(oISerializer& s) override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& settings) const override;
	void _TargetChanged() override;
	void _ObjectiveLost(oCK7EntityCpntQuestObjective&) { _TargetChanged(); }

	void SetObjectiveId(oCHashId const& id) { m_oObjectiveId = id; }
	oCHashId const& GetObjectiveId() const { return m_oObjectiveId; }
	oCK7EntityCpntQuestObjective* GetQuestObjective() const { return m_pQuestObjective; }

private:
	void _LeaveObjective();

	oCHashId m_oObjectiveId;
	oCK7EntityCpntQuestObjective* m_pQuestObjective = nullptr; // not owned
};

class oCK7QuestSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCK7QuestSceneContext, oIGameSceneContext, 283358371)
public:
	typedef oCTCallSafeSignal1<oCK7EntityCpntQuestController const&> oTQuestSignal;
	typedef oCTCallSafeSignal1<oCK7EntityCpntQuestObjective const&> oTObjectiveSignal;

	oCK7QuestSceneContext() = default;
	// The pickers that found this context forget it: settings outlive the
	// scene's contexts.
	~oCK7QuestSceneContext() override;
	// Two quests of one level-object name: an error per extra one.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report) const override;
	// No quest runs at start; the registry follows the components.
	void PreGameStart() override;

	// --- registry ---------------------------------------------------------------
	void RegisterQuestController(oCK7EntityCpntQuestController& quest);
	void UnregisterQuestController(oCK7EntityCpntQuestController& quest);
	bool IsQuestControllerRegistered(oCK7EntityCpntQuestController const& quest) const;
	void RegisterQuestObjective(oCK7EntityCpntQuestObjective& objective);
	void UnregisterQuestObjective(oCK7EntityCpntQuestObjective& objective);
	bool IsQuestObjectiveRegistered(oCK7EntityCpntQuestObjective const& objective) const;
	void RegisterLonePicker(oCK7QuestPicker& picker) { m_apLonePickers.AddCopy(&picker); }
	void UnregisterLonePicker(oCK7QuestPicker& picker);
	bool IsLonePickerRegistered(oCK7QuestPicker const& picker) const;

	// --- lookups ------------------------------------------------------------------
	oCK7EntityCpntQuestController* GetQuestControllerFromHashId(oCHashId const& id) const;
	oCK7EntityCpntQuestObjective* GetQuestObjectiveFromHashId(oCHashId const& id) const;
	void GetAllQuestControllerHashId(oCTVector<oCHashId>& ids) const;
	void GetOneQuestAllObjectivesHashId(oCK7EntityCpntQuestController const& quest, oCTVector<oCHashId>& ids) const;
	void ComputeAllMainQuestList(oCTVector<oCK7EntityCpntQuestController*>& out) const;
	void ComputeLevelSecondaryQuestList(unsigned chapter, oCTVector<oCK7EntityCpntQuestController*>& out) const;
	// The game scene's save request.
	void RequestSave();

	// --- quest events (the components call them) ----------------------------
	virtual bool CanQuestStart(oCK7EntityCpntQuestController const& quest) const;
	virtual void OnQuestSetAvailable(oCK7EntityCpntQuestController& quest);
	virtual void OnQuestStart(oCK7EntityCpntQuestController& quest);
	virtual void OnQuestFail(oCK7EntityCpntQuestController& quest);
	// No save request: an abort leaves nothing to keep.
	virtual void OnQuestAbort(oCK7EntityCpntQuestController& quest);
	virtual void OnQuestComplete(oCK7EntityCpntQuestController& quest);
	virtual void OnObjectiveStart(oCK7EntityCpntQuestObjective& objective);
	virtual void OnObjectiveProgression(oCK7EntityCpntQuestObjective& objective);
	virtual void OnObjectiveComplete(oCK7EntityCpntQuestObjective& objective);

	// The running secondary quest aborted (menus, a level change).
	void AbortCurrentSecondaryQuest();

	oCTVector<oCK7EntityCpntQuestController*> const& GetQuestControllers() const { return m_apQuestControllers; }
	oCTVector<oCK7EntityCpntQuestObjective*> const& GetQuestObjectives() const { return m_apQuestObjectives; }
	oCTVector<oCK7QuestPicker*> const& GetLonePickers() const { return m_apLonePickers; }
	// Every picker that found this context, resolved or not.
	void _AttachPicker(oCK7QuestPicker& picker);
	void _DetachPicker(oCK7QuestPicker& picker);

	oTQuestSignal m_oOnQuestAvailable;
	oTQuestSignal m_oOnQuestStart;
	oTQuestSignal m_oOnQuestFail;
	oTQuestSignal m_oOnQuestAbort;
	oTQuestSignal m_oOnQuestComplete;
	oTQuestSignal m_oOnQuestUnregister;
	oTObjectiveSignal m_oOnObjectiveStart;
	oTObjectiveSignal m_oOnObjectiveProgression;
	oTObjectiveSignal m_oOnObjectiveComplete;
	oCK7EntityCpntQuestController* m_pCurrentMainQuest = nullptr;      // not owned
	oCK7EntityCpntQuestController* m_pCurrentSecondaryQuest = nullptr; // not owned

private:
	void _LinkObjectiveToCorrespondingQuest(oCK7EntityCpntQuestObjective& objective);
	void _LinkObjective(oCK7EntityCpntQuestObjective& objective, oCK7EntityCpntQuestController& quest);
	void _UnlinkObjectiveToLinkedQuest(oCK7EntityCpntQuestObjective& objective);
	void _ClearSlotOf(oCK7EntityCpntQuestController const& quest);

	oCTVector<oCK7EntityCpntQuestController*> m_apQuestControllers; // not owned
	oCTVector<oCK7EntityCpntQuestObjective*> m_apQuestObjectives;   // not owned
	oCTVector<oCK7QuestPicker*> m_apLonePickers;                    // not owned
	oCTVector<oCK7QuestPicker*> m_apAttachedPickers;                // not owned
};
