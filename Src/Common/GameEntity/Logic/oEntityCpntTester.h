#pragma once
// The value tester: turns published values into decisions.
//
// Each activation evaluates the settings' combination of tests, publishes
// the result on 272303535 and its negation on 272303536, then switches
// siblings: on true it activates activate-on-true and deactivates
// deactivate-on-true, on false activate-on-false and deactivate-on-false (a
// picker naming nothing leaves its action out).
//
// With the settings' auto-deactivate flag set (the default) that is all: the
// base deactivates the tester at once. With it clear the tester listens
// while active: a change of a tested value republishes both values inside
// the notification and queues one message on the scene's messenger; the
// dispatch after the phase applies the result stored at that moment.
// Deactivating the tester before the dispatch cancels the switching (the
// queued message finds an empty relay). Unlink drops its queued messages.
//
// Stored form (1.4) after the base fields: the four pickers (activate on
// true, deactivate on false, activate on false, deactivate on true), then the
// combination. Older files (minors 0 to 2) held a list of pickers instead,
// each read as a bool test passing when its value is true, joined by the two
// stored flags; minors 2 and 3 held a continuous-testing flag that is the
// negation of auto-deactivate, minors 0 and 1 always auto-deactivate.
// Main thread only.

#include "Basis/oMessenger.h"
#include "GameEntity/Logic/oEntityCpntTests.h"
#include "GameEntity/oEntityCpnt.h"

class oCEntityCpntTesterSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntTesterSettings, oIEntityCpntSettings, 260116880)
public:
	static constexpr unsigned c_uMinor = 4;

	// Auto-deactivate on; the combination's owner is these settings.
	oCEntityCpntTesterSettings();

	oIMetaClass const* GetCpntMetaClass() const override;
	bool Serialize(oISerializer& s) override;
	// The base, the combination's tests, then the four pickers.
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 980; }
	bool GetDefaultAutoDeactivate() const override { return true; }

	oCCombinerCpntTestSettings m_oCombination;
	oCEntityCpntPicker m_oActivateOnTrue;
	oCEntityCpntPicker m_oDeactivateOnFalse;
	oCEntityCpntPicker m_oActivateOnFalse;
	oCEntityCpntPicker m_oDeactivateOnTrue;

private:
	bool _ReadOldTests(oISerializer& s, unsigned minor);
};

class oCEntityCpntTester : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntTester, oIEntityCpnt, 260116898)
public:
	static constexpr int c_iResultSignalId = 272303535;
	static constexpr int c_iNegatedResultSignalId = 272303536;

	oCEntityCpntTester() = default;

	void Link() override;
	void Unlink() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;

	// The result last published.
	bool GetResult() const { return m_bResult; }
	oCCombinerCpntTest const& GetCombination() const { return m_oCombination; }
	oCMessageRelay const& GetRelay() const { return m_oRelay; }
	// Evaluates the combination now.
	bool Test() const { return m_oCombination.Test(); }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	oCEntityCpntTesterSettings const& _Settings() const { return GetSettingsAs<oCEntityCpntTesterSettings>(); }
	void _SetTestResult(bool result);
	void _ApplyResult(bool result);
	void _OnCombinationChange(bool);
	void _OnApplyMsg(oCNativeUnion const&) { _ApplyResult(m_bResult); }

	oIEntityCpnt* m_pActivateOnTrue = nullptr; // siblings
	oIEntityCpnt* m_pDeactivateOnFalse = nullptr;
	oIEntityCpnt* m_pActivateOnFalse = nullptr;
	oIEntityCpnt* m_pDeactivateOnTrue = nullptr;
	oCCombinerCpntTest m_oCombination;
	bool m_bResult = false;
	oCMessageRelay m_oRelay;
	oTEntityValueSignal m_oResult;
	oTEntityValueSignal m_oNegatedResult;
};
