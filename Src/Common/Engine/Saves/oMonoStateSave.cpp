#include "Engine/Saves/oMonoStateSave.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>
#include <unordered_map>
#include <unordered_set>

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/Saves/oStateSave.h"
#include "Engine/Saves/oStateStores.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oMetaClass.h"

namespace
{
	std::string_view _oView(oCTStr<char> const& s)
	{
		return std::string_view(s.GetPtr(), s.GetLength());
	}

	uint64_t s_uListsStamp = 1;
	// Bumped as a record is replaced: the pass lists hold records.
	uint64_t s_uRecordsStamp = 1;

	// How many objects ahead a pass asks for memory: passes read objects in
	// the stores' order, which the hardware does not foresee in objects
	// spread over megabytes.
	constexpr unsigned c_uPrefetch = 8;

	// Asks for an object's first line (its class), the line where a derived
	// class's members start (which its own saving reads) and its record.
	template <class T>
	inline void _oPrefetchObject(T const& ahead)
	{
		char const* const object = reinterpret_cast<char const*>(ahead.m_pObject);
		__builtin_prefetch(object);
		__builtin_prefetch(object + sizeof(oCGameObject));
		__builtin_prefetch(ahead.m_pState);
	}

	// Runs visit on each element of [at, end), asking early for the memory
	// of the object and record c_uPrefetch elements ahead; visit answers
	// false to stop there. Answers where it stopped (end: nowhere).
	template <class T, class F>
	T const* _oVisitAhead(T const* at, T const* const end, F&& visit)
	{
		for (; end - at > ptrdiff_t(c_uPrefetch); ++at)
		{
			_oPrefetchObject(at[c_uPrefetch]);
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
	oCMonoStateSaveEntry::_ListsChanged();
	oIGoState::Destroy(m_pState);
}

oCTGoPtr<oCGameObject>& oCMonoStateSaveEntryItem::GrabObjectPtr()
{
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
	if (!m_pState || m_pState->GetClassId() != type->GetId())
	{
		++s_uRecordsStamp;
		oIGoState::Destroy(m_pState);
		m_pState = oIGoState::Create(*type);
	}
	if (m_pState)
		object.SaveGoState(*m_pState);
}

void oCMonoStateSaveEntryItem::LoadState() const
{
	oCGameObject* object = m_pObject.Get();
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
	_ListsChanged();
	for (oCMonoStateSaveEntryItem* item : m_vpItems)
		oISerializable::DestroyObject(item);
	m_vpItems.Clear();
}

void oCMonoStateSaveEntry::_SetParent(oCStateSave& parent)
{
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
	return m_bFound && m_pParent && m_pParent->GetScene() == m_pFoundScene && m_pFoundScene->GetNameIndex().GetStamp() == m_uFoundIndexStamp &&
		   s_uListsStamp == m_uFoundListsStamp &&
		   // Nearly always every streamed level is in the scene: no name to compare.
		   (m_pFoundScene->GetStreamer().AreAllLevelsInScene() || _AreContextsInScene(*m_pFoundScene));
}

void oCMonoStateSaveEntry::_Find()
{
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
	m_aSlots.SetLength(m_vpItems.GetLength());
	for (unsigned i = 0; i < m_vpItems.GetLength(); ++i)
	{
		oCTGoPtr<oCGameObject>& ptr = m_vpItems[i]->m_pObject;
		ptr.Unresolve();
		oCGameObject* object = ptr.TestResolve();
		oIGoState* state = m_vpItems[i]->m_pState;
		m_aSlots[i] = {object, state, state ? state->GetMetaClass() : nullptr};
		_oAddContext(m_asContexts, ptr.GetTargetName());
		if (object)
			firstItem.emplace(object, i);
	}
	if (m_pFoundStore)
	{
		oCTVector<oCMonoStateStoreGoEntry*> const& storeEntries = m_pFoundStore->GetEntries();
		for (unsigned j = 0; j < storeEntries.GetLength(); ++j)
		{
			_oAddContext(m_asContexts, storeEntries[j]->GetTargetPtr().GetTargetName());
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
	if (!object)
		return;
	oIMetaType const* const type = object->GetGoStateType();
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
	if (filtered && store->GetRestrictToLevel().IsNotEmpty() && store->GetRestrictToLevel() != levelShortName)
		return;
	if (!filtered && m_bListedHaveItems)
	{
		_SaveCaptureFrom(0);
		return;
	}
	oCTVector<oCMonoStateStoreGoEntry*> const& storeEntries = store->GetEntries();
	// Items made now, by the object their pointer finds (made only then).
	std::optional<std::unordered_map<oCGameObject const*, unsigned>> created;
	// The items are made first and the objects saved after, in the same
	// order: records made now then lie together, in the order later passes
	// read them.
	oCTVector<unsigned> toSave;
	toSave.Reserve(m_aListed.GetLength());
	for (oSListed const& listed : m_aListed)
	{
		oCMonoStateStoreGoEntry const* storeEntry = storeEntries[listed.m_uEntry];
		if (filtered && !storeEntry->GetTargetPtr().IsContextEqualTo(levelShortName))
			continue;
		unsigned index = listed.m_uItem;
		if (index == c_uNoItem)
		{
			if (!created)
				created.emplace();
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
				index = m_vpItems.GetLength();
				m_vpItems.AddCopy(item);
				// Found in its own context, which may not find the listed object.
				oCGameObject* now = item->m_pObject.TestResolve();
				m_aSlots.AddCopy({now, nullptr, nullptr});
				if (now)
					created->emplace(now, index);
			}
		}
		toSave.AddCopy(index);
	}
	unsigned const count = toSave.GetLength();
	for (unsigned k = 0; k < count; ++k)
	{
		// The listed objects lie apart in memory: ask for the next ones early.
		if (k + c_uPrefetch < count)
			_oPrefetchObject(m_aSlots[toSave[k + c_uPrefetch]]);
		_SaveSlot(toSave[k]);
	}
	// Later captures find the items made now.
	if (created)
		for (oSListed& listed : m_aListed)
			if (listed.m_uItem == c_uNoItem)
				if (auto const found = created->find(listed.m_pObject); found != created->end())
					listed.m_uItem = found->second;
	_NoteListedItems();
}

void oCMonoStateSaveEntry::_SaveCaptureFrom(unsigned from)
{
	// Every capture after the first: each listed object has its item, so
	// the pass only saves, in the store's order, from one list.
	oSCapture const* const end = m_aCapture.end();
	oSCapture const* const stop = _oVisitAhead(m_aCapture.begin() + from, end, [](oSCapture const& at) {
		oIMetaType const* const type = at.m_pObject->GetGoStateType();
		if (!type || type != at.m_pStateType)
			return false;
		at.m_pObject->SaveGoState(*at.m_pState);
		return true;
	});
	if (stop == end)
		return;
	// A record to replace: the rest goes through the slots, which hold the
	// new one, and the list is made again.
	for (oSCapture const* at = stop; at != end; ++at)
		_SaveSlot(at->m_uItem);
	_NoteListedItems();
}

void oCMonoStateSaveEntry::_ReplaceRecord(unsigned index)
{
	oSSlot& slot = m_aSlots[index];
	oCMonoStateSaveEntryItem* item = m_vpItems[index];
	item->_SaveStateOf(*slot.m_pObject);
	slot.m_pState = item->m_pState;
	slot.m_pStateType = item->m_pState ? item->m_pState->GetMetaClass() : nullptr;
}

void oCMonoStateSaveEntry::_NoteListedItems()
{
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
	_LoadFrom(0, levelShortName);
}

void oCMonoStateSaveEntry::_LoadFrom(unsigned from, oCTStr<char> const& levelShortName)
{
	for (unsigned i = from; i < m_aSlots.GetLength();)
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
	uint64_t const stamp = index.GetStamp();
	bool changed = false;
	auto const load = [&](oSSlot const& slot) {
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
			return !m_vpItems[unsigned(&slot - first)]->GetObjectPtr().IsContextEqualTo(levelShortName) || load(slot);
		});
	if (!changed)
		return unsigned(end - first);
	// The entry looks its objects up again before the next slot.
	_Find();
	return unsigned(stop - first) + 1;
}

void oCMonoStateSaveEntry::_RemoveUnusedEntriesFromSave(oCMonoStateStoreGo& store, oCTStr<char> const& levelShortName)
{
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
		if (ptr.IsContextEqualTo(levelShortName) && !listed.count(_oView(ptr.GetTargetName())))
			oISerializable::DestroyObject(item);
		else
			m_vpItems[kept++] = item;
	}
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
		if (storeEntry->GetTarget() && !saved.count(_oView(name)))
			report.AddEntry(oSGameReportLevel::Info, oCTFormat<char>("Save misses entry for {0} of {1}", name, storeName), 0, static_cast<oIGameAtom const*>(nullptr));
	}
}

