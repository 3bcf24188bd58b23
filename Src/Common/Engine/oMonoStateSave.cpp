/*
 * Captures the state of the objects that a store lists into records owned by items, and loads
 * those records back into the objects. An entry holds one store pointer and its items; _Find
 * resolves them all once into plain lists, which SaveState and LoadState then walk without any
 * look-up by name. Those lists are reused while _IsFoundValid holds, which rests on the stamp of
 * the scene's name index and on a stamp shared by all entries. Slots run parallel to the items, so
 * whatever adds an item while the lists are in use must add its slot too.
 */
#include "Engine/oMonoStateSave.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>
#include <unordered_map>
#include <unordered_set>

#include "Basis/oGameReport.h"
#include "Engine/oGameObject.h"
#include "Engine/oGameScene.h"
#include "Engine/oStateSave.h"
#include "Engine/oStateStores.h"
#include "Kernel/oFormat.h"
#include "Reflection/oMetaClass.h"

namespace
{
	std::string_view _oView(oCTStr<char> const& s)
	{
		return std::string_view(s.GetPtr(), s.GetLength());
	}

	// One counter for all entries: a change in one of them makes every other entry look its
	// objects up again too.
	uint64_t s_uListsStamp = 1;

	// How many objects ahead a pass asks for memory.
	constexpr unsigned c_uPrefetch = 8;
	void _oPrefetch(void const* at)
	{
		__builtin_prefetch(at);
	}

	// Runs visit on each element of [at, end), asking early for the memory
	// of the object and record c_uPrefetch elements ahead; visit answers
	// false to stop there. Answers where it stopped (end: nowhere).
	template <class T, class F>
	T const* _oVisitAhead(T const* at, T const* const end, F&& visit)
	{
		// The bound keeps at[c_uPrefetch] inside the range: with 20 elements this loop visits 0 to
		// 11, and the loop below visits the last 8 without asking ahead.
		for (; end - at > ptrdiff_t(c_uPrefetch); ++at)
		{
			_oPrefetch(at[c_uPrefetch].m_pObject);
			_oPrefetch(at[c_uPrefetch].m_pState);
			if (!visit(*at))
				return at;
		}
		for (; at != end; ++at)
			if (!visit(*at))
				return at;
		return end;
	}

	// The context a name is looked up in: "scene" for a bare name.
	oCTStr<char> _oContextOf(oCTStr<char> const& name)
	{
		// "crypt:door" has its colon at 5, so the context is the first five characters, "crypt".
		uint32_t const colon = name.FindFirstIndex(':');
		return colon == c_uStrNotFound ? oIGoPtrOwner::ContextScene : oCTStr<char>(name.GetPtr(), colon);
	}

	void _oAddContext(oCTVector<oCTString<char>>& contexts, oCTStr<char> const& name)
	{
		oCTStr<char> const context = _oContextOf(name);
		for (oCTString<char> const& known : contexts)
			if (known == context)
				return;
		contexts.AddCopy(oCTString<char>(context));
	}
} // namespace

void oCMonoStateSaveEntry::_ListsChanged()
{
	++s_uListsStamp;
}

uint64_t oCMonoStateSaveEntry::_GetListsStamp()
{
	return s_uListsStamp;
}

// --- item ------------------------------------------------------------------------------------

void oCMonoStateSaveEntryItem::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCMonoStateSaveEntryItem)

	oCMonoStateSaveEntryItem::oCMonoStateSaveEntryItem()
	: m_pObject(*this, oSGoPtrContext::Level)
{
}

oCMonoStateSaveEntryItem::~oCMonoStateSaveEntryItem()
{
	// The entry's slots may still hold this item's object and record, so the stamp moves before
	// the record goes.
	oCMonoStateSaveEntry::_ListsChanged();
	oIGoState::Destroy(m_pState);
}

oCTGoPtr<oCGameObject>& oCMonoStateSaveEntryItem::GrabObjectPtr()
{
	// The stamp moves when the pointer is handed out, not when it is written, so a caller should
	// make its change before the next capture or load and not keep the reference.
	oCMonoStateSaveEntry::_ListsChanged();
	return m_pObject;
}

