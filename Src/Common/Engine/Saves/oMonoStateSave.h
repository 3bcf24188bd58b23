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
// Item pointers are never left bound: an entry looks its items' objects and
// its store's listed objects up once and keeps what it found until the
// scene's name index, the lists or their names change, or a streamed level a
// name reaches is out of the scene. An object that cannot be found keeps its
// earlier record; a record whose class is no longer its object's state type
// is not applied and is replaced at the next capture.
// Entries and items own what they hold: never copied. Main thread only.

#include "Engine/Pointers/oGoPtr.h"
#include "Serialization/oSerializer.h"

class oCGameObject;
class oCGameScene;
class oCGameReport;
class oCMonoStateStoreGo;
class oCStateSave;
class oIGoState;
class oCMonoStateSaveEntry;

class oCMonoStateSaveEntryItem : public oISerializable, public oCGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oCMonoStateSaveEntryItem, oISerializable, 112486287)
public:
	oCMonoStateSaveEntryItem();
	oCMonoStateSaveEntryItem(oCMonoStateSaveEntryItem const&) = delete;
	oCMonoStateSaveEntryItem& operator=(oCMonoStateSaveEntryItem const&) = delete;
	~oCMonoStateSaveEntryItem() override;

	// The entry becomes the pointer's actual owner.
	void _SetParent(oCMonoStateSaveEntry& parent);
	oCMonoStateSaveEntry* GetParent() const { return m_pParent; }

	// Capture and apply for the bound object (nothing when unbound).
	void SaveState();
	void LoadState() const;

	// Renaming through it makes the entries look their objects up again.
	oCTGoPtr<oCGameObject>& GrabObjectPtr();
	oCTGoPtr<oCGameObject> const& GetObjectPtr() const { return m_pObject; }
	oIGoState const* GetState() const { return m_pState; }

	void BuildShortName(oCTString<char>& out) const override;
	// The base part, the object pointer, the record (null allowed).
	bool Serialize(oISerializer& s) override;

private:
	friend class oCMonoStateSaveEntry;
	void _SaveStateOf(oCGameObject const& object);

	oCTGoPtr<oCGameObject> m_pObject;
	oIGoState* m_pState = nullptr;
	oCMonoStateSaveEntry* m_pParent = nullptr;
};

class oCMonoStateSaveEntry : public oISerializable, public oCGoPtrOwnerRelay
{
	oREFLECTED_VIRTUAL_CLASS(oCMonoStateSaveEntry, oISerializable, 112484232)
public:
	oCMonoStateSaveEntry();
	oCMonoStateSaveEntry(oCMonoStateSaveEntry const&) = delete;
	oCMonoStateSaveEntry& operator=(oCMonoStateSaveEntry const&) = delete;
	~oCMonoStateSaveEntry() override;

	// The state save becomes the pointers' actual owner.
	void _SetParent(oCStateSave& parent);
	oCStateSave* GetParent() const { return m_pParent; }
	// Looked up without binding; null when not found.
	oCMonoStateStoreGo* GetStore() const;
	// Renaming through it makes the entries look their objects up again.
	oCTGoPtr<oCMonoStateStoreGo>& GrabStorePtr();
	// For binding only: the name must not change through it.
	oIGoPtr& _GrabStoreBinding() { return m_pStore; }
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

	// Any change to what entries look up (a store's entries, the items, their
	// names and owners) bumps it: every entry then looks its objects up again.
	static void _ListsChanged();
	static uint64_t _GetListsStamp();

private:
	friend class oCMonoStateSavePass;
	// One per item, in item order: its object as found, its record and the
	// record's class.
	struct oSSlot
	{
		oCGameObject* m_pObject;
		oIGoState* m_pState;
		oIMetaType const* m_pStateType;
	};
	// One per store entry whose object was found, in the store's order, with
	// the first item of that object (c_uNoItem: none yet).
	struct oSListed
	{
		oCGameObject* m_pObject;
		unsigned m_uEntry;
		unsigned m_uItem;
	};
	static constexpr unsigned c_uNoItem = ~0u;
	// What a capture after the first walks alone: each listed object in the
	// store's order with its item's record as the slots hold it.
	struct oSCapture
	{
		oCGameObject const* m_pObject;
		oIGoState* m_pState;
		oIMetaType const* m_pStateType;
		unsigned m_uItem;
	};