void oCMonoStateSaveEntry::BuildShortName(oCTString<char>& out) const
{
	unsigned withState = 0;
	for (oCMonoStateSaveEntryItem const* item : m_vpItems)
		withState += item->GetState() ? 1u : 0u;
	out += oCTFormat<char>("{0}: {1}/{2} entries saved", m_pStore.GetTargetName(), withState, m_vpItems.GetLength());
}

bool oCMonoStateSaveEntry::Serialize(oISerializer& s)
{
	if (!s.IsSaving())
		_DestroyItems();
	return oISerializable::Serialize(s) && m_pStore.Serialize(s, "m_pStore") && oSerializeOwnedPtrVector(s, m_vpItems, "m_vpItems");
}

void oCMonoStateSaveEntry::OnPostLoad(oISerializerPostLoad&)
{
	_ListsChanged();
	for (oCMonoStateSaveEntryItem* item : m_vpItems)
		if (item)
			item->_SetParent(*this);
}

// --- pass over every entry ---------------------------------------------------------------

namespace
{
	// The type of the capture objects whose item has no record: never an
	// object's state type (nor null nor void, which mean "keeps no state"),
	// so those objects leave the pass only once they keep a state.
	alignas(8) char const s_acNoRecord[8] = {};
	oIMetaType const* const c_pNoRecordType = reinterpret_cast<oIMetaType const*>(s_acNoRecord);
} // namespace

