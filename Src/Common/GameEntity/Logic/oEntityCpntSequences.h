#pragma once
// Sequences and counters: chained activations of sibling components.
//
// A sequence (oCEntityCpntSequence) activates its entries one after the
// other: each entry starts when the previous one has been deactivated (by
// anyone), entries that name nothing are skipped, and the sequence
// deactivates itself after the last one. Activating it again restarts at the
// first entry. Deactivating it from outside deactivates every entry in
// order; the current entry's end advances the sequence as usual, so every
// later entry is activated and deactivated once, in order (nothing is
// activated while the entity stops).
//
// An entry that ends inside its own activation (an auto-deactivating one)
// lets the sequence take the next step once that activation has returned,
// not nested inside it: a sequence of any length runs within one activation
// on a flat stack, in the same order.
//
// A counter (oCEntityCpntCounter) counts its activations and publishes the
// count on 291746281 (0 when linked). When the count equals the maximum it
// activates its linked component, and with reset-at-max starts again at 0
// (published as 0). Its auto-deactivate is locked on: every activation
// request counts once. Neither is saved. Main thread only.

#include "GameEntity/oEntityCpnt.h"

class oCEntityCpntSequenceSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntSequenceSettings, oIEntityCpntSettings, 272301487)
public:
	oCEntityCpntSequenceSettings() = default;
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, then the entries.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 990; }
	void AddEntry(oCTStr<char> const& name);

	oCTVector<oCEntityCpntPicker> m_avEntries;
};

class oCEntityCpntSequence : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntSequence, oIEntityCpnt, 272301484)
public:
	oCEntityCpntSequence() = default;
	void Link() override;
	void Unlink() override;
	// One per entry picker; null where it names nothing.
	oCTVector<oIEntityCpnt*> const& GetEntries() const { return m_apEntries; }
	unsigned GetCurrentIndex() const { return m_uCurrent; }

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	void _NextEntryStep();
	void _OnEntryFinished(oIEntityCpnt& entry);
	void _Wait(oIEntityCpnt* entry);

	oCTVector<oIEntityCpnt*> m_apEntries; // siblings
	unsigned m_uCurrent = 0;
	oIEntityCpnt* m_pWaited = nullptr; // whose end the sequence waits for
	bool m_bStepping = false;          // inside the next-entry step
	bool m_bAdvanced = false;          // an entry ended during the step
};

class oCEntityCpntCounterSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCounterSettings, oIEntityCpntSettings, 291746467)
public:
	oCEntityCpntCounterSettings();
	oIMetaClass const* GetCpntMetaClass() const override;
	// The base, reset at max, max count, the linked component.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	int GetDisplayPriority() const override { return 1000; }
	bool GetDefaultActivateOnStart() const override { return false; }
	bool GetDefaultAutoDeactivate() const override { return true; }
	bool IsAutoDeactivateLocked() const override { return true; }

	unsigned m_uMaxCount = 3;
	bool m_bResetAtMax = false;
	oCEntityCpntPicker m_oLinked;
};

class oCEntityCpntCounter : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCounter, oIEntityCpnt, 291746468)
public:
	static constexpr int c_iCountSignalId = 291746281;

	oCEntityCpntCounter() = default;
	void Link() override;
	void Unlink() override;
	oTEntityValueSignal* GrabValueSignal(int id) override;
	int GetCount() const { return m_iCount; }

protected:
	void InternActivate() override;

private:
	void _Publish();

	oIEntityCpnt* m_pLinked = nullptr; // a sibling
	oTEntityValueSignal m_oCount;
	int m_iCount = 0;
};