void oCMonoStateSaveEntryItem::_SetParent(oCMonoStateSaveEntry& parent)
{
	m_pParent = &parent;
	SetActualOwner(&parent);
}

void oCMonoStateSaveEntryItem::SaveState()
{
	if (oCGameObject const* object = m_pObject.Get())
		_SaveStateOf(*object);
}

void oCMonoStateSaveEntryItem::_SaveStateOf(oCGameObject const& object)
{
	oIMetaType const* type = oIGoState::StateTypeOf(object);
	// An object that keeps no state leaves the item as it was.
	if (!type)
		return;
	// A record of the right class is reused and written over; only a missing record or one of
	// another class costs an allocation.
	if (!m_pState || m_pState->GetClassId() != type->GetId())
	{
		oIGoState::Destroy(m_pState);
		m_pState = oIGoState::Create(*type);
	}
	if (m_pState)
		object.SaveGoState(*m_pState);
}

void oCMonoStateSaveEntryItem::LoadState() const
{
	oCGameObject* object = m_pObject.Get();
	// A record made for another state type is skipped, since the object could not read it as its
	// own.
	if (m_pState && object && m_pState->GetMetaClass() == object->GetGoStateType())
		object->LoadGoState(*m_pState);
}

void oCMonoStateSaveEntryItem::BuildShortName(oCTString<char>& out) const
{
	out += m_pObject.GetTargetName();
}

bool oCMonoStateSaveEntryItem::Serialize(oISerializer& s)
{
	if (!s.IsSaving())
	{
		// The old record goes before anything is read, and the null keeps the item from pointing
		// at it if an earlier read in the chain fails.
		oCMonoStateSaveEntry::_ListsChanged();
		oIGoState::Destroy(m_pState);
		m_pState = nullptr;
	}
	return oISerializable::Serialize(s) && m_pObject.Serialize(s, "m_pObject") && s.SerializeOwnedPtr(m_pState, "m_pState");
}

// --- entry -----------------------------------------------------------------------------------

void oCMonoStateSaveEntry::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Store entry"));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_progressstore.png"));
}
oREGISTER_CLASS(oCMonoStateSaveEntry)

	oCMonoStateSaveEntry::oCMonoStateSaveEntry()
	: m_pStore(*this, oSGoPtrContext::Default)
{
}

oCMonoStateSaveEntry::~oCMonoStateSaveEntry()
{
	_DestroyItems();
}

void oCMonoStateSaveEntry::_DestroyItems()
{
	// m_aSlots and m_aCapture still hold pointers to these items' records. The new stamp makes
	// _IsFoundValid fail, so _Find rebuilds both before they are used.
	_ListsChanged();
	for (oCMonoStateSaveEntryItem* item : m_vpItems)
		oISerializable::DestroyObject(item);
	m_vpItems.Clear();
}

void oCMonoStateSaveEntry::_SetParent(oCStateSave& parent)
{
	// The scene is reached through the parent, so lists found under another parent no longer
	// count.
	_ListsChanged();
	m_pParent = &parent;
	SetActualOwner(&parent);
}

oCMonoStateStoreGo* oCMonoStateSaveEntry::GetStore() const
{
	return static_cast<oCMonoStateStoreGo*>(m_pStore.TestResolve());
}

oCTGoPtr<oCMonoStateStoreGo>& oCMonoStateSaveEntry::GrabStorePtr()
{
	_ListsChanged();
	return m_pStore;
}

// A name of a streamed level that is out of the scene is looked up in that
// level's own list, which tells nobody when it changes.
bool oCMonoStateSaveEntry::_AreContextsInScene(oCGameScene const& scene) const
{
	for (oCGameStreamedLevel const* streamed : scene.GetStreamer().GetStreamedLevels())
	{
		// Levels in this scene need no check; the ones outside matter only if a stored name uses
		// their short name as its context.
		if (streamed->GetLevel().GetScene() == &scene)
			continue;
		for (oCTString<char> const& context : m_asContexts)
			if (context == streamed->GetShortName())
				return false;
	}
	return true;
}

