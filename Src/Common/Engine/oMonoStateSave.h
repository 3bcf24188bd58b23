#pragma once
// Mono-state save entries: for each mono-state store the state save keeps
// one entry, and the entry one item per listed object holding the object's
// last captured state record. Capture and apply may be restricted to one
// streamed level, named by its short name: the target names of level objects
// begin with it and a colon ("Town:Crate").
//
//     entry.SaveState("");         // every listed object of every level
//     entry.SaveState("Town");     // only the objects of Town
//     entry.LoadState("");         // every item whose object is found
//
// Item pointers are bound only during one capture or apply. An object that
// cannot be found keeps its earlier record; a record whose class is no longer
// its object's state type is not applied and is replaced at the next capture.
// Entries and items own what they hold: never copied. Main thread only.

#include "Engine/oGoPtr.h"
#include "Serialization/oSerializer.h"

class oCGameObject;
class oCGameReport;
class oCMonoStateStoreGo;
class oCStateSave;
class oIGoState;
class oCMonoStateSaveEntry;

class oCMonoStateSaveEntryItem : public oISerializable, public oCGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oCMonoStateSaveEntryItem, oISerializable, 112486287) public : oCMonoStateSaveEntryItem();
	oCMonoStateSaveEntryItem(oCMonoStateSaveEntryItem const&) = delete;
	oCMonoStateSaveEntryItem& operator=(oCMonoStateSaveEntryItem const&) = delete;
	~oCMonoStateSaveEntryItem() override;

	// The entry becomes the pointer's actual owner.
	void _SetParent(oCMonoStateSaveEntry& parent);
	oCMonoStateSaveEntry* GetParent() const { return m_pParent; }

	// Capture and apply for the bound object (nothing when unbound).
	void SaveState();
	void LoadState() const;

	oCTGoPtr<oCGameObject>& GrabObjectPtr() { return m_pObject; }
	oCTGoPtr<oCGameObject> const& GetObjectPtr() const { return m_pObject; }
	oIGoState const* GetState() const { return m_pState; }

	void BuildShortName(oCTString<char>& out) const override;
	// The base part, the object pointer, the record (null allowed).
	bool Serialize(oISerializer& s) override;

private:
	oCTGoPtr<oCGameObject> m_pObject;
	oIGoState* m_pState = nullptr;
	oCMonoStateSaveEntry* m_pParent = nullptr;
};

class oCMonoStateSaveEntry : public oISerializable, public oCGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oCMonoStateSaveEntry, oISerializable, 112484232) public : oCMonoStateSaveEntry();
	oCMonoStateSaveEntry(oCMonoStateSaveEntry const&) = delete;
	oCMonoStateSaveEntry& operator=(oCMonoStateSaveEntry const&) = delete;
	~oCMonoStateSaveEntry() override;

	// The state save becomes the pointers' actual owner.
	void _SetParent(oCStateSave& parent);
	oCStateSave* GetParent() const { return m_pParent; }
	// Looked up without binding; null when not found.
	oCMonoStateStoreGo* GetStore() const;
	oCTGoPtr<oCMonoStateStoreGo>& GrabStorePtr() { return m_pStore; }
	oCTGoPtr<oCMonoStateStoreGo> const& GetStorePtr() const { return m_pStore; }
	oCTVector<oCMonoStateSaveEntryItem*> const& GetItems() const { return m_vpItems; }

	// Capture and apply; an empty name means every level.
	void SaveState(oCTStr<char> const& levelShortName);
	void LoadState(oCTStr<char> const& levelShortName);
	// Drops the items of that level that the store no longer lists.
	void _RemoveUnusedEntriesFromSave(oCMonoStateStoreGo& store, oCTStr<char> const& levelShortName);

	// An item in the "scene" context.
	bool GetContainsSceneReference() const;
	// Error "Found scene references in {0}" (once), Info "Save misses entry
	// for {0} of {1}" for each listed object found that has no item.
	void GameCheck(oCGameReport& report) const;
	// "{0}: {1}/{2} entries saved": the store's name, the items holding a
	// record, the items.
	void BuildShortName(oCTString<char>& out) const override;

	// The base part, the store pointer, the items.
	bool Serialize(oISerializer& s) override;
	// Every item gets this entry as parent.
	void OnPostLoad(oISerializerPostLoad& postLoad) override;
	bool GetHasPostLoad() const override { return true; }

private:
	void _DestroyItems();

	oCTGoPtr<oCMonoStateStoreGo> m_pStore;
	oCTVector<oCMonoStateSaveEntryItem*> m_vpItems;
	oCStateSave* m_pParent = nullptr;
};
