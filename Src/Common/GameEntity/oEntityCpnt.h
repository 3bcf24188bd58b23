#pragma once
// The contract of every entity component.
//
// A kind of component is a pair of classes: its settings, derived from
// oIEntityCpntSettings, stored in an entity template and edited by
// designers; and its component, derived from oIEntityCpnt, one instance of
// which lives in every entity built from that template. Settings may also
// make a save record (oCEntityCpntPersistentData) that outlives the
// component and travels with the spawner's saved state.
//
//     class oCDoorCpntSettings : public oIEntityCpntSettings
//     {
//         oREFLECTED_VIRTUAL_CLASS(oCDoorCpntSettings, oIEntityCpntSettings, 4711)
//     public:
//         oIMetaClass const* GetCpntMetaClass() const override { return oCTRegisterClass<oCDoorCpnt>::MetaClass(); }
//     };
//     class oCDoorCpnt : public oIEntityCpnt
//     {
//         oREFLECTED_VIRTUAL_CLASS(oCDoorCpnt, oIEntityCpnt, 4712)
//     protected:
//         void InternActivate() override { ConnectToStepUpdate(100); }  // join a phase
//         void InternDeactivate() override { DisconnectToStepUpdate(100); }
//         void StepUpdate(oSTime const& t) override { ... }               // scaled time
//     };
//
// Life of a component (driven by its entity):
//   1. NewCpnt() (default construction, then SetSettings), Init(entity):
//      the save record is found by name; the value signals say "inactive".
//   2. Link() on every component once all exist: the three pickers resolve.
//   3. Starting pass: SafeActivate when IsAutoActivate(), then
//      EndOfStarting(). Start-up activations never mark save records.
//   4. Running: activation changes come only through SafeActivate and
//      SafeDeactivate (chained siblings, scripts through the record, the
//      component itself); active components update in the phases they joined.
//   5. Stopping pass: SafeDeactivate on every component runs only the
//      deactivating signal, InternDeactivate and the deactivated signal, so
//      the save records keep their states across a despawn.
//   6. Unlink(), Destroy(), deletion.
// Every override of Init, Destroy, Link, Unlink, EndOfStarting and
// GrabValueSignal calls its base.
//
// Activation is counted, never re-entered: a request that arrives while the
// same component is in a transition is queued (pending activations or
// deactivations) and replayed when the transition ends, so chains, mutual
// followers and one-shot pulses (AutoDeactivate inside InternActivate, or
// the auto-deactivate setting) finish each transition before the next.
// Designer data can still loop (a component that re-activates itself through
// its deactivation target): past c_uMaxTransitionNesting nested transitions
// of one component the chain stops, the component's full name is reported
// and it is left inactive.
//
// Update phases: the four Connect* calls put the component into one shared
// per-class array step per (phase, priority) of the entity's scene context;
// higher priorities first, connection order within one. The pre-, step and
// post-update get the delta scaled by the entity's time scale, the last
// update the raw time; GetLastTime() is always the raw time.
// ConnectToPostUpdate(priority, true) makes a new step run its components
// as one task set on the main job scheduler: such components must not
// change activation or connections (checked in debug builds).
//
// Main thread only, except PostUpdate of a multi-threaded step.

#include "Engine/Pointers/oGoPtr.h"
#include "GameEntity/oEntityCpntPicker.h"
#include "Threading/oScheduler.h"

class oCDebugDrawInfo;
class oCEntity;
class oCEntitySettings;
class oCEntityCpntPersistentData;
class oCGameObject;
class oCImRenderer;
class oIEntityCpnt;

class oIEntityCpntSettings : public oISerializable, public oCGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oIEntityCpntSettings, oISerializable, 207651625)
	oREFLECTED_ABSTRACT