	void _DestroyItems();
	// Saves the object of that slot into its record (replaced when its class
	// is not the object's state type).
	void _SaveSlot(unsigned index);
	void _ReplaceRecord(unsigned index);
	// Whether every listed object has its item now (then the capture list
	// is made).
	void _NoteListedItems();
	// The capture of every level once each listed object has its item, from
	// that object of the capture list on.
	void _SaveCaptureFrom(unsigned from);
	// The apply from that slot on.
	void _LoadFrom(unsigned from, oCTStr<char> const& levelShortName);
	// Applies the slots from that one on, until one changes the scene's name
	// index (then looks everything up again); answers the next slot.
	unsigned _LoadSlots(unsigned from, oCTStr<char> const& levelShortName);
	bool _IsFoundValid() const;
	// Looks the store, the items' objects and the listed objects up once.
	void _Find();
	bool _AreContextsInScene(oCGameScene const& scene) const;

	oCTGoPtr<oCMonoStateStoreGo> m_pStore;
	oCTVector<oCMonoStateSaveEntryItem*> m_vpItems;
	oCStateSave* m_pParent = nullptr;
	// What _Find found, kept while valid.
	oCTVector<oSSlot> m_aSlots;
	oCTVector<oSListed> m_aListed;
	oCTVector<oSCapture> m_aCapture;         // once every listed object has its item
	oCTVector<oCTString<char>> m_asContexts; // of every name looked up
	oCMonoStateStoreGo* m_pFoundStore = nullptr;
	oCGameScene const* m_pFoundScene = nullptr;
	uint64_t m_uFoundIndexStamp = 0;
	uint64_t m_uFoundListsStamp = 0;
	bool m_bFound = false;
	bool m_bListedHaveItems = false; // a capture then only saves
};

// The capture and apply of every level over all the mono entries of a state
// save as one pass over one list each, in the entries' order: made after a
// pass through the entries in which each kept what it found, and used while
// none of them would look anything up again. Fixed costs per entry and the
// pass's start over again at each entry go; each object still has its state
// type asked at each capture and apply. Main thread only.
class oCMonoStateSavePass
{
public:
	oCMonoStateSavePass() = default;
	oCMonoStateSavePass(oCMonoStateSavePass const&) = delete;
	oCMonoStateSavePass& operator=(oCMonoStateSavePass const&) = delete;

	// What each entry's SaveState("") and LoadState("") in turn would do.
	void SaveStates(oCTVector<oCMonoStateSaveEntry*> const& entries, oCGameScene const* scene);
	void LoadStates(oCTVector<oCMonoStateSaveEntry*> const& entries, oCGameScene const* scene);
	// The next pass goes through the entries (and makes the lists again).
	void Invalidate();

private:
	struct oSObject
	{
		oCGameObject* m_pObject;
		oIGoState* m_pState;
		oIMetaType const* m_pStateType;
	};
	// The entry whose objects start at that index of a list.
	struct oSRange
	{
		oCMonoStateSaveEntry* m_pEntry;
		unsigned m_uBegin;
	};

	bool _IsValid(oCGameScene const* scene) const;
	void _Make(oCTVector<oCMonoStateSaveEntry*> const& entries, oCGameScene const* scene);
	static unsigned _FindRange(oCTVector<oSRange> const& ranges, unsigned index);

	// Each entry's capture list, then each entry's slots with an object and
	// a record (m_auSlot: the slot of each); the counts leave out the empty
	// elements that end both.
	oCTVector<oSObject> m_aCapture;
	oCTVector<oSRange> m_aCaptureRanges;
	oCTVector<oSObject> m_aApply;
	oCTVector<unsigned> m_auSlot;
	oCTVector<oSRange> m_aApplyRanges;
	unsigned m_uCaptureCount = 0;
	unsigned m_uApplyCount = 0;
	oCGameScene const* m_pScene = nullptr;
	uint64_t m_uIndexStamp = 0;
	uint64_t m_uListsStamp = 0;
	uint64_t m_uRecordsStamp = 0;
	bool m_bCapture = false;
	bool m_bApply = false;
};
