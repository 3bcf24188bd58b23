#pragma once
// Object state save: how chosen objects of the running scene differ from
// their level files, as a game save records it.
//
// Levels place two kinds of state store, which register with the scene:
// multi-state stores hold one state index that apply objects turn into object
// states; mono-state stores list objects whose own state record is kept. The
// state save keeps one entry per store it has seen:
//
//     oCStateSave save;
//     save.SetScene(scene);
//     save.SynchroEntriesWithScene();            // an entry per named store
//     save.SynchroValuesFromScene("");           // capture every level
//     oISerializable::SaveContentToFile(save, "Slot0.ob", true);
//     ...                                        // later, on a fresh scene
//     oISerializable::LoadContentFromFile(save, "Slot0.ob", true);
//     save.ApplyToScene("");                     // indices and records back
//     save.ClearScene();                         // before the scene goes away
//
// Entries are never removed by synchronization: an entry whose store is gone
// keeps its values for a later game in which the store exists. A record is
// applied only to an object whose state type is the record's class.
// Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "Engine/Saves/oMonoStateSave.h"
#include "Serialization/oSerializer.h"

class oCGameScene;
class oCGameObject;
class oCGameReport;
class oCResourceRef;
class oCMultiStateStoreGo;
class oCStateSave;

// The saved run-time state of one game object; each object class that keeps
// a state has its own record class (oCGameObject::GetGoStateType).
class oIGoState : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIGoState, oISerializable, 112028224)
	oREFLECTED_ABSTRACT
public:
	oIGoState() = default;
	oIGoState(oIGoState const&) = delete;
	oIGoState& operator=(oIGoState const&) = delete;

	// True for a type of records: a creatable kind of oIGoState (never void).
	static bool IsStateType(oIMetaType const* type);
	// A new record of that type; null when it is not a state type.
	static oIGoState* Create(oIMetaType const& type);
	static void Destroy(oIGoState* state);
	// The object's state type when it keeps a state, else null.
	static oIMetaType const* StateTypeOf(oCGameObject const& object);
};

// One record per object of an object list (null where the object is absent
// or keeps no state). Save and Load take the list of the last Synchronize.
// Owns its records: never copied.
class oCGoStateBuffer : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCGoStateBuffer, oISerializable, 112028913)
public:
	oCGoStateBuffer() = default;
	oCGoStateBuffer(oCGoStateBuffer const&) = delete;
	oCGoStateBuffer& operator=(oCGoStateBuffer const&) = delete;
	~oCGoStateBuffer() override { Clear(); }

	// One slot per object, each holding a record of its object's state type
	// (kept when already of that type, replaced otherwise).
	void Synchronize(oCTBuffer<oCGameObject* const> const& objects);
	// Fills each record from its object.
	void Save(oCTBuffer<oCGameObject* const> const& objects) const;
	// Sets each object from its record, when the record's class is the
	// object's state type.
	void Load(oCTBuffer<oCGameObject* const> const& objects) const;
	void Clear();

	oCTVector<oIGoState*> const& GetStates() const { return m_vpGoStates; }
	// The base part, then the records (null slots included).
	bool Serialize(oISerializer& s) override;

private:
	oCTVector<oIGoState*> m_vpGoStates;
};

// The saved index of one multi-state store, keyed by the store's target name.
class oCMultiStateSaveEntry : public oISerializable, public oCGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oCMultiStateSaveEntry, oISerializable, 112055925)
public:
	oCMultiStateSaveEntry();
	oCMultiStateSaveEntry(oCMultiStateSaveEntry const&) = delete;
	oCMultiStateSaveEntry& operator=(oCMultiStateSaveEntry const&) = delete;

	// The parent becomes the pointer's actual owner.
	void _SetParent(oCStateSave& parent);
	oCStateSave* GetParent() const { return m_pParent; }
	// Looked up without binding; null when not found.
	oCMultiStateStoreGo* GetStore() const;
	oCTGoPtr<oCMultiStateStoreGo>& GrabStorePtr() { return m_pStore; }
	oCTGoPtr<oCMultiStateStoreGo> const& GetStorePtr() const { return m_pStore; }
	unsigned GetSavedState() const { return m_uSavedState; }
	void SetSavedState(unsigned state) { m_uSavedState = state; }

	void GameCheck(oCGameReport& report) const;
	bool GetContainsSceneReference() const { return false; }
	void BuildShortName(oCTString<char>& out) const override;
	// The base part, the store pointer, the index.
	bool Serialize(oISerializer& s) override;

private:
	oCTGoPtr<oCMultiStateStoreGo> m_pStore;
	unsigned m_uSavedState = 0;
	oCStateSave* m_pParent = nullptr;
};

class oCStateSave : public oISerializable, public oIGoPtrOwner
{
	oREFLECTED_VIRTUAL_CLASS(oCStateSave, oISerializable, 112052840)
public:
	oCStateSave() = default;
	oCStateSave(oCStateSave const&) = delete;
	oCStateSave& operator=(oCStateSave const&) = delete;
	// Unbinds, then destroys every entry.
	~oCStateSave() override;

	// Binds to the scene and hears its master-level changes (which make the
	// next synchronization look the bound entries up again).
	void SetScene(oCGameScene& scene);
	// Stops hearing the scene and unbinds the entries' store pointers.
	void ClearScene();
	oCGameScene* GetScene() const { return m_pScene; }
	// Destroys every entry.
	void Clear();

	// An entry for every named store of the scene that none is bound to.
	void SynchroEntriesWithScene();
	// Captures the stores' values; an empty name means every level (multi
	// entries ignore the name). Every level's capture and apply after the
	// first go over one list of all the mono entries' objects.
	void SynchroValuesFromScene(oCTStr<char> const& levelShortName);
	// Applies the values back; an empty name means every level (every multi
	// entry is applied whatever the name).
	void ApplyToScene(oCTStr<char> const& levelShortName);

	void GameCheck(oCGameReport& report) const;
	bool GetContainsSceneReference() const;

	oCTVector<oCMultiStateSaveEntry*> const& GetMultiEntries() const { return m_vpMultiEntries; }
	oCTVector<oCMonoStateSaveEntry*> const& GetMonoEntries() const { return m_vpMonoEntries; }
	bool IsSceneChanged() const { return m_bSceneChanged; }

	// The base part, the multi entries, the mono entries. Data of minor
	// version 0 or 1 keeps only the last mono entry of each store.
	bool Serialize(oISerializer& s) override;
	// Every entry gets this save as parent.
	void OnPostLoad(oISerializerPostLoad& postLoad) override;
	bool GetHasPostLoad() const override { return true; }

	// --- owner face (needs a bound scene) ---------------------------------------
	oCGameObjectBuffer const& GetSelectableGoList(oCTStr<char> const& context) const override;
	oCGameObject* ResolveGo(oCTStr<char> const& name, oCTStr<char> const& context) const override;
	void GetAvaliableContexts(oIGoPtrOwnerContextLister& lister) const override;

private:
	void _OnSceneChanged(oCResourceRef const& ref);
	void _RemoveDuplicateMonoEntries(oISerializerPostLoad& postLoad);

	oCTVector<oCMultiStateSaveEntry*> m_vpMultiEntries;
	oCTVector<oCMonoStateSaveEntry*> m_vpMonoEntries;
	oCMonoStateSavePass m_oMonoPass; // the capture and apply of every level
	oCGameScene* m_pScene = nullptr;
	bool m_bSceneChanged = false;
	bool m_bDropDuplicates = false; // read from a save of minor 0 or 1
};
