#pragma once
// Component selectors: keep at most one of several sibling components
// running, chosen by published conditions.
//
// The boolean selector (oCEntityCpntSelector) runs the first entry whose
// condition value is true; the switch selector (oCEntityCpntSwitchSelector)
// the first case whose comparison of the switch value (left) with the case
// value (right) holds, with the codes of oSValueTesterCondition (a code above
// 5 never matches). A current entry that is not interruptible stays current
// whatever the conditions do, until its component stops or the selector
// does.
//
// Choosing: activation makes the best entry current (the old component is
// always stopped before the new one starts). While active, a value change
// queues one evaluation message on the scene's messenger, and the dispatch
// after the phase makes the best entry current; a change never switches
// inside its own notification. When the current component stops by itself,
// no entry is current and an evaluation is queued, which restarts it if its
// entry still matches.
//
// An entry whose component stops inside its own activation while its entry
// keeps matching would be restarted by every evaluation the restart queues,
// and the dispatch would never end: such an entry is restarted at most once
// per dispatch (the next evaluation waits for the dispatch after), and the
// selector reports it once.
//
// Deactivation: the switch selector, and the boolean one whose deactivate
// selection is set (the default), stop the current component; otherwise it
// keeps running and is forgotten. The switch selector with auto-deactivate
// set only starts the matching case's component, which keeps running.
// Main thread only.

#include "Basis/oMessenger.h"
#include "GameEntity/oEntityCpnt.h"

class oCEntitySceneContext;

class oCEntityCpntSelectorEntrySettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntSelectorEntrySettings, oISerializable, 272384459)
public:
	oCEntityCpntSelectorEntrySettings() = default;
	// Component picker, condition picker, interruptible.
	bool Serialize(oISerializer& s) override;

	oCEntityCpntPicker m_oCpnt;
	oCEntityCpntValuePicker m_oCondition; // bool
	bool m_bInterruptible = false;
};

class oCEntityCpntSelectorSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntSelectorSettings, oIEntityCpntSettings, 272384464)
public:
	static constexpr unsigned c_uMinor = 1;

	oCEntityCpntSelectorSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the entries, deactivate selection (minor 1 on; true before).
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 990; }
	oCEntityCpntSelectorEntrySettings& AddEntry(oCTStr<char> const& cpnt, oCTStr<char> const& conditionCpnt, int conditionSignal);

	oCTVector<oCEntityCpntSelectorEntrySettings> m_avEntries; // in priority order
	bool m_bDeactivateSelection = true;
};

class oCEntityCpntSwitchSelectorEntrySettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntSwitchSelectorEntrySettings, oISerializable, 282748882)
public:
	oCEntityCpntSwitchSelectorEntrySettings() = default;
	// Case value picker, comparison (a code above 5 fails the read),
	// component picker, interruptible.
	bool Serialize(oISerializer& s) override;

	oCEntityCpntValuePicker m_oCaseValue; // int
	unsigned m_uComparison = 0;
	oCEntityCpntPicker m_oCpnt;
	bool m_bInterruptible = true;
};

class oCEntityCpntSwitchSelectorSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntSwitchSelectorSettings, oIEntityCpntSettings, 282748885)
public:
	oCEntityCpntSwitchSelectorSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, the switch value picker, the entries.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 990; }
	oCEntityCpntSwitchSelectorEntrySettings& AddEntry(oCTStr<char> const& cpnt, unsigned comparison, int caseValue);

	oCEntityCpntValuePicker m_oSwitchValue; // int
	oCTVector<oCEntityCpntSwitchSelectorEntrySettings> m_avEntries;
};

// The mechanism both selectors share. Entries are built once at link, in
// place (their listeners are bound to publishers), and live until unlink.
class oCEntityCpntSelection
{
public:
	struct oSEntry
	{
		oIEntityCpnt* m_pCpnt = nullptr; // a sibling, or null
		bool m_bInterruptible = false;
		unsigned m_uComparison = 0; // switch cases only
		oCEntityCpntValueListener m_oListener;
	};

	oCEntityCpntSelection() = default;
	oCEntityCpntSelection(oCEntityCpntSelection const&) = delete;
	oCEntityCpntSelection& operator=(oCEntityCpntSelection const&) = delete;

	// Room for count entries; switchValue: the switch selector's listener.
	void Link(oIEntityCpnt& owner, unsigned count, oCEntityCpntValueListener* switchValue);
	void AddEntry(oIEntityCpnt* cpnt, oCEntityCpntValuePicker const& value, bool interruptible, unsigned comparison);
	// Listeners unbound, entries cleared, queued evaluations dropped.
	void Unlink();

	// The listeners' calls and the evaluation relay, set or cleared.
	void Listen(bool on);
	// The switch value's call alone.
	void ListenToSwitch();
	oSEntry* GetBestEntry() const;
	void SetCurrentEntry(oSEntry* entry);
	// The current component keeps running, no longer watched.
	void ForgetCurrentEntry();

	oSEntry* GetCurrentEntry() const { return m_pCurrent; }
	oCTVector<oSEntry> const& GetEntries() const { return m_aEntries; }
	oCMessageRelay const& GetRelay() const { return m_oRelay; }
	bool IsMatching(oSEntry const& entry) const;

private:
	oCEntitySceneContext* _Context() const;
	void _QueueEvaluation();
	void _Evaluate();
	void _OnValueChange(oCEntityValueUnion const&) { _QueueEvaluation(); }
	void _OnEvaluateMsg(oCNativeUnion const&) { _Evaluate(); }
	void _OnDeferredEvaluateMsg(oCNativeUnion const&);
	void _OnEntryDeactivation(oIEntityCpnt& cpnt);

	oIEntityCpnt* m_pOwner = nullptr;
	oCEntityCpntValueListener* m_pSwitch = nullptr;
	oCTVector<oSEntry> m_aEntries;
	oSEntry* m_pCurrent = nullptr;
	oSEntry* m_pStarting = nullptr;    // whose component is being activated
	oSEntry* m_pSelfStopped = nullptr; // stopped inside its activation during an evaluation
	bool m_bEvaluating = false;
	bool m_bReported = false;
	oCMessageRelay m_oRelay;
	oCMessageRelay m_oDeferredRelay; // the evaluation that waits for the next dispatch
};

class oCEntityCpntSelector : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntSelector, oIEntityCpnt, 272384467)
public:
	oCEntityCpntSelector() = default;
	void Link() override;
	void Unlink() override;
	oCEntityCpntSelection const& GetSelection() const { return m_oSelection; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCEntityCpntSelection m_oSelection;
};

class oCEntityCpntSwitchSelector : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntSwitchSelector, oIEntityCpnt, 282748890)
public:
	oCEntityCpntSwitchSelector() = default;
	void Link() override;
	void Unlink() override;
	oCEntityCpntSelection const& GetSelection() const { return m_oSelection; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCEntityCpntValueListener m_oSwitch;
	oCEntityCpntSelection m_oSelection;
};
