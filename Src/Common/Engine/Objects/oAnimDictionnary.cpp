/*
 * Keeps a list of named entries and turns a name into a loaded animation, taken from the entry
 * itself or from one shared set. Lookups by name go through a linear search, and resolving reads
 * only pointers that are already loaded, so LoadAnimSet has to run before ResolveEntry can find
 * anything. UnloadAnimSet drops those pointers but keeps the entries and their references' owners
 * in place.
 */
#include "Engine/Objects/oAnimDictionnary.h"

#include "Reflection/oMetaClass.h"
#include "Resource/oResourceRefSerialize.h"

void oCAnimDictionnaryEntry::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Animation dictionary entry"); }
oREGISTER_CLASS(oCAnimDictionnaryEntry)

bool oCAnimDictionnaryEntry::Serialize(oISerializer& s)
{
	return oISerializable::Serialize(s) && s.Serialize(m_sName, "m_sName") && s.Serialize(m_sSetAnimName, "m_sSetAnimName") && oSTSerialize<oCTResourceRef<oCAnimation>>::Serialize(s, m_rAnim, "m_rAnim");
}

void oCAnimDictionnary::StaticConstructor(oCMetaClass& meta) { meta.SetLabel("Animation dictionary"); }
oREGISTER_CLASS(oCAnimDictionnary)

oCAnimDictionnaryEntry& oCAnimDictionnary::_Add(oCTStr<char> const& name)
{
	// Duplicates are not refused: after adding "Idle" twice, _FindEntry still answers with the
	// first one.
	oCAnimDictionnaryEntry& entry = m_aEntries.Add();
	entry.m_sName = name;
	return entry;
}

void oCAnimDictionnary::AddEntry(oCTStr<char> const& name) { _Add(name); }

void oCAnimDictionnary::AddEntry(oCTStr<char> const& name, oCTStr<char> const& setAnimName)
{
	_Add(name).m_sSetAnimName = setAnimName;
}

void oCAnimDictionnary::AddObsoleteEntry(oCTStr<char> const& name) { _Add(name).m_bObsolete = true; }

oCAnimDictionnaryEntry const* oCAnimDictionnary::_FindEntry(oCTStr<char> const& name) const
{
	for (oCAnimDictionnaryEntry const& entry : m_aEntries)
		if (entry.m_sName.Equals(name))
			return &entry;
	return nullptr;
}

void oCAnimDictionnary::RemoveEntry(oCTStr<char> const& name)
{
	if (oCAnimDictionnaryEntry const* entry = _FindEntry(name))
		m_aEntries.RemoveInstance(entry);
}

bool oCAnimDictionnary::HasEntry(oCTStr<char> const& name) const
{
	// Searches by itself instead of through _FindEntry, so an obsolete "Idle" does not hide a live
	// "Idle" stored after it.
	for (oCAnimDictionnaryEntry const& entry : m_aEntries)
		if (!entry.m_bObsolete && entry.m_sName.Equals(name))
			return true;
	return false;
}

oCAnimDictionnaryEntry* oCAnimDictionnary::GrabEntry(oCTStr<char> const& name)
{
	// The pointer leads into m_aEntries, so it must not be kept across a removal or a read, which
	// clears the list.
	return const_cast<oCAnimDictionnaryEntry*>(_FindEntry(name));
}

oCTResourcePtr<oCAnimation> const& oCAnimDictionnary::ResolveEntry(oCTStr<char> const& name) const
{
	oCAnimDictionnaryEntry const* entry = _FindEntry(name);
	if (!entry)
		return oCAnimation::NullPtr;
	// The entry's own animation wins over the set. If it is named but not loaded, the lookup falls
	// through to the set animation name.
	if (entry->m_rAnim.Get())
		return entry->m_rAnim.m_pResource;
	if (!entry->m_sSetAnimName.IsEmpty() && m_rAnimSet.Get())
		return m_rAnimSet.Get()->FindAnimByName(entry->m_sSetAnimName);
	return oCAnimation::NullPtr;
}

void oCAnimDictionnary::LoadAnimSet()
{
	if (!m_rAnimSet.IsEmpty())
		oLoadTypedResourceRef(m_rAnimSet);
	for (oCAnimDictionnaryEntry& entry : m_aEntries)
		if (!entry.m_rAnim.IsEmpty())
			oLoadTypedResourceRef(entry.m_rAnim);
}

void oCAnimDictionnary::UnloadAnimSet()
{
	m_rAnimSet.Unload();
	for (oCAnimDictionnaryEntry& entry : m_aEntries)
		entry.m_rAnim.Unload();
}

bool oCAnimDictionnary::Serialize(oISerializer& s)
{
	// Cleared before the base part is read, so a read that fails there leaves no entries, not the
	// old ones.
	if (!s.IsSaving())
		m_aEntries.Clear();
	return oISerializable::Serialize(s) && oSTSerialize<oCTVector<oCAnimDictionnaryEntry>>::Serialize(s, m_aEntries, "m_aEntries") && oSTSerialize<oCTResourceRef<oCAnimSet>>::Serialize(s, m_rAnimSet, "m_rAnimSet");
}

bool oCAnimDictionnary::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (oISerializable::OnLoadingChangedClassHierarchy(info))
		return true;
	// The default rules had their turn above; only a mismatch met at the oISerializable level is
	// accepted here, and one at another level stays unhandled.
	if (!(info.m_sCurrentName == "oISerializable"))
		return false;
	info.m_sLoadedName = "oISerializable";
	++info.m_iSkip;
	return true;
}