bool oCMonoStateSaveEntry::_IsFoundValid() const
{
	// The order matters: m_bFound is set only with a scene, and the parent must still be in that
	// same scene before m_pFoundScene is followed. Index stamps are never shared between indexes,
	// so an equal stamp means the same index, unchanged.
	return m_bFound && m_pParent && m_pParent->GetScene() == m_pFoundScene && m_pFoundScene->GetNameIndex().GetStamp() == m_uFoundIndexStamp &&
		   s_uListsStamp == m_uFoundListsStamp &&
		   // Nearly always every streamed level is in the scene: no name to compare.
		   (m_pFoundScene->GetStreamer().AreAllLevelsInScene() || _AreContextsInScene(*m_pFoundScene));
}

void oCMonoStateSaveEntry::_Find()
{
	// Cleared first and set again only at the end. When the result may not be kept, the lists
	// still serve the current call, and the next one looks everything up again.
	m_bFound = false;
	m_bListedHaveItems = false;
	m_aSlots.Clear();
	m_aListed.Clear();
	m_aCapture.Clear();
	m_asContexts.Clear();
	m_pFoundScene = m_pParent ? m_pParent->GetScene() : nullptr;
	m_pFoundStore = GetStore();
	_oAddContext(m_asContexts, m_pStore.GetTargetName());
	std::unordered_map<oCGameObject const*, unsigned> firstItem;
	firstItem.reserve(m_vpItems.GetLength());
	// One slot per item, even for an item that finds nothing, so that an index means the same in
	// m_aSlots and m_vpItems.
	m_aSlots.SetLength(m_vpItems.GetLength());
	for (unsigned i = 0; i < m_vpItems.GetLength(); ++i)
	{
		oCTGoPtr<oCGameObject>& ptr = m_vpItems[i]->m_pObject;
		// Drops the earlier answer so that TestResolve looks the name up afresh.
		ptr.Unresolve();
		oCGameObject* object = ptr.TestResolve();
		oIGoState* state = m_vpItems[i]->m_pState;
		m_aSlots[i] = {object, state, state ? state->GetMetaClass() : nullptr};
		_oAddContext(m_asContexts, ptr.GetTargetName());
		// emplace keeps the first entry: if items 0 and 3 find the same object, captures go to
		// item 0.
		if (object)
			firstItem.emplace(object, i);
	}
	if (m_pFoundStore)
	{
		oCTVector<oCMonoStateStoreGoEntry*> const& storeEntries = m_pFoundStore->GetEntries();
		for (unsigned j = 0; j < storeEntries.GetLength(); ++j)
		{
			_oAddContext(m_asContexts, storeEntries[j]->GetTargetPtr().GetTargetName());
			// Store entries without a target are left out, so m_uEntry is kept to lead back to the
			// store entry.
			if (oCGameObject* object = storeEntries[j]->GetTarget())
			{
				auto const found = firstItem.find(object);
				m_aListed.AddCopy({object, j, found != firstItem.end() ? found->second : c_uNoItem});
			}
		}
	}
	// Kept only while every object found is in the scene's name index.
	if (!m_pFoundScene || (m_pFoundStore && m_pFoundStore->GetScene() != m_pFoundScene) || !_AreContextsInScene(*m_pFoundScene))
		return;
	// Taken after all the look-ups, so the stamps describe the state in which the lists were
	// completed.
	m_uFoundIndexStamp = m_pFoundScene->GetNameIndex().GetStamp();
	m_uFoundListsStamp = s_uListsStamp;
	m_bFound = true;
	_NoteListedItems();
}

inline void oCMonoStateSaveEntry::_SaveSlot(unsigned index)
{
	// Indices come from the lists themselves: no checked access per object.
	oSSlot const& slot = m_aSlots.begin()[index];
	oCGameObject const* const object = slot.m_pObject;
	// An item whose object is not found keeps the record it had.
	if (!object)
		return;
	oIMetaType const* const type = object->GetGoStateType();
	// A matching type also proves that the record exists, because a slot without a record has a
	// null type.
	if (type && type == slot.m_pStateType)
		object->SaveGoState(*slot.m_pState);
	else
		_ReplaceRecord(index);
}

