#pragma once
// The engine's generic game calls: a log line, a branch on a game test, a
// weighted random choice among signals and a change of the master level.
//
//     oCConditionalGameCall& branch = *oNew<oCConditionalGameCall>();
//     branch.m_oProbe.SetTest(test);                 // asked when the call runs
//     branch.m_oSignalSuccess.AddCall(openDoor, false);
//     lever.m_oOnPull.AddCall(branch, false);        // fired with the lever's info
//
// The signals a call holds resolve their pointers through the call (so
// through the object holding the call's signal) and are registered with the
// scene of that signal while the call is. Main thread only.

#include "Engine/Calls/oGameCallSignal.h"
#include "Engine/Calls/oGameProbe.h"
#include "Reflection/oMetaEnum.h"
#include "Engine/Scene/oGameStream.h"


oDECLARE_ENUM(oSLogLevel::EType, 2000)

// Logging is compiled out of the shipped program: the call only names itself.
class oCLogGameCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCLogGameCall, oIGameCall, 8032)
public:
	bool Serialize(oISerializer& s) override;
	void Call() override {}
	// "<level label> <message>".
	void BuildShortName(oCTString<char>& out) const override;

	oCTString<char> m_sMsg;
	oSLogLevel::EType m_eLevel = oSLogLevel::Info;
};

// Asks its probe; fires the success signal on true, the failure signal on
// false, nothing when the probe cannot answer (no test, or one that fails).
class oCConditionalGameCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCConditionalGameCall, oIGameCall, 8932)
public:
	oCConditionalGameCall() = default;

	bool Serialize(oISerializer& s) override;
	void Call() override;
	// The probe's short name, then " ?".
	void BuildShortName(oCTString<char>& out) const override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;

	oCGameProbe m_oProbe{*this};
	oCGameCallSignal m_oSignalSuccess{*this};
	oCGameCallSignal m_oSignalFailure{*this};
};

class oCRandomGameCall;

// One choice of a random call: a signal and its relative weight.
class oCRandomGameCallEntry : public oISerializable, public oIGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oCRandomGameCallEntry, oISerializable, 8036)
public:
	oCRandomGameCallEntry() = default;

	bool Serialize(oISerializer& s) override;
	// "Signal <index> (<absolute probability> %)" inside a random call, else
	// "Entry".
	void BuildShortName(oCTString<char>& out) const override;
	// The owner of the signal that holds the entry's random call, or null.
	oIGoPtrOwner* GetActualOwner() const override;
	virtual void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const;

	// The weight that takes part in the choice: a negative, undefined or
	// infinite one (from data) counts as 0.
	float GetWeight() const;
	// The weight over the sum of the call's weights; 1 / n when that sum is
	// about 0; 0 outside a call.
	float ComputeAbsoluteProbability() const;

	oCRandomGameCall* GetOwnerCall() const { return m_pOwnerCall; }
	void _SetOwnerCall(oCRandomGameCall* call) { m_pOwnerCall = call; }

	oCGameCallSignal m_oSignal{*this};
	float m_fProbability = 1.0f; // relative weight, not a fraction

private:
	oCRandomGameCall* m_pOwnerCall = nullptr; // not owned
};

// Fires the signal of one entry, chosen by weight with oRand().
class oCRandomGameCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCRandomGameCall, oIGameCall, 8035)
public:
	oCRandomGameCall() = default;
	~oCRandomGameCall() override;

	bool Serialize(oISerializer& s) override;
	void Call() override;
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const override;
	void OnGameRegister() override;
	void OnPostGameRegister() override;
	void OnGameUnregister() override;

	// The index chosen for a draw (n = 1: 0 whatever the draw); -1 without
	// entries.
	int ChooseEntry(int draw) const;

	oCRandomGameCallEntry& AddEntry();
	// Takes the entry (owned from now on).
	void AddEntry(oCRandomGameCallEntry& entry);
	// A copy right after the entry; false out of range or when the copy fails.
	bool CloneEntry(unsigned index, unsigned* newIndex = nullptr);
	// Nothing out of range.
	void RemoveEntry(unsigned index);
	// Null out of range.
	oCRandomGameCallEntry* GetEntry(unsigned index) const;
	bool FindEntry(oCRandomGameCallEntry const& entry, unsigned* index) const;
	unsigned GetEntryCount() const { return m_apEntries.GetLength(); }
	// The sum of the entries' weights.
	float ComputeRelativeProbabilitiesSum() const;
	void Clear();

private:
	// The scene of the call's signal while that signal is registered.
	oCGameScene* _RegisteredScene() const;

	oCTVector<oCRandomGameCallEntry*> m_apEntries; // owned
};

// Makes a level the last master level at the scene's next update: the
// referenced one, or ("This level", empty reference) the level of the object
// that fired the call.
class oCSetMasterLevelGameCall : public oIGameCall
{
	oREFLECTED_VIRTUAL_CLASS(oCSetMasterLevelGameCall, oIGameCall, 1490)
public:
	oCSetMasterLevelGameCall() = default;

	bool Serialize(oISerializer& s) override;
	void Call() override;
	// "This level", or the reference's path.
	void BuildShortName(oCTString<char>& out) const override;
	virtual void SetLevelRef(oCTResourceRef<oCGameStream> const& ref) { m_oLevelRef = ref; }

	oCTResourceRef<oCGameStream> m_oLevelRef;
};
