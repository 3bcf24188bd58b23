#pragma once
// Event tracks: designer-edited lists of timed keys saved with the object
// that owns the track. A key acts through Trigger with a parameter object
// that the caller supplies; the track stores, edits, serializes and owns its
// keys and loads and unloads their data, but neither keeps time nor
// triggers keys.
//
// Keys are created through the class registry (or oNew) and destroyed by the
// track: Load runs when a key joins a track, Unload before it is destroyed.
// Copying a track clones its keys, so each track owns keys of its own.

#include "Kernel/Strings/oString.h"
#include "Kernel/Containers/oVector.h"
#include "Reflection/oAccess.h"
#include "Serialization/oSerializer.h"

class oCRecSubject;

// What a key's Trigger is given; each owner of tracks derives its own.
class oIEventTrackParam
{
public:
	virtual ~oIEventTrackParam() = default;
};

class oIEventTrackKey : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIEventTrackKey, oISerializable, 0x06819E60)
public:
	oIEventTrackKey() = default;
	oIEventTrackKey(oIEventTrackKey const&) = default;
	oIEventTrackKey& operator=(oIEventTrackKey const&) = default;
	~oIEventTrackKey() override = default;

	bool Serialize(oISerializer& s) override;
	// "{time}s : {class label}".
	void BuildShortName(oCTString<char>& out) const override;
	virtual void Load() {}
	virtual void Unload() {}
	virtual void Trigger(oIEventTrackParam& param) const = 0;

	float m_fTime = 0.f; // seconds
};

// A key that carries an event name; owners read the name, Trigger does nothing.
class oCEventTrackKeyString : public oIEventTrackKey
{
	oREFLECTED_VIRTUAL_CLASS(oCEventTrackKeyString, oIEventTrackKey, 0x0681AB4D)
public:
	oCEventTrackKeyString() = default;
	oCEventTrackKeyString(oCEventTrackKeyString const&) = default;
	oCEventTrackKeyString& operator=(oCEventTrackKeyString const&) = default;

	bool Serialize(oISerializer& s) override;
	// "{time}s : {event name}".
	void BuildShortName(oCTString<char>& out) const override;
	void Trigger(oIEventTrackParam&) const override {}

	oCTString<char> m_sEventName;
};

class oCEventTrack : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCEventTrack, oISerializable, 0x06819E71)
public:
	static constexpr unsigned c_uAddNewPropertyId = 0x2013;

	oCEventTrack() = default;
	// Clones every key of the source (a key that cannot be cloned is left out).
	oCEventTrack(oCEventTrack const& other);
	oCEventTrack& operator=(oCEventTrack const& other);
	~oCEventTrack() override;

	// Unload, then destroy every key in order; the list is then empty.
	void Clear();
	// Takes ownership, appends, then Load.
	void AddKey(oIEventTrackKey* key);
	// Found by identity: removed, unloaded and destroyed; false when absent.
	bool RemoveKey(oIEventTrackKey* key);
	void RemoveKey(unsigned index);
	void LoadKeyData();
	void UnloadKeyData();

	unsigned GetKeyCount() const { return m_vpKeys.GetLength(); }
	oIEventTrackKey* GetKey(unsigned index) const { return m_vpKeys[index]; }
	oCTVector<oIEventTrackKey*> const& GetKeys() const { return m_vpKeys; }

	// The keys as a vector of object pointers written with their classes. A
	// read first clears the track; a failed read keeps the keys read so far.
	bool Serialize(oISerializer& s) override;

	// Editor hooks: the property editor offers the classes derived from the
	// base key class; creating appends a key of a key class and asks for a
	// property-grid refresh (any other class id does nothing).
	unsigned Ui_GetKeyBaseClassId() const { return oIEventTrackKey::c_uClassId; }
	void Ui_CreateKey(unsigned classId);
	// The subject is the property-grid element of a key; its parent holds the track.
	static void Ui_RemoveIndexedKey(oCRecSubject const& subject, unsigned index);
	static void Ui_CloneIndexedKey(oCRecSubject const& subject, unsigned index);

	// Clones the key at index (same class, every reflected value copied),
	// appends it last and loads it; null when the key cannot be cloned.
	oIEventTrackKey* CloneKey(unsigned index);
	// A new key of the same class with the same reflected values, owned by the caller.
	static oIEventTrackKey* CreateKeyCopy(oIEventTrackKey const& key);
	static void DestroyKey(oIEventTrackKey* key);

	oCTVector<oIEventTrackKey*> m_vpKeys;

private:
	void _CopyKeysFrom(oCEventTrack const& other);
	static oCEventTrack* _TrackOfSubject(oCRecSubject const& subject);
};

// The editor's access to tracks; editor code implements it.
class oITrackEditionAccess : public oIAccess
{
	oREFLECTED_VIRTUAL_CLASS(oITrackEditionAccess, oIAccess, 0x06BC0A2E)
	oREFLECTED_ABSTRACT
};