void oCMonoStateSavePass::Invalidate()
{
	m_bCapture = false;
	m_bApply = false;
}

bool oCMonoStateSavePass::_IsValid(oCGameScene const* scene) const
{
	return scene == m_pScene && scene && scene->GetNameIndex().GetStamp() == m_uIndexStamp && s_uListsStamp == m_uListsStamp &&
		   s_uRecordsStamp == m_uRecordsStamp && scene->GetStreamer().AreAllLevelsInScene();
}

unsigned oCMonoStateSavePass::_FindRange(oCTVector<oSRange> const& ranges, unsigned index)
{
	unsigned r = 0;
	while (r + 1 < ranges.GetLength() && ranges[r + 1].m_uBegin <= index)
		++r;
	return r;
}

void oCMonoStateSavePass::_Make(oCTVector<oCMonoStateSaveEntry*> const& entries, oCGameScene const* scene)
{
	Invalidate();
	m_aCapture.SetLength(0);
	m_aCaptureRanges.SetLength(0);
	m_aApply.SetLength(0);
	m_auSlot.SetLength(0);
	m_aApplyRanges.SetLength(0);
	// A streamed level out of the scene would have each entry compare names.
	if (!scene || !scene->GetStreamer().AreAllLevelsInScene())
		return;
	bool capture = true;
	for (oCMonoStateSaveEntry* entry : entries)
	{
		if (!entry || !entry->_IsFoundValid() || entry->m_pFoundScene != scene)
			return;
		// An entry without its store captures nothing.
		if (!entry->m_pFoundStore)
			;
		else if (!entry->m_bListedHaveItems)
			capture = false;
		else if (capture)
		{
			m_aCaptureRanges.AddCopy({entry, m_aCapture.GetLength()});
			for (oCMonoStateSaveEntry::oSCapture const& at : entry->m_aCapture)
				m_aCapture.AddCopy({entry->m_aSlots[at.m_uItem].m_pObject, at.m_pState, at.m_pState ? at.m_pStateType : c_pNoRecordType});
		}
		m_aApplyRanges.AddCopy({entry, m_aApply.GetLength()});
		for (unsigned i = 0; i < entry->m_aSlots.GetLength(); ++i)
		{
			// The slots an apply skips whatever happens.
			oCMonoStateSaveEntry::oSSlot const& slot = entry->m_aSlots[i];
			if (!slot.m_pObject || !slot.m_pState)
				continue;
			m_aApply.AddCopy({slot.m_pObject, slot.m_pState, slot.m_pStateType});
			m_auSlot.AddCopy(i);
		}
	}
	m_uCaptureCount = m_aCapture.GetLength();
	m_uApplyCount = m_aApply.GetLength();
	// c_uPrefetch empty elements end both lists: the passes ask ahead
	// without a test.
	for (unsigned i = 0; i < c_uPrefetch; ++i)
	{
		m_aCapture.AddCopy({nullptr, nullptr, nullptr});
		m_aApply.AddCopy({nullptr, nullptr, nullptr});
	}
	m_pScene = scene;
	m_uIndexStamp = scene->GetNameIndex().GetStamp();
	m_uListsStamp = s_uListsStamp;
	m_uRecordsStamp = s_uRecordsStamp;
	m_bCapture = capture;
	m_bApply = true;
}

