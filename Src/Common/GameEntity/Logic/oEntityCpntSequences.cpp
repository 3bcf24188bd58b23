/*
 * Runs sibling components one after another, and counts activations to start a sibling at a set
 * count. The settings classes hold pickers that name components; Link turns them into raw sibling
 * pointers and Unlink drops them, so those pointers hold only between the two. A sequence moves on
 * through a single subscription to the current entry's deactivated signal: _Wait places it,
 * _OnEntryFinished raises the index and _NextEntryStep starts what comes next. A counter does its
 * work inside InternActivate and reports through a value signal.
 */
#include "GameEntity/Logic/oEntityCpntSequences.h"

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Reflection/oMetaClass.h"

// --- sequence --------------------------------------------------------------------------------

void oCEntityCpntSequenceSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Sequence");
	meta.SetIcon("Editor/Icon/Sequence.png");
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Scripting());
}
oREGISTER_CLASS(oCEntityCpntSequenceSettings)

oIMetaClass const* oCEntityCpntSequenceSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntSequence>::MetaClass(); }

bool oCEntityCpntSequenceSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && oSTSerialize<oCTVector<oCEntityCpntPicker>>::Serialize(s, m_avEntries, "m_vEntries");
}

void oCEntityCpntSequenceSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	oRegisterCpntPickers(*this, m_avEntries);
}

void oCEntityCpntSequenceSettings::OnGameUnregister(oCEntitySettings& owner)
{
	oUnregisterCpntPickers(m_avEntries);
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntSequenceSettings::AddEntry(oCTStr<char> const& name)
{
	oCEntityCpntPicker& picker = m_avEntries.Add();
	picker.SetOwner(*this);
	picker.SetCpntName(name);
}

void oCEntityCpntSequence::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntSequence)

void oCEntityCpntSequence::Link()
{
	oIEntityCpnt::Link();
	// The last argument keeps a null for a picker that names nothing, so indices here match those
	// in the settings; _NextEntryStep has to skip the nulls.
	oResolveCpntPickers(GrabEntity(), GetSettingsAs<oCEntityCpntSequenceSettings>().m_avEntries, m_apEntries, true);
}

void oCEntityCpntSequence::Unlink()
{
	// Must come before the rest: with the subscription left in place, the waited entry could still
	// call into this sequence after its entries are gone.
	_Wait(nullptr);
	m_apEntries.Clear();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntSequence::_Wait(oIEntityCpnt* entry)
{
	// The old subscription goes before the pointer is overwritten, so at most one entry can move
	// the sequence on. Null just stops the waiting.
	if (m_pWaited)
		m_pWaited->m_oDeactivatedSignal.Remove(this, &oCEntityCpntSequence::_OnEntryFinished);
	m_pWaited = entry;
	if (entry)
		entry->m_oDeactivatedSignal.Add(this, &oCEntityCpntSequence::_OnEntryFinished);
}

void oCEntityCpntSequence::InternActivate()
{
	// Reset here and not at the end: after a full run the index stays at the entry count until the
	// next activation.
	m_uCurrent = 0;
	_NextEntryStep();
}

void oCEntityCpntSequence::_NextEntryStep()
{
	// An entry that ended inside its own activation: the loop below takes
	// the next step once that activation has returned.
	if (m_bStepping)
	{
		m_bAdvanced = true;
		return;
	}
	// With entries A, null, B, where A ends inside its own activation: the first pass starts A at
	// index 0, and its end sets the index to 1 and m_bAdvanced. The second pass skips the null and
	// starts B at 2; the loop stops if B is still running.
	m_bStepping = true;
	unsigned const count = m_apEntries.GetLength();
	do
	{
		m_bAdvanced = false;
		while (m_uCurrent < count && !m_apEntries[m_uCurrent])
			++m_uCurrent;
		if (m_uCurrent >= count)
		{
			// Cleared before the deactivation: if something reacts to that by activating this
			// sequence again, a flag still set would send the new run into the early return above
			// and start no entry.
			m_bStepping = false;
			SafeDeactivate(this);
			return;
		}
		oIEntityCpnt* entry = m_apEntries[m_uCurrent];
		// Subscribe first: an entry that ends inside SafeActivate sends its signal before that
		// call returns, and the sequence would then wait for an end already past.
		_Wait(entry);
		SafeActivate(entry);
	} while (m_bAdvanced);
	m_bStepping = false;
}

void oCEntityCpntSequence::_OnEntryFinished(oIEntityCpnt&)
{
	_Wait(nullptr);
	++m_uCurrent;
	_NextEntryStep();
}

// With three entries and the first running, i = 0 ends it and its signal starts the second, i = 1
// ends that and starts the third, i = 2 ends the third. The loop must run forward: backward, the
// entry started by the signal would already have been passed and stay active.
void oCEntityCpntSequence::InternDeactivate()
{
	// Each entry's end moves the sequence on: the later ones run once.
	for (unsigned i = 0; i < m_apEntries.GetLength(); ++i)
		SafeDeactivateCpnt(m_apEntries[i]);
	// An entry the stopping entity refused to start is not waited for.
	_Wait(nullptr);
}

// --- counter ---------------------------------------------------------------------------------

void oCEntityCpntCounterSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Counter");
	oCTString<char> help("Increment when activate (autodeactivate after that)");
	help += " \n ";
	help += "Activate the linked the cpnt when MaxCount is reached";
	meta.SetHelp(help);
	meta.SetIcon("Editor/Icon/16-shape-cone.png");
}
oREGISTER_CLASS(oCEntityCpntCounterSettings)