void oCMonoStateSaveEntry::SaveState(oCTStr<char> const& levelShortName)
{
	if (!_IsFoundValid())
		_Find();
	oCMonoStateStoreGo const* store = m_pFoundStore;
	if (!store)
		return;
	bool const filtered = levelShortName.IsNotEmpty();
	// A store restricted to one level has nothing to save for another; an unrestricted one goes on
	// and is filtered entry by entry below.
	if (filtered && store->GetRestrictToLevel().IsNotEmpty() && store->GetRestrictToLevel() != levelShortName)
		return;
	if (!filtered && m_bListedHaveItems)
	{
		// Every capture after the first: each listed object has its item, so
		// the pass only saves, in the store's order, from one list.
		oSCapture const* const end = m_aCapture.end();
		// The pass stops before saving an object whose record does not fit, so that object is the
		// first one handled below.
		oSCapture const* const stop = _oVisitAhead(m_aCapture.begin(), end, [](oSCapture const& at) {
			oIMetaType const* const type = at.m_pObject->GetGoStateType();
			if (!type || type != at.m_pStateType)
				return false;
			at.m_pObject->SaveGoState(*at.m_pState);
			return true;
		});
		// The list holds copies of record pointers. If the store lists one object twice, replacing
		// its record at the first place would leave the second pointing at the destroyed one;
		// _SaveSlot reads the slot instead.
		if (stop != end)
		{
			// A record to replace: the rest goes through the slots, which
			// hold the new one, and the list is made again.
			for (oSCapture const* at = stop; at != end; ++at)
				_SaveSlot(at->m_uItem);
			_NoteListedItems();
		}
		return;
	}
	oCTVector<oCMonoStateStoreGoEntry*> const& storeEntries = store->GetEntries();
	// Items made now, by the object their pointer finds (made only then).
	std::optional<std::unordered_map<oCGameObject const*, unsigned>> created;
	// A bare pointer is enough here, as m_aListed does not grow in this loop. m_aSlots does, so
	// slots are reached by index.
	oSListed* const listedAll = m_aListed.begin();
	unsigned const listedCount = m_aListed.GetLength();
	for (unsigned l = 0; l < listedCount; ++l)
	{
		oSListed& listed = listedAll[l];
		// The listed objects lie apart in memory: ask for the next ones early.
		if (l + c_uPrefetch < listedCount)
		{
			oSListed const& ahead = listedAll[l + c_uPrefetch];
			_oPrefetch(ahead.m_pObject);
			// c_uNoItem is a marker and not an index, so it must be ruled out before m_aSlots is
			// read.
			if (ahead.m_uItem != c_uNoItem)
				_oPrefetch(m_aSlots[ahead.m_uItem].m_pState);
		}
		oCMonoStateStoreGoEntry const* storeEntry = storeEntries[listed.m_uEntry];
		if (filtered && !storeEntry->GetTargetPtr().IsContextEqualTo(levelShortName))
			continue;
		unsigned index = listed.m_uItem;
		if (index == c_uNoItem)
		{
			if (!created)
				created.emplace();
			// A store that lists an object twice gets one item: the second entry finds the one
			// made for the first.
			auto const found = created->find(listed.m_pObject);
			if (found != created->end())
				index = found->second;
			else
			{
				oCMonoStateSaveEntryItem* item = static_cast<oCMonoStateSaveEntryItem*>(
					oISerializable::CreateObjectOfClass(*oCTRegisterClass<oCMonoStateSaveEntryItem>::MetaClass()));
				if (!item)
					continue;
				item->_SetParent(*this);
				item->m_pObject.SetTargetName(storeEntry->GetTargetPtr().GetTargetName());
				// Read before the item is added: with 4 items the new one gets index 4, and its
				// slot is added at 4 as well.
				index = m_vpItems.GetLength();
				m_vpItems.AddCopy(item);
				// Found in its own context, which may not find the listed object.
				oCGameObject* now = item->m_pObject.TestResolve();
				// The slot starts without a record, so _SaveSlot goes through _ReplaceRecord,
				// which makes one. If the name finds no object, the slot stays empty and nothing
				// is saved.
				m_aSlots.AddCopy({now, nullptr, nullptr});
				if (now)
					created->emplace(now, index);
			}
		}
		_SaveSlot(index);
	}
	// Later captures find the items made now.
	if (created)
		for (oSListed& listed : m_aListed)
			if (listed.m_uItem == c_uNoItem)
				if (auto const found = created->find(listed.m_pObject); found != created->end())
					listed.m_uItem = found->second;
	// After a filtered capture some listed objects may still lack an item; the quick list then
	// stays off.
	_NoteListedItems();
}