public:
	static constexpr unsigned c_uMinor = 6;

	oIEntityCpntSettings();
	// Never copied: components are made by NewCpnt only.
	oIEntityCpntSettings(oIEntityCpntSettings const&) = delete;
	oIEntityCpntSettings& operator=(oIEntityCpntSettings const&) = delete;
	~oIEntityCpntSettings() override = default;

	// Name, enabled, activate on start, auto-deactivate (read from minor 5;
	// older data take GetDefaultAutoDeactivate()), two dropped bools of old
	// files, savable, the editor display flag, group (minor 1 on), the three
	// pickers, pin colour (minor 4 on).
	bool Serialize(oISerializer& s) override;
	// The name when set.
	void BuildShortName(oCTString<char>& out) const override;

	// --- what a settings class overrides ------------------------------------------
	// The component class NewCpnt makes; the null class (oCNullClass) makes
	// none. The base answers oIEntityCpnt, which cannot be made.
	virtual oIMetaClass const* GetCpntMetaClass() const;
	// Default construction of GetCpntMetaClass(), then SetSettings(*this);
	// null when that class is not a component class or cannot be made.
	virtual oIEntityCpnt* NewCpnt() const;
	virtual void OnGameRegister(oCEntitySettings& owner);
	virtual void OnPostGameRegister(oCEntitySettings& owner) {}
	virtual void OnGameUnregister(oCEntitySettings& owner);
	// Pre-start: "<name> is disabled" (Info), "<name> is not resolved!"
	// (Error); then the pickers' checks.
	virtual void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const;
	// A plain record (oNew); InitPersistentData fills name and activated.
	virtual oCEntityCpntPersistentData* NewPersistentData() const;
	virtual void InitPersistentData(oCEntityCpntPersistentData& record) const;
	virtual int GetDisplayPriority() const { return 0; }
	// The label of the settings class.
	virtual oCTStr<char> GetDefaultName() const;
	virtual bool IsEnabled() const { return m_bEnabled; }
	virtual bool GetDefaultActivateOnStart() const { return false; }
	virtual bool GetDefaultAutoDeactivate() const { return false; }
	virtual bool IsAutoDeactivateLocked() const { return false; }
	virtual bool GetDefaultSavable() const { return false; }
	// Same name id: this entry hides the other in a template's models.
	virtual bool IsOverrided(oIEntityCpntSettings const& other) const { return m_oName.GetId() == other.m_oName.GetId(); }
	// False while a resource or pointer the settings need is unresolved.
	virtual bool IsAllResolved() const { return true; }
	virtual oCColor GetDefaultPinColor() const { return oColors::Black; }

	// --- name -----------------------------------------------------------------------
	oCHashId const& GetCpntId() const { return m_oName; }
	// Unique among the own entries of the owner template: Timer, Timer_1,
	// Timer_2; Door07 -> Door08; Wave_ -> Wave_1. Empty asks the default name.
	void SetName(oCTStr<char> const& requested);
	bool IsEqualByName(oIEntityCpntSettings const& other) const { return m_oName.GetId() == other.m_oName.GetId(); }
	// Appends (never clears): owner object name and "\" when withOwner, group
	// and "\" when withGroup and a group is set, then the name.
	void ComputeFullName(oCTString<char>& out, bool unused, bool withOwner, bool withGroup) const;
	// Transparent black for a black pin.
	oCColor GetFinalPinColor() const;

	// --- the relay --------------------------------------------------------------------
	// Pointers the settings hold resolve through this object.
	void SetGoOwner(oCGameObject& owner);
	oCGameObject* GetGoOwner() const { return m_pGoOwner; }

	// --- flags ---------------------------------------------------------------------------
	void SetEnabled(bool on) { m_bEnabled = on; }
	bool IsActivateOnStart() const { return m_bActivateOnStart; }
	void SetActivateOnStart(bool on) { m_bActivateOnStart = on; }
	bool IsAutoDeactivate() const { return m_bAutoDeactivate; }
	void SetAutoDeactivate(bool on) { m_bAutoDeactivate = on; }
	bool IsSavable() const { return m_bSavable; }
	void SetSavable(bool on) { m_bSavable = on; }
	bool IsEditorDisplayed() const { return m_bEditorDisplay; }
	oCTString<char> const& GetGroup() const { return m_sGroup; }
	void SetGroup(oCTStr<char> const& group) { m_sGroup = group; }
	oCColor const& GetPinColor() const { return m_cPinColor; }
	void SetPinColor(oCColor const& color) { m_cPinColor = color; }
	bool IsDebugDrawRequested() const { return m_bDebugDraw; }
	bool IsLogRequested() const { return m_bLog; }
	oCEntitySettings* GetOwnerSettings() const { return m_pOwnerSettings; }
	// Tests and templates: the owner before registration (SetName's scope).
	void _SetOwnerSettings(oCEntitySettings* owner) { m_pOwnerSettings = owner; }

	oCEntityCpntPicker m_oActivationTarget;   // activated whenever this activates
	oCEntityCpntPicker m_oDeactivationTarget; // activated whenever this deactivates
	oCEntityCpntPicker m_oFollower;           // activated and deactivated with this

private:
	oCGameObject* m_pGoOwner = nullptr; // not owned
	bool m_bDebugDraw = false;
	bool m_bLog = false;
	bool m_bEditorDisplay = true;
	oCColor m_cPinColor = oColors::Black;
	bool m_bEnabled = true;
	bool m_bActivateOnStart = false;
	bool m_bAutoDeactivate = false;
	bool m_bSavable = false;
	oCTString<char> m_sGroup;
	oCEntitySettings* m_pOwnerSettings = nullptr; // not owned
	oCHashId m_oName;
};