oCEntityCpntCounterSettings::oCEntityCpntCounterSettings()
{
	SetAutoDeactivate(true);
	m_oLinked.SetOwner(*this);
}

oIMetaClass const* oCEntityCpntCounterSettings::GetCpntMetaClass() const { return oCTRegisterClass<oCEntityCpntCounter>::MetaClass(); }

bool oCEntityCpntCounterSettings::Serialize(oISerializer& s)
{
	// The first failure stops the chain, so a false return can leave the settings partly loaded.
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_bResetAtMax, "m_bResetAtMax") || !s.Serialize(m_uMaxCount, "m_uMaxCount") ||
		!s.Serialize(m_oLinked, "m_oLinkedCpnt"))
		return false;
	// Locked on: a stored flag never turns it off.
	SetAutoDeactivate(true);
	return true;
}

void oCEntityCpntCounterSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oLinked.OnGameRegister();
}

void oCEntityCpntCounterSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oLinked.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntCounter::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntCounter)

void oCEntityCpntCounter::Link()
{
	oIEntityCpnt::Link();
	m_pLinked = GetSettingsAs<oCEntityCpntCounterSettings>().m_oLinked.GetCpnt(GrabEntity());
	m_iCount = 0;
	_Publish();
}

void oCEntityCpntCounter::Unlink()
{
	m_pLinked = nullptr;
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntCounter::GrabValueSignal(int id) { return id == c_iCountSignalId ? &m_oCount : oIEntityCpnt::GrabValueSignal(id); }

void oCEntityCpntCounter::InternActivate()
{
	oCEntityCpntCounterSettings const& settings = GetSettingsAs<oCEntityCpntCounterSettings>();
	++m_iCount;
	// Tests for equality, not for at least: with a maximum of 3 and no reset, the third activation
	// fires and the fourth and fifth only count. A maximum of 0 is not met by the first
	// activation, which already makes the count 1.
	if (unsigned(m_iCount) == settings.m_uMaxCount)
	{
		// Runs before _Publish: with a maximum of 3, the last value sent is still 2 while the
		// linked component activates. With the reset on, listeners get 1, 2, 0 and no 3.
		SafeActivateCpnt(m_pLinked);
		if (settings.m_bResetAtMax)
			m_iCount = 0;
	}
	_Publish();
}

void oCEntityCpntCounter::_Publish()
{
	oCEntityValueUnion const count(m_iCount);
	m_oCount.Call(count);
}
