/*
 * Implements a track that owns a list of timed keys, which can be stored, copied and edited
 * through reflection. A key that enters through AddKey is loaded at once, and one that leaves the
 * track is unloaded and then destroyed. Keys read by Serialize are only stored in the list;
 * LoadKeyData loads them afterwards. Copies and clones are made through the key's metaclass, so
 * each keeps its concrete class. The indexed Ui functions first find the track from a reflection
 * subject, then use the same calls as other code.
 */
#include "Serialization/oEventTrack.h"

#include "Kernel/Editor/oEditorControl.h"
#include "Kernel/Strings/oFormat.h"
#include "Kernel/Numbers/oUnit.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Reflection/oSubject.h"

// --- keys -------------------------------------------------------------------------

void oIEventTrackKey::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Event track key");
	oREGISTER_ATTRIBUTE(meta, oIEventTrackKey, m_fTime, 0x0681A029)
	->SetUnit(oCUnit::S);
}

bool oIEventTrackKey::Serialize(oISerializer& s)
{
	// The base part comes first, then the time. The binary format tells fields apart by position
	// alone, so this order is part of the stored data.
	return oISerializable::Serialize(s) && oSTSerialize<float>::Serialize(s, m_fTime, nullptr);
}

void oIEventTrackKey::BuildShortName(oCTString<char>& out) const
{
	out.Clear();
	oIMetaClass const* meta = GetMetaClass();
	// A key without a metaclass gets an empty label, so its name ends after the colon.
	oCTStr<char> const label = meta ? meta->GetLabel() : oCTStr<char>();
	oStringBlindFormat(out, "{0}s : {1}", m_fTime, label);
}

void oCEventTrackKeyString::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("String key");
	oREGISTER_ATTRIBUTE(meta, oCEventTrackKeyString, m_sEventName, 0x0681A028);
}

bool oCEventTrackKeyString::Serialize(oISerializer& s)
{
	return oIEventTrackKey::Serialize(s) && oSTSerialize<oCTString<char>>::Serialize(s, m_sEventName, nullptr);
}

// Shows the event name in place of the class label: a key whose event is "Step" gets a name ending
// in "s : Step".
void oCEventTrackKeyString::BuildShortName(oCTString<char>& out) const
{
	out.Clear();
	oStringBlindFormat(out, "{0}s : {1}", m_fTime, m_sEventName);
}

// --- track -------------------------------------------------------------------------

void oCEventTrack::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Event track");
	oREGISTER_ATTRIBUTE(meta, oCEventTrack, m_vpKeys, 0x0681A060)
	->SetLabel("Keys");
	// A property whose setter is Ui_CreateKey: assigning a class id to it adds a key of that
	// class.
	oIMetaProperty* addNew = oREGISTER_PROPERTY(meta, oCEventTrack, Ui_GetKeyBaseClassId, Ui_CreateKey, c_uAddNewPropertyId);
	addNew->SetLabel("Add new");
	addNew->SetIcon(oIcons::UiAdd);
}

oCEventTrack::oCEventTrack(oCEventTrack const& other) : oISerializable(other)
{
	_CopyKeysFrom(other);
}

oCEventTrack& oCEventTrack::operator=(oCEventTrack const& other)
{
	// Without this test, self-assignment would destroy the keys in Clear before they could be
	// copied.
	if (this != &other)
	{
		Clear();
		_CopyKeysFrom(other);
	}
	return *this;
}

oCEventTrack::~oCEventTrack()
{
	Clear();
}

// Null entries and keys that can't be copied are skipped, so the result may be shorter than the
// source and later indexes may differ.
void oCEventTrack::_CopyKeysFrom(oCEventTrack const& other)
{
	m_vpKeys.Reserve(other.m_vpKeys.GetLength());
	for (oIEventTrackKey const* key : other.m_vpKeys)
		if (oIEventTrackKey* copy = key ? CreateKeyCopy(*key) : nullptr)
			AddKey(copy);
}

void oCEventTrack::DestroyKey(oIEventTrackKey* key)
{
	if (!key)
		return;
	// Registry-made keys go back through their metaclass; both allocate from
	// the basic allocator.
	if (key->GetMetaClass())
		oISerializable::DestroyObject(key);
	else
		oDelete(key);
}

// The copy comes back not yet loaded and belongs to the caller until AddKey takes it. Null means a
// class that isn't a key, a failed creation or a failed value copy.
oIEventTrackKey* oCEventTrack::CreateKeyCopy(oIEventTrackKey const& key)
{
	oIMetaClass const* meta = key.GetMetaClass();
	oIMetaClass const* base = oCTRegisterClass<oIEventTrackKey>::MetaClass();
	if (!meta || !base || !meta->IsKindOf(*base))
		return nullptr;
	oISerializable* object = oISerializable::CreateObjectOfClass(*meta);
	if (!object)
		return nullptr;
	oIEventTrackKey* copy = static_cast<oIEventTrackKey*>(object);
	if (!oISerializable::CopyValues(*copy, key))
	{
		// The copy was never loaded, so it is destroyed without Unload.
		DestroyKey(copy);
		return nullptr;
	}
	return copy;
}