void oCMonoStateSaveEntry::_ReplaceRecord(unsigned index)
{
	// The slot must have an object. _SaveStateOf may destroy the old record, so the slot's pointer
	// and type are read again from the item; m_aCapture stays out of date until _NoteListedItems
	// runs.
	oSSlot& slot = m_aSlots[index];
	oCMonoStateSaveEntryItem* item = m_vpItems[index];
	item->_SaveStateOf(*slot.m_pObject);
	slot.m_pState = item->m_pState;
	slot.m_pStateType = item->m_pState ? item->m_pState->GetMetaClass() : nullptr;
}

void oCMonoStateSaveEntry::_NoteListedItems()
{
	// All or nothing: one listed object without an item leaves the flag false and the list empty.
	// Listed objects with items 0, 2 and 2 give three captures in that order. An empty store sets
	// the flag, and a full capture then does nothing.
	m_bListedHaveItems = false;
	m_aCapture.Clear();
	for (oSListed const& listed : m_aListed)
		if (listed.m_uItem == c_uNoItem)
			return;
	m_aCapture.SetLength(m_aListed.GetLength());
	for (unsigned l = 0; l < m_aListed.GetLength(); ++l)
	{
		oSSlot const& slot = m_aSlots[m_aListed[l].m_uItem];
		m_aCapture[l] = {slot.m_pObject, slot.m_pState, slot.m_pStateType, m_aListed[l].m_uItem};
	}
	m_bListedHaveItems = true;
}

void oCMonoStateSaveEntry::LoadState(oCTStr<char> const& levelShortName)
{
	if (!_IsFoundValid())
		_Find();
	// The length is read at each turn because _LoadSlots may have rebuilt the slots. If slot 3 of
	// 10 changes the scene while loading, the call returns 4 and the next pass starts there.
	for (unsigned i = 0; i < m_aSlots.GetLength();)
		i = _LoadSlots(i, levelShortName);
}

unsigned oCMonoStateSaveEntry::_LoadSlots(unsigned from, oCTStr<char> const& levelShortName)
{
	oSSlot const* const first = m_aSlots.begin();
	oSSlot const* const end = m_aSlots.end();
	// Nothing is found outside a scene.
	if (!m_pFoundScene)
		return unsigned(end - first);
	// Read once, so that the pass keeps them in registers across each
	// object's calls.
	oCGoNameIndex const& index = m_pFoundScene->GetNameIndex();
	// Compared after each load: adding, removing or renaming an object in the index moves it, and
	// the pointers in the remaining slots may then be stale.
	uint64_t const stamp = index.GetStamp();
	bool changed = false;
	auto const load = [&](oSSlot const& slot) {
		// Slots with no object, no record or another state type are passed over; answering true
		// keeps the pass going.
		oCGameObject* const object = slot.m_pObject;
		if (!object || !slot.m_pState || slot.m_pStateType != object->GetGoStateType())
			return true;
		object->LoadGoState(*slot.m_pState);
		// An object that changed the scene while loading stops the pass.
		changed = index.GetStamp() != stamp;
		return !changed;
	};
	oSSlot const* stop;
	if (levelShortName.IsEmpty())
		stop = _oVisitAhead(first + from, end, load);
	else
		stop = _oVisitAhead(first + from, end, [&](oSSlot const& slot) {
			// The slot's distance from the first one is its item's index, as both lists run in
			// parallel. Items of other contexts count as visited.
			return !m_vpItems[unsigned(&slot - first)]->GetObjectPtr().IsContextEqualTo(levelShortName) || load(slot);
		});
	if (!changed)
		return unsigned(end - first);
	// The entry looks its objects up again before the next slot.
	_Find();
	// One past the slot that made the change, as its object has already been loaded.
	return unsigned(stop - first) + 1;
}