// The saved activation of one component, kept by the entity's spawner
// across despawns; scripts switch it through Sc_* even while despawned.
class oCEntityCpntPersistentData : public oISerializable, public oCGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntPersistentData, oISerializable, 223463865)
public:
	oCEntityCpntPersistentData() = default;
	oCEntityCpntPersistentData(oCEntityCpntPersistentData const&) = delete;
	oCEntityCpntPersistentData& operator=(oCEntityCpntPersistentData const&) = delete;

	// The name, then the activated flag.
	bool Serialize(oISerializer& s) override;
	void BuildShortName(oCTString<char>& out) const override;
	virtual void SetGoOwner(oCGameObject& owner);
	virtual void OnGameRegister() {}
	virtual void OnPostGameRegister() {}
	virtual void OnGameUnregister() {}
	// Same name id and same class.
	bool IsMatching(oCEntityCpntPersistentData const& other) const;

	// Script methods: set the flag, then tell the linked component.
	void Sc_Activate();
	void Sc_Deactivate();
	void Sc_ToggleActivation();
	bool Sc_IsActivated() const { return m_bActivated; }

	oCHashId const& GetName() const { return m_oName; }
	void SetName(oCHashId const& name) { m_oName = name; }
	bool IsActivated() const { return m_bActivated; }
	void SetActivated(bool on) { m_bActivated = on; }
	void SetActivationCallback(oCTCall1<bool> const& call) { m_oCallback = call; }
	void ClearActivationCallback() { m_oCallback.Clear(); }

private:
	oCHashId m_oName;
	bool m_bActivated = false;
	oCTCall1<bool> m_oCallback;
};

class oIEntityCpnt
{
	oREFLECTED_VIRTUAL_ROOT_CLASS(oIEntityCpnt, 207651628)
	oREFLECTED_ABSTRACT
private:
	// What every update reads comes first, on the object's first cache line
	// with its virtual table.
	oCEntity* m_pEntity = nullptr; // not owned
	float m_fTimeScale = 1.f;      // the entity's, pushed by it so updates need not read it

public:
	static constexpr int c_iActivatedSignalId = 265454378;
	static constexpr int c_iDeactivatedSignalId = 265454396;
	// Nested transitions of one component past which a chain is cut.
	static constexpr unsigned c_uMaxTransitionNesting = 64;

	oIEntityCpnt() = default;
	// SetSettings(settings).
	explicit oIEntityCpnt(oIEntityCpntSettings const& settings) { SetSettings(settings); }
	oIEntityCpnt(oIEntityCpnt const&) = delete;
	oIEntityCpnt& operator=(oIEntityCpnt const&) = delete;
	// A component still in an update phase leaves it.
	virtual ~oIEntityCpnt();

	// Stores the settings and builds the full name; once, after construction.
	virtual void SetSettings(oIEntityCpntSettings const& settings);
	// Stores the entity, finds the save record; value signals: inactive.
	virtual void Init(oCEntity& entity);
	// Forgets the record and the entity.
	virtual void Destroy();
	// Resolves the three pickers, binds the record's script callback.
	virtual void Link();
	virtual void Unlink();
	virtual void PreUpdate(oSTime const& time) {}
	virtual void StepUpdate(oSTime const& time) {}
	virtual void PostUpdate(oSTime const& time) {}
	virtual void LastUpdate(oSTime const& time) {}
	// Value signals with the current state; once, at the end of start-up.
	virtual void EndOfStarting();
	// The activated (265454378) and deactivated (265454396) signals; null
	// for another id. Publishers answer theirs and pass the rest on.
	virtual oTEntityValueSignal* GrabValueSignal(int id);
	virtual void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const {}

	// --- activation (the only entry points) ---------------------------------------
	static void SafeActivate(oIEntityCpnt* cpnt);
	static void SafeDeactivate(oIEntityCpnt* cpnt);
	static void SafeSetActivate(oIEntityCpnt* cpnt, bool on) { on ? SafeActivate(cpnt) : SafeDeactivate(cpnt); }
	// The same; nothing for a null component.
	static void SafeActivateCpnt(oIEntityCpnt* cpnt)
	{
		if (cpnt)
			SafeActivate(cpnt);
	}
	static void SafeDeactivateCpnt(oIEntityCpnt* cpnt)
	{
		if (cpnt)
			SafeDeactivate(cpnt);
	}
	static void SafeSetActivateCpnt(oIEntityCpnt* cpnt, bool on)
	{
		if (cpnt)
			SafeSetActivate(cpnt, on);
	}
	// The save record's target.
	void ScriptActivation(bool on) { SafeSetActivate(this, on); }
	// The record's flag when there is a record, else activate-on-start.
	bool IsAutoActivate() const;