void oCMonoStateSavePass::SaveStates(oCTVector<oCMonoStateSaveEntry*> const& entries, oCGameScene const* scene)
{
	if (!m_bCapture || !_IsValid(scene))
	{
		for (oCMonoStateSaveEntry* entry : entries)
			entry->SaveState(oCTStr<char>());
		_Make(entries, scene);
		return;
	}
	// Both stamps only grow: their sum tells either change in one test.
	oCGoNameIndex const& index = scene->GetNameIndex();
	uint64_t const stamps = m_uIndexStamp + m_uListsStamp;
	bool changed = false;
	oSObject const* const first = m_aCapture.begin();
	oSObject const* const end = first + m_uCaptureCount;
	oSObject const* at = first;
	for (; at != end; ++at)
	{
		_oPrefetchObject(at[c_uPrefetch]);
		oCGameObject const* const object = at->m_pObject;
		oIMetaType const* const type = object->GetGoStateType();
		if (type != at->m_pStateType) [[unlikely]]
		{
			// An object that keeps no state leaves its item as it was; one
			// of another state type has its record replaced by its entry.
			if (!type || type == oGetVoidMetaClass())
				continue;
			break;
		}
		object->SaveGoState(*at->m_pState);
		// The entries would see a change between one and the next.
		if (index.GetStamp() + s_uListsStamp != stamps) [[unlikely]]
		{
			changed = true;
			break;
		}
	}
	if (at == end)
		return;
	// The entry of that object goes on alone (past it when it was saved),
	// then each of the next ones.
	unsigned const stop = unsigned(at - first);
	unsigned const r = _FindRange(m_aCaptureRanges, stop);
	oCMonoStateSaveEntry* const stopped = m_aCaptureRanges[r].m_pEntry;
	stopped->_SaveCaptureFrom(stop - m_aCaptureRanges[r].m_uBegin + (changed ? 1u : 0u));
	bool next = false;
	for (oCMonoStateSaveEntry* entry : entries)
	{
		if (next)
			entry->SaveState(oCTStr<char>());
		next = next || entry == stopped;
	}
	_Make(entries, scene);
}

void oCMonoStateSavePass::LoadStates(oCTVector<oCMonoStateSaveEntry*> const& entries, oCGameScene const* scene)
{
	if (!m_bApply || !_IsValid(scene))
	{
		for (oCMonoStateSaveEntry* entry : entries)
			entry->LoadState(oCTStr<char>());
		_Make(entries, scene);
		return;
	}
	oCGoNameIndex const& index = scene->GetNameIndex();
	uint64_t const stamps = m_uIndexStamp + m_uListsStamp;
	oSObject const* const first = m_aApply.begin();
	oSObject const* const end = first + m_uApplyCount;
	oSObject const* at = first;
	for (; at != end; ++at)
	{
		_oPrefetchObject(at[c_uPrefetch]);
		oCGameObject* const object = at->m_pObject;
		if (object->GetGoStateType() != at->m_pStateType) [[unlikely]]
			continue;
		object->LoadGoState(*at->m_pState);
		// An object that changed the scene while loading stops the pass.
		if (index.GetStamp() + s_uListsStamp != stamps) [[unlikely]]
			break;
	}
	if (at == end)
		return;
	// Its entry looks its objects up again before its next slot; the next
	// entries look theirs up as they start.
	unsigned const stop = unsigned(at - first);
	unsigned const r = _FindRange(m_aApplyRanges, stop);
	oCMonoStateSaveEntry* const stopped = m_aApplyRanges[r].m_pEntry;
	stopped->_Find();
	stopped->_LoadFrom(m_auSlot[stop] + 1, oCTStr<char>());
	bool next = false;
	for (oCMonoStateSaveEntry* entry : entries)
	{
		if (next)
			entry->LoadState(oCTStr<char>());
		next = next || entry == stopped;
	}
	_Make(entries, scene);
}
