#include "Engine/oMonoStateSave.h"

#include <algorithm>
#include <string_view>
#include <vector>
#include <unordered_map>
#include <unordered_set>

#include "Basis/oGameReport.h"
#include "Engine/oGameObject.h"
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
} // namespace

// --- item ------------------------------------------------------------------------------------

void oCMonoStateSaveEntryItem::StaticConstructor(oCMetaClass& meta) {}
oREGISTER_CLASS(oCMonoStateSaveEntryItem)

	oCMonoStateSaveEntryItem::oCMonoStateSaveEntryItem()
	: m_pObject(*this, oSGoPtrContext::Level)
{
}

oCMonoStateSaveEntryItem::~oCMonoStateSaveEntryItem()
{
	oIGoState::Destroy(m_pState);
}

void oCMonoStateSaveEntryItem::_SetParent(oCMonoStateSaveEntry& parent)
{
	m_pParent = &parent;
	SetActualOwner(&parent);
}

void oCMonoStateSaveEntryItem::SaveState()
{
	oCGameObject const* object = m_pObject.Get();
	oIMetaType const* type = object ? oIGoState::StateTypeOf(*object) : nullptr;
	// An object that keeps no state leaves the item as it was.
	if (!type)
		return;
	if (!m_pState || m_pState->GetClassId() != type->GetId())
	{
		oIGoState::Destroy(m_pState);
		m_pState = oIGoState::Create(*type);
	}
	if (m_pState)
		object->SaveGoState(*m_pState);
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
	for (oCMonoStateSaveEntryItem* item : m_vpItems)
		oISerializable::DestroyObject(item);
	m_vpItems.Clear();
}

void oCMonoStateSaveEntry::_SetParent(oCStateSave& parent)
{
	m_pParent = &parent;
	SetActualOwner(&parent);
}

oCMonoStateStoreGo* oCMonoStateSaveEntry::GetStore() const
{
	return static_cast<oCMonoStateStoreGo*>(m_pStore.TestResolve());
}

void oCMonoStateSaveEntry::SaveState(oCTStr<char> const& levelShortName)
{
	oCMonoStateStoreGo const* store = GetStore();
	if (!store)
		return;
	bool const filtered = levelShortName.IsNotEmpty();
	if (filtered && store->GetRestrictToLevel().IsNotEmpty() && store->GetRestrictToLevel() != levelShortName)
		return;
	for (oCMonoStateSaveEntryItem* item : m_vpItems)
		item->GrabObjectPtr()._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);

	bool anyInLevel = !filtered;
	for (unsigned i = 0; !anyInLevel && i < store->GetEntries().GetLength(); ++i)
		anyInLevel = store->GetEntries()[i]->GetTargetPtr().IsContextEqualTo(levelShortName);
	if (anyInLevel)
	{
		// The first item of each bound object, found by a binary search of
		// one sorted table (items created now go to a small map), so that no
		// listed object walks the items.
		struct oSBound
		{
			oCGameObject const* m_pObject;
			unsigned m_uIndex;
			bool operator<(oSBound const& o) const { return m_pObject != o.m_pObject ? m_pObject < o.m_pObject : m_uIndex < o.m_uIndex; }
		};
		std::vector<oSBound> bound;
		bound.reserve(m_vpItems.GetLength());
		for (unsigned i = 0; i < m_vpItems.GetLength(); ++i)
			if (oCGameObject const* object = m_vpItems[i]->GetObjectPtr().GetResolved())
				bound.push_back({object, i});
		std::sort(bound.begin(), bound.end());
		std::unordered_map<oCGameObject const*, oCMonoStateSaveEntryItem*> created;
		auto const findItem = [&](oCGameObject const* object) -> oCMonoStateSaveEntryItem* {
			auto const at = std::lower_bound(bound.begin(), bound.end(), oSBound{object, 0});
			if (at != bound.end() && at->m_pObject == object)
				return m_vpItems[at->m_uIndex];
			auto const found = created.find(object);
			return found != created.end() ? found->second : nullptr;
		};
		oCTVector<oCMonoStateStoreGoEntry*> const& storeEntries = store->GetEntries();
		for (oCMonoStateStoreGoEntry const* storeEntry : storeEntries)
		{
			if (filtered && !storeEntry->GetTargetPtr().IsContextEqualTo(levelShortName))
				continue;
			oCGameObject const* object = storeEntry->GetTarget();
			if (!object)
				continue;
			oCMonoStateSaveEntryItem* item = findItem(object);
			if (!item)
			{
				item = static_cast<oCMonoStateSaveEntryItem*>(
					oISerializable::CreateObjectOfClass(*oCTRegisterClass<oCMonoStateSaveEntryItem>::MetaClass()));
				if (!item)
					continue;
				item->_SetParent(*this);
				m_vpItems.AddCopy(item);
				item->GrabObjectPtr().SetTargetName(storeEntry->GetTargetPtr().GetTargetName());
				if (oCGameObject const* now = item->GrabObjectPtr()._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration))
					created.emplace(now, item);
			}
			if (item->GetObjectPtr().IsResolved())
				item->SaveState();
		}
	}
	for (oCMonoStateSaveEntryItem* item : m_vpItems)
		item->GrabObjectPtr().Unresolve();
}

void oCMonoStateSaveEntry::LoadState(oCTStr<char> const& levelShortName)
{
	bool const filtered = levelShortName.IsNotEmpty();
	for (oCMonoStateSaveEntryItem* item : m_vpItems)
	{
		oCTGoPtr<oCGameObject>& ptr = item->GrabObjectPtr();
		ptr._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
		if (ptr.IsResolved() && (!filtered || ptr.IsContextEqualTo(levelShortName)))
			item->LoadState();
		ptr.Unresolve();
	}
}

void oCMonoStateSaveEntry::_RemoveUnusedEntriesFromSave(oCMonoStateStoreGo& store, oCTStr<char> const& levelShortName)
{
	std::unordered_set<std::string_view> listed;
	for (oCMonoStateStoreGoEntry const* storeEntry : store.GetEntries())
		if (storeEntry->GetTargetPtr().IsContextEqualTo(levelShortName))
			listed.insert(_oView(storeEntry->GetTargetPtr().GetTargetName()));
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
	for (oCMonoStateSaveEntryItem* item : m_vpItems)
		if (item)
			item->_SetParent(*this);
}