	// --- read access ----------------------------------------------------------------------
	oCEntity* GetEntity() const { return m_pEntity; }
	oCEntity& GrabEntity() const { return *m_pEntity; }
	oIEntityCpntSettings const* GetSettings() const { return m_pSettings; }
	template <class T>
	T const& GetSettingsAs() const
	{
		return static_cast<T const&>(*m_pSettings);
	}
	oCEntityCpntPersistentData* GetPersistentData() const { return m_pRecord; }
	oCTString<char> const& GetFullName() const { return m_sFullName; }
	oCHashId const& GetCpntId() const;
	bool IsActivated() const { return m_bActivated; }
	bool IsLinked() const { return m_bLinked; }
	bool IsInitialized() const { return m_bInitialized; }
	bool IsConnectedToPreUpdate() const { return m_bPre; }
	bool IsConnectedToStepUpdate() const { return m_bStep; }
	bool IsConnectedToPostUpdate() const { return m_bPost; }
	bool IsConnectedToLastUpdate() const { return m_bLast; }
	oSTime const& GetLastTime() const { return m_oLastTime; }
	bool IsDebugDrawRequested() const { return m_pSettings && m_pSettings->IsDebugDrawRequested(); }
	bool IsLogRequested() const { return m_pSettings && m_pSettings->IsLogRequested(); }
	oIEntityCpnt* GetActivationTarget() const { return m_pActivationTarget; }
	oIEntityCpnt* GetDeactivationTarget() const { return m_pDeactivationTarget; }
	oIEntityCpnt* GetFollower() const { return m_pFollower; }
	unsigned GetPendingActivations() const { return m_uPendingActivations; }
	unsigned GetPendingDeactivations() const { return m_uPendingDeactivations; }

	oCTCallSafeSignal1<oIEntityCpnt&> m_oActivatingSignal;
	oCTCallSafeSignal1<oIEntityCpnt&> m_oActivatedSignal;
	oCTCallSafeSignal1<oIEntityCpnt&> m_oDeactivatingSignal;
	oCTCallSafeSignal1<oIEntityCpnt&> m_oDeactivatedSignal;

	void SetSpyWindowAdditionnalData(oCTStr<char> const&) {}
	void _GameUiUpdate(oSTime const&) {}
	void _GetSchedulerName(oCTString<char>&) const {}

	// The entity hands its time scale to each of its components.
	void _SetTimeScale(float scale) { m_fTimeScale = scale; }
	// The phase trampolines the shared steps call.
	void _PreUpdateStep(oSTime const& time);
	void _StepUpdateStep(oSTime const& time);
	void _PostUpdateStep(oSTime const& time);
	void _LastUpdateStep(oSTime const& time);

protected:
	virtual void InternActivate() {}
	virtual void InternDeactivate() {}
	// One more activation (deactivation) to replay; AutoDeactivate() inside
	// InternActivate makes that activation a one-shot pulse.
	void AutoActivate() { ++m_uPendingActivations; }
	void AutoDeactivate() { ++m_uPendingDeactivations; }

	void ConnectToPreUpdate(int priority);
	void ConnectToStepUpdate(int priority);
	void ConnectToPostUpdate(int priority, bool multiThreaded = false);
	void ConnectToLastUpdate(int priority);
	void DisconnectToPreUpdate(int priority);
	void DisconnectToStepUpdate(int priority);
	void DisconnectToPostUpdate(int priority);
	void DisconnectToLastUpdate(int priority);

private:
	void _Activate();
	void _Deactivate();
	void _PublishState(bool active);
	oCScheduler* _GrabPhase(unsigned phase) const;
	void _Connect(unsigned phase, int priority, bool multiThreaded);
	void _Disconnect(unsigned phase, int priority);
	void _LeavePhases();

	oCTString<char> m_sFullName;
	oIEntityCpntSettings const* m_pSettings = nullptr; // not owned
	oCEntityCpntPersistentData* m_pRecord = nullptr;   // the spawner's
	oIEntityCpnt* m_pActivationTarget = nullptr;       // siblings
	oIEntityCpnt* m_pDeactivationTarget = nullptr;
	oIEntityCpnt* m_pFollower = nullptr;
	oTEntityValueSignal m_oActivatedValue;   // 265454378
	oTEntityValueSignal m_oDeactivatedValue; // 265454396
	bool m_bActivationRunning = false;
	bool m_bDeactivationRunning = false;
	unsigned m_uPendingActivations = 0;
	unsigned m_uPendingDeactivations = 0;
	unsigned m_uNesting = 0; // transitions of this component on the stack
	bool m_bActivated = false;
	bool m_bLinked = false;
	bool m_bInitialized = false;
	bool m_bPre = false, m_bStep = false, m_bPost = false, m_bLast = false;
	int m_aiPriorities[4] = {}; // of each joined phase, to leave it on destruction
	// What every update writes comes last, beside the derived class's first
	// members, which its own update most likely writes too: the line with the
	// virtual table stays clean, and a pass over many components writes one
	// line back per component instead of two.
	oSTime m_oLastTime;
};
