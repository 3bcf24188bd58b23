/*
 * Publishes one value picked from a list in priority order, by two different rules. The value
 * selector rescans its bool conditions at activation and at each condition change, and
 * _SetCurrentEntry then moves the single value callback to the winner and publishes it. The
 * platform-profile selector binds every candidate at link and looks the matching entry up again at
 * each send. In both, registration gives the pickers their owner and type, and Link builds
 * listeners in the order of the settings entries, so indices agree between the two lists.
 */
#include "GameEntity/Logic/oEntityCpntValueSelectors.h"

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oMetaClass.h"

// --- value selector ---------------------------------------------------------------------------

void oCEntityCpntValueSelectorEntrySettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Value Entry"); }
oREGISTER_CLASS(oCEntityCpntValueSelectorEntrySettings)

bool oCEntityCpntValueSelectorEntrySettings::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_oCondition, "m_oCondition") && s.Serialize(m_oValue, "m_oValue");
}

void oCEntityCpntValueSelectorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Value Selector");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon("Editor/Icon/Selector.png");
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Value());
}
oREGISTER_CLASS(oCEntityCpntValueSelectorSettings)

oCEntityCpntValueSelectorSettings::oCEntityCpntValueSelectorSettings() { SetActivateOnStart(true); }

oIMetaClass const* oCEntityCpntValueSelectorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntValueSelector>::MetaClass();
}

bool oCEntityCpntValueSelectorSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// The kind goes through an int so that its range can be checked before the cast. A refused
	// kind leaves m_eValueType as it was.
	int kind = m_eValueType;
	if (!s.Serialize(kind, "m_eValueType"))
		return false;
	if (!s.IsSaving())
	{
		// Count itself is refused: valid kinds run from 0 to Count - 1.
		if (kind < 0 || kind >= oCEntityValueUnion::Count)
		{
			oReportError("Entity", "a value selector holds the value type %d, which does not exist: it is not read", kind);
			return false;
		}
		m_eValueType = oCEntityValueUnion::EType(kind);
		// Minor 0 stores no entries. The list is emptied so that an object read into twice does
		// not keep old ones, and the read still succeeds.
		if (s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() < 1)
		{
			m_avEntries.Clear();
			return true;
		}
	}
	return oSTSerialize<oCTVector<oCEntityCpntValueSelectorEntrySettings>>::Serialize(s, m_avEntries, "m_vEntries");
}

void oCEntityCpntValueSelectorSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	for (oCEntityCpntValueSelectorEntrySettings& entry : m_avEntries)
	{
		// A condition is a bool whatever the selector's type; the values take m_eValueType. A type
		// changed after registration does not reach the pickers until the next one.
		entry.m_oCondition.SetOwnerAndValueType(*this, oCEntityValueUnion::Bool);
		entry.m_oValue.SetOwnerAndValueType(*this, m_eValueType);
		entry.m_oCondition.OnGameRegister();
		entry.m_oValue.OnGameRegister();
	}
}

void oCEntityCpntValueSelectorSettings::OnGameUnregister(oCEntitySettings& owner)
{
	for (oCEntityCpntValueSelectorEntrySettings& entry : m_avEntries)
	{
		entry.m_oCondition.OnGameUnregister();
		entry.m_oValue.OnGameUnregister();
	}
	oIEntityCpntSettings::OnGameUnregister(owner);
}

void oCEntityCpntValueSelector::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntValueSelector)

void oCEntityCpntValueSelector::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntValueSelectorSettings const& settings = GetSettingsAs<oCEntityCpntValueSelectorSettings>();
	// Reserved once: the listeners must not move once bound.
	m_aEntries.Reserve(settings.m_avEntries.GetLength());
	for (oCEntityCpntValueSelectorEntrySettings const& each : settings.m_avEntries)
	{
		// m_pCurrent will point at one of these elements, so the vector must not grow after link
		// for that pointer's sake as well.
		oSEntry& entry = m_aEntries.Add();
		entry.m_oCondition.Init(GrabEntity(), each.m_oCondition);
		entry.m_oValue.Init(GrabEntity(), each.m_oValue);
	}
}