void oCMonoStateSaveEntry::_RemoveUnusedEntriesFromSave(oCMonoStateStoreGo& store, oCTStr<char> const& levelShortName)
{
	// The views point into the names held by the store's entries, which stay untouched while the
	// set is in use.
	std::unordered_set<std::string_view> listed;
	for (oCMonoStateStoreGoEntry const* storeEntry : store.GetEntries())
		if (storeEntry->GetTargetPtr().IsContextEqualTo(levelShortName))
			listed.insert(_oView(storeEntry->GetTargetPtr().GetTargetName()));
	_ListsChanged();
	unsigned kept = 0;
	for (unsigned i = 0; i < m_vpItems.GetLength(); ++i)
	{
		oCMonoStateSaveEntryItem* item = m_vpItems[i];
		oIGoPtr const& ptr = item->GetObjectPtr();
		// Only items of this level can go, and they are matched by full name, so an item whose
		// object is not found stays while the store still lists its name.
		if (ptr.IsContextEqualTo(levelShortName) && !listed.count(_oView(ptr.GetTargetName())))
			oISerializable::DestroyObject(item);
		else
			m_vpItems[kept++] = item;
	}
	// Kept items have moved to the front in order: of A, B and C with B unlisted, A and C remain
	// and the length becomes 2.
	m_vpItems.SetLength(kept);
}

bool oCMonoStateSaveEntry::GetContainsSceneReference() const
{
	for (oCMonoStateSaveEntryItem const* item : m_vpItems)
		if (item->GetObjectPtr().IsContextScene())
			return true;
	return false;
}

void oCMonoStateSaveEntry::GameCheck(oCGameReport& report) const
{
	oCTString<char> const& storeName = m_pStore.GetTargetName();
	for (oCMonoStateSaveEntryItem const* item : m_vpItems)
		if (item->GetObjectPtr().IsContextScene())
		{
			// One report per entry is enough, however many items refer to the scene.
			report.AddEntry(oSGameReportLevel::Error, oCTFormat<char>("Found scene references in {0}", storeName), 0, static_cast<oIGameAtom const*>(nullptr));
			break;
		}
	oCMonoStateStoreGo const* store = GetStore();
	if (!store)
		return;
	std::unordered_set<std::string_view> saved;
	saved.reserve(m_vpItems.GetLength());
	for (oCMonoStateSaveEntryItem const* item : m_vpItems)
		saved.insert(_oView(item->GetObjectPtr().GetTargetName()));
	for (oCMonoStateStoreGoEntry const* storeEntry : store->GetEntries())
	{
		oCTString<char> const& name = storeEntry->GetTargetPtr().GetTargetName();
		// A store entry whose target is not found is not reported as missing from the save.
		if (storeEntry->GetTarget() && !saved.count(_oView(name)))
			report.AddEntry(oSGameReportLevel::Info, oCTFormat<char>("Save misses entry for {0} of {1}", name, storeName), 0, static_cast<oIGameAtom const*>(nullptr));
	}
}

void oCMonoStateSaveEntry::BuildShortName(oCTString<char>& out) const
{
	unsigned withState = 0;
	// Five items of which two have a record read as "2/5 entries saved".
	for (oCMonoStateSaveEntryItem const* item : m_vpItems)
		withState += item->GetState() ? 1u : 0u;
	out += oCTFormat<char>("{0}: {1}/{2} entries saved", m_pStore.GetTargetName(), withState, m_vpItems.GetLength());
}

bool oCMonoStateSaveEntry::Serialize(oISerializer& s)
{
	// Reading fills m_vpItems anew, so the items it owns are destroyed first; otherwise they would
	// be lost.
	if (!s.IsSaving())
		_DestroyItems();
	return oISerializable::Serialize(s) && m_pStore.Serialize(s, "m_pStore") && oSerializeOwnedPtrVector(s, m_vpItems, "m_vpItems");
}

void oCMonoStateSaveEntry::OnPostLoad(oISerializerPostLoad&)
{
	// The list has been filled since _DestroyItems moved the stamp, and the items read have no
	// parent until this loop links them.
	_ListsChanged();
	for (oCMonoStateSaveEntryItem* item : m_vpItems)
		if (item)
			item->_SetParent(*this);
}