// Unload also reaches keys that Serialize read but nobody loaded, so a key's Unload must cope with
// that.
void oCEventTrack::Clear()
{
	for (oIEventTrackKey* key : m_vpKeys)
		if (key)
		{
			key->Unload();
			DestroyKey(key);
		}
	m_vpKeys.Clear();
}

// Takes ownership of the key; null is ignored, which lets callers pass a failed copy straight in.
void oCEventTrack::AddKey(oIEventTrackKey* key)
{
	if (!key)
		return;
	m_vpKeys.AddCopy(key);
	key->Load();
}

bool oCEventTrack::RemoveKey(oIEventTrackKey* key)
{
	unsigned index = 0;
	if (!key || !m_vpKeys.Find(key, &index))
		return false;
	RemoveKey(index);
	return true;
}

void oCEventTrack::RemoveKey(unsigned index)
{
	if (index >= m_vpKeys.GetLength())
		return;
	oIEventTrackKey* key = m_vpKeys[index];
	// The entry goes first, so the track no longer lists the key while it is unloaded and
	// destroyed.
	m_vpKeys.Remove(index);
	if (key)
	{
		key->Unload();
		DestroyKey(key);
	}
}

void oCEventTrack::LoadKeyData()
{
	for (oIEventTrackKey* key : m_vpKeys)
		if (key)
			key->Load();
}

void oCEventTrack::UnloadKeyData()
{
	for (oIEventTrackKey* key : m_vpKeys)
		if (key)
			key->Unload();
}

bool oCEventTrack::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// The stored form of a vector of object pointers ("Vector.Length", then
	// each key with its class), read here key by key so that a failed read
	// keeps what it has read in the track, which owns it (a key another
	// owner took already is refused).
	char buffer[24];
	if (s.IsSaving())
	{
		unsigned count = m_vpKeys.GetLength();
		if (!s.Serialize(count, "Vector.Length"))
			return false;
		for (unsigned i = 0; i < count; ++i)
			if (!s.SerializePtr(m_vpKeys[i], _oVectorElementName(s, i, buffer)))
				return false;
		return true;
	}
	// The old keys go before the length is read, so a failed length leaves the track empty. If the
	// third of three keys fails, the first two stay.
	Clear();
	unsigned count = 0;
	if (!_oReadVectorLength(s, count))
		return false;
	m_vpKeys.Reserve(oReadReserveCount(count));
	for (unsigned i = 0; i < count; ++i)
	{
		oIEventTrackKey* key = nullptr;
		if (!s.SerializeOwnedPtr(key, ""))
			return false;
		m_vpKeys.AddCopy(key);
	}
	return true;
}

void oCEventTrack::Ui_CreateKey(unsigned classId)
{
	oIMetaClass const* meta = oCMetaClassLister::GrabInstance()->TryFindMetaClass(classId);
	oIMetaClass const* base = oCTRegisterClass<oIEventTrackKey>::MetaClass();
	// This check makes the static_cast below valid, as the class id may name any registered class.
	if (!meta || !base || !meta->IsKindOf(*base))
		return;
	oISerializable* object = oISerializable::CreateObjectOfClass(*meta);
	if (!object)
		return; // abstract
	AddKey(static_cast<oIEventTrackKey*>(object));
	if (oCUiEditorControl* control = oCUiEditorControl::Get())
		control->RefreshPropGrid(true);
}

oIEventTrackKey* oCEventTrack::CloneKey(unsigned index)
{
	if (index >= m_vpKeys.GetLength() || !m_vpKeys[index])
		return nullptr;
	oIEventTrackKey* copy = CreateKeyCopy(*m_vpKeys[index]);
	// When the copy failed, this adds nothing and null is returned.
	AddKey(copy);
	return copy;
}

// The track is looked for in the parent of the given subject, not in the subject itself. The cast
// checks nothing, so the type test before it must stay.
oCEventTrack* oCEventTrack::_TrackOfSubject(oCRecSubject const& subject)
{
	oCRecSubject const* parent = subject.GetParent();
	if (!parent)
		return nullptr;
	oCVariant const& value = parent->GetValue();
	oIMetaType const* type = value.GetType();
	oIMetaClass const* trackMeta = oCTRegisterClass<oCEventTrack>::MetaClass();
	if (!type || !trackMeta || !value.GetData() || !type->IsKindOf(*trackMeta))
		return nullptr;
	return static_cast<oCEventTrack*>(value.GetData());
}

// Nothing happens when no track is found or the index is past the end.
void oCEventTrack::Ui_RemoveIndexedKey(oCRecSubject const& subject, unsigned index)
{
	if (oCEventTrack* track = _TrackOfSubject(subject))
		track->RemoveKey(index);
}

void oCEventTrack::Ui_CloneIndexedKey(oCRecSubject const& subject, unsigned index)
{
	if (oCEventTrack* track = _TrackOfSubject(subject))
		track->CloneKey(index);
}

oREGISTER_CLASS(oIEventTrackKey)
oREGISTER_CLASS(oCEventTrackKeyString)
oREGISTER_CLASS(oCEventTrack)
oREGISTER_CLASS(oITrackEditionAccess)

void oITrackEditionAccess::StaticConstructor(oCMetaClass&)
{
}