void oCEntityCpntValueSelector::Unlink()
{
	// Dropped before the entries it points into are destroyed.
	m_pCurrent = nullptr;
	m_aEntries.Clear();
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntValueSelector::GrabValueSignal(int id)
{
	// The output id moves with the value type: kind 2 answers to 265472358. The ids of the other
	// kinds go to the base class.
	int const own = c_iFirstValueSignalId + int(GetSettingsAs<oCEntityCpntValueSelectorSettings>().m_eValueType);
	return id == own ? &m_oOutput : oIEntityCpnt::GrabValueSignal(id);
}

oCEntityCpntValueSelector::oSEntry* oCEntityCpntValueSelector::_GetBestEntry()
{
	// List order is the priority. With conditions false, true, true the second entry wins and the
	// third is not looked at.
	for (oSEntry& entry : m_aEntries)
		if (entry.m_oCondition.GetValue().GetBool())
			return &entry;
	return nullptr;
}

void oCEntityCpntValueSelector::_SetCurrentEntry(oSEntry* entry)
{
	// A condition change that leaves the winner in place publishes nothing.
	if (entry == m_pCurrent)
		return;
	// The old entry is silenced first, so that only the current entry's changes reach the output.
	if (m_pCurrent)
		m_pCurrent->m_oValue.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	// Stored before the publication below, so a consumer that calls GetCurrentEntry from the
	// notification sees the new entry.
	m_pCurrent = entry;
	// No entry holds: nothing is sent. If the former entry holds again later, it counts as new and
	// its value is sent once more.
	if (!entry)
		return;
	entry->m_oValue.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntValueSelector::_OnCurValueChange));
	m_oOutput.Call(entry->m_oValue.GetValue());
}

void oCEntityCpntValueSelector::InternActivate()
{
	// Deactivation leaves m_pCurrent null, so an entry that holds now is published even if it was
	// also the last one before.
	_SetCurrentEntry(_GetBestEntry());
	for (oSEntry& entry : m_aEntries)
		entry.m_oCondition.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntValueSelector::_OnIsCurEntryChange));
}

void oCEntityCpntValueSelector::InternDeactivate()
{
	// The conditions are unbound first, so that no switch can pick a new entry while the current
	// one is being dropped.
	for (oSEntry& entry : m_aEntries)
		entry.m_oCondition.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	if (m_pCurrent)
		m_pCurrent->m_oValue.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	m_pCurrent = nullptr;
}

// --- platform-profile selector ---------------------------------------------------------------

void oCEntityCpntPlatformProfileSelectorEntrySettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Entry");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCEntityCpntPlatformProfileSelectorEntrySettings)

bool oCEntityCpntPlatformProfileSelectorEntrySettings::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s) || !s.Serialize(m_oValue, "m_oValue"))
		return false;
	// Minor 0 stores no profiles, so such an entry gets the full mask and applies whatever the
	// profile.
	if (!s.IsSaving() && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() < 1)
	{
		m_oProfiles.m_u16Mask = oCPlatformProfileSelector::c_uAll;
		return true;
	}
	return s.Serialize(m_oProfiles, "m_oProfiles");
}

void oCEntityCpntPlatformProfileSelectorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Platform profile selector");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon("Editor/Icon/icon_platform_32.png");
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Scripting());
}
oREGISTER_CLASS(oCEntityCpntPlatformProfileSelectorSettings)

void oCEntityCpntBoolPlatformProfileSelectorSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Bool platform profile selector"); }
oREGISTER_CLASS(oCEntityCpntBoolPlatformProfileSelectorSettings)
void oCEntityCpntIntPlatformProfileSelectorSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Int platform profile selector"); }
oREGISTER_CLASS(oCEntityCpntIntPlatformProfileSelectorSettings)
void oCEntityCpntFloatPlatformProfileSelectorSettings::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Float platform profile selector"); }
oREGISTER_CLASS(oCEntityCpntFloatPlatformProfileSelectorSettings)

oCEntityCpntPlatformProfileSelectorSettings::oCEntityCpntPlatformProfileSelectorSettings(oCEntityValueUnion::EType kind)
{
	// The default value's picker carries the selector's type; GetValueType reads it back from
	// there, and no separate field holds it.
	m_oDefaultValue.SetOwnerAndValueType(*this, kind);
}

oIMetaClass const* oCEntityCpntPlatformProfileSelectorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntPlatformProfileSelector>::MetaClass();
}

bool oCEntityCpntPlatformProfileSelectorSettings::Serialize(oISerializer& s)
{
	return oIEntityCpntSettings::Serialize(s) && s.Serialize(m_oDefaultValue, "m_oDefaultValue") &&
		   oSTSerialize<oCTVector<oCEntityCpntPlatformProfileSelectorEntrySettings>>::Serialize(s, m_avEntries, "m_vEntries");
}

void oCEntityCpntPlatformProfileSelectorSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	m_oDefaultValue.OnGameRegister();
	for (oCEntityCpntPlatformProfileSelectorEntrySettings& entry : m_avEntries)
	{
		// Entries take the default value's type, so consumers get the same type whichever
		// candidate is sent.
		entry.m_oValue.SetOwnerAndValueType(*this, GetValueType());
		entry.m_oValue.OnGameRegister();
	}
}

void oCEntityCpntPlatformProfileSelectorSettings::OnGameUnregister(oCEntitySettings& owner)
{
	for (oCEntityCpntPlatformProfileSelectorEntrySettings& entry : m_avEntries)
		entry.m_oValue.OnGameUnregister();
	m_oDefaultValue.OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

unsigned oCEntityCpntPlatformProfileSelectorSettings::GetReleventEntryIndex() const
{
	// The first match wins. The "none" result is the largest unsigned value, so it fails the
	// length test in _SendValue and leads to the default.
	for (unsigned i = 0; i < m_avEntries.GetLength(); ++i)
		if (m_avEntries[i].m_oProfiles.GetCurrentProfileFlag())
			return i;
	return c_uNoEntry;
}

void oCEntityCpntPlatformProfileSelectorEntry::Link(oCEntity& entity, oCEntityCpntPlatformProfileSelector& selector,
	oCEntityCpntPlatformProfileSelectorEntrySettings const& settings)
{
	m_oValue.Init(entity, settings.m_oValue);
	// All entries share one handler, which does not look at who changed: it picks the entry again
	// and sends that one.
	m_oValue.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(&selector, &oCEntityCpntPlatformProfileSelector::_OnValueChange));
}

void oCEntityCpntPlatformProfileSelectorEntry::Unlink()
{
	// The callback goes before the listener is destroyed, so tearing it down cannot call into the
	// selector.
	m_oValue.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	m_oValue.Destroy();
}

void oCEntityCpntPlatformProfileSelector::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntPlatformProfileSelector)

void oCEntityCpntPlatformProfileSelector::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntPlatformProfileSelectorSettings const& settings = GetSelectorSettings();
	m_oDefault.Init(GrabEntity(), settings.m_oDefaultValue);
	// The default is followed even while an entry wins; its change then sends the entry's value
	// again.
	m_oDefault.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall(this, &oCEntityCpntPlatformProfileSelector::_OnValueChange));
	// Reserved once: the listeners must not move once bound.
	m_aEntries.Reserve(settings.m_avEntries.GetLength());
	for (oCEntityCpntPlatformProfileSelectorEntrySettings const& entry : settings.m_avEntries)
		m_aEntries.Add().Link(GrabEntity(), *this, entry);
	// Sent last, once every entry has its listener. Any earlier, a matching index could lie past
	// the end of m_aEntries and the default would go out instead.
	_SendValue();
}

void oCEntityCpntPlatformProfileSelector::Unlink()
{
	// Each entry removes its callback and listener before the vector drops the element.
	for (oCEntityCpntPlatformProfileSelectorEntry& entry : m_aEntries)
		entry.Unlink();
	m_aEntries.Clear();
	m_oDefault.SetChangeCallback(oCEntityCpntValueListener::oTChangeCall());
	m_oDefault.Destroy();
	oIEntityCpnt::Unlink();
}

oTEntityValueSignal* oCEntityCpntPlatformProfileSelector::GrabValueSignal(int id)
{
	return id == c_iValueSignalId ? &m_oOutput : oIEntityCpnt::GrabValueSignal(id);
}

void oCEntityCpntPlatformProfileSelector::_SendValue()
{
	unsigned const index = GetSelectorSettings().GetReleventEntryIndex();
	// With two entries, index 1 sends the second entry's value, and c_uNoEntry sends the default.
	m_oOutput.Call(index < m_aEntries.GetLength() ? m_aEntries[index].m_oValue.GetValue() : m_oDefault.GetValue());
}
