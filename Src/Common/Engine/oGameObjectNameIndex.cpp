#include "Engine/oGameObjectNameIndex.h"

#include "Engine/oGameObject.h"
#include "Kernel/oAlloc.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
	std::string_view _View(oCTStr<char> const& name)
	{
		return std::string_view(name.GetPtr(), name.GetLength());
	}

	// Shared by every index: a stamp is never reused by another one.
	uint64_t s_uLastStamp = 0;

} // namespace

// A bucket keeps its objects in order of addition. Most names have one
// object: it sits in the bucket itself (with its level, so a level look-up
// needs no visit to the object); lists are made for a second one. Buckets
// live in one open-addressed table (linear probing, the full hash kept
// beside each name), so a look-up hashes once and lands on the name it
// compares; an object's place in the order is kept in the object.
struct oCGoNameIndex::oSImpl
{
	struct oSMore
	{
		std::vector<uint64_t> m_auOrder;
		std::vector<oCGameObject*> m_apObjects;
	};
	struct oSBucket
	{
		size_t m_uHash = 0;
		std::string m_sName;
		oCGameObject* m_pFirst = nullptr; // null: a free slot
		oCGameLevel const* m_pFirstLevel = nullptr;
		uint64_t m_uFirstOrder = 0;
		std::unique_ptr<oSMore> m_pMore;

		// Back to a free slot in place (the name keeps its buffer).
		void Free()
		{
			m_pFirst = nullptr;
			m_pFirstLevel = nullptr;
			m_pMore.reset();
			m_sName.clear();
		}
		void SetFirst(oCGameObject* object, uint64_t order)
		{
			m_pFirst = object;
			m_uFirstOrder = order;
			m_pFirstLevel = object->GetLevel();
		}
	};
	std::vector<oSBucket> m_aSlots; // a power of two long, at most half full
	size_t m_uUsed = 0;
	uint64_t m_uNext = 0;
	// Orders below this were given before the last Clear: stale.
	uint64_t m_uClearedAt = 0;

	static size_t Hash(std::string_view name) { return std::hash<std::string_view>()(name); }

	// The slot of that name, or the free slot where it would go.
	size_t Probe(std::string_view name, size_t hash) const
	{
		size_t const mask = m_aSlots.size() - 1;
		for (size_t i = hash & mask;; i = (i + 1) & mask)
		{
			oSBucket const& slot = m_aSlots[i];
			if (!slot.m_pFirst || (slot.m_uHash == hash && slot.m_sName == name))
				return i;
		}
	}
	oSBucket const* Find(std::string_view name) const
	{
		if (m_uUsed == 0)
			return nullptr;
		oSBucket const& slot = m_aSlots[Probe(name, Hash(name))];
		return slot.m_pFirst ? &slot : nullptr;
	}
	void Grow()
	{
		std::vector<oSBucket> old(std::max<size_t>(16, m_aSlots.size() * 2));
		old.swap(m_aSlots);
		for (oSBucket& bucket : old)
			if (bucket.m_pFirst)
				m_aSlots[Probe(bucket.m_sName, bucket.m_uHash)] = std::move(bucket);
	}
	// Backward-shift deletion: later slots of the run move up so that no
	// probe stops early at the hole.
	void FreeSlot(size_t hole)
	{
		size_t const mask = m_aSlots.size() - 1;
		m_aSlots[hole].Free();
		--m_uUsed;
		for (size_t i = (hole + 1) & mask; m_aSlots[i].m_pFirst; i = (i + 1) & mask)
		{
			size_t const home = m_aSlots[i].m_uHash & mask;
			// The entry may fill the hole if its home is not in (hole, i].
			if (((i - home) & mask) >= ((i - hole) & mask))
			{
				std::swap(m_aSlots[hole], m_aSlots[i]);
				hole = i;
			}
		}
	}

	// Empty names are not kept: no look-up finds them, and a level of
	// unnamed objects would make one bucket that every removal searches.
	// Answers whether the object was filed; hash is the name's, kept by the
	// object so that it leaves without hashing its name again.
	bool Insert(oCGameObject& object, std::string_view name, uint64_t order, size_t hash)
	{
		if (name.empty())
			return false;
		if ((m_uUsed + 1) * 2 > m_aSlots.size())
			Grow();
		oSBucket& bucket = m_aSlots[Probe(name, hash)];
		if (!bucket.m_pFirst)
		{
			bucket.m_uHash = hash;
			bucket.m_sName.assign(name);
			++m_uUsed;
			bucket.SetFirst(&object, order);
			return true;
		}
		if (!bucket.m_pMore)
		{
			bucket.m_pMore = std::make_unique<oSMore>();
			bucket.m_pMore->m_auOrder.push_back(bucket.m_uFirstOrder);
			bucket.m_pMore->m_apObjects.push_back(bucket.m_pFirst);
		}
		oSMore& more = *bucket.m_pMore;
		auto const at = std::upper_bound(more.m_auOrder.begin(), more.m_auOrder.end(), order);
		size_t const i = size_t(at - more.m_auOrder.begin());
		more.m_auOrder.insert(at, order);
		more.m_apObjects.insert(more.m_apObjects.begin() + ptrdiff_t(i), &object);
		bucket.SetFirst(more.m_apObjects.front(), more.m_auOrder.front());
		return true;
	}
	void Erase(oCGameObject& object, std::string_view name, size_t hash)
	{
		if (name.empty() || m_uUsed == 0)
			return;
		size_t const slot = Probe(name, hash);
		oSBucket& bucket = m_aSlots[slot];
		if (!bucket.m_pFirst)
			return;
		if (!bucket.m_pMore)
		{
			if (bucket.m_pFirst == &object)
				FreeSlot(slot);
			return;
		}
		oSMore& more = *bucket.m_pMore;
		auto const at = std::find(more.m_apObjects.begin(), more.m_apObjects.end(), &object);
		if (at == more.m_apObjects.end())
			return;
		size_t const i = size_t(at - more.m_apObjects.begin());
		more.m_apObjects.erase(at);
		more.m_auOrder.erase(more.m_auOrder.begin() + ptrdiff_t(i));
		bucket.SetFirst(more.m_apObjects.front(), more.m_auOrder.front());
		if (more.m_apObjects.size() == 1)
			bucket.m_pMore.reset();
	}
};

oCGoNameIndex::oCGoNameIndex() : m_pImpl(oNew<oSImpl>()), m_uStamp(++s_uLastStamp) {}

void oCGoNameIndex::_Touch()
{
	m_uStamp = ++s_uLastStamp;
}

oCGoNameIndex::~oCGoNameIndex()
{
	oDelete(m_pImpl);
}

void oCGoNameIndex::Add(oCGameObject& object)
{
	if (Contains(object))
		return;
	oIGameObject::oSSceneMarks& marks = object.m_oSceneMarks;
	_Touch();
	marks.m_pNameIndex = this;
	marks.m_uNameOrder = m_pImpl->m_uNext++;
	// An unnamed object whose name is known empty joins without its name
	// being read.
	if (marks.m_bNameHashKnown && marks.m_bNameEmpty)
	{
		marks.m_bNamed = false;
		return;
	}
	std::string_view const name = _View(object.GetGoName());
	if (!marks.m_bNameHashKnown)
		NameStored(object);
	marks.m_bNamed = m_pImpl->Insert(object, name, marks.m_uNameOrder, marks.m_uNameHash);
}

void oCGoNameIndex::NameStored(oCGameObject& object)
{
	oIGameObject::oSSceneMarks& marks = object.m_oSceneMarks;
	std::string_view const name = _View(object.GetGoName());
	marks.m_uNameHash = name.empty() ? 0 : oSImpl::Hash(name);
	marks.m_bNameEmpty = name.empty();
	marks.m_bNameHashKnown = true;
}

void oCGoNameIndex::NameLoaded(oCGameObject& object)
{
	// While filed, the hash stays the one the index filed it under.
	object.m_oSceneMarks.m_bNameHashKnown = false;
}

// An unnamed object leaves without its name being read: a level of them
// leaves touching less of each object.
void oCGoNameIndex::Remove(oCGameObject& object)
{
	if (!Contains(object))
		return;
	_Touch();
	oIGameObject::oSSceneMarks& marks = object.m_oSceneMarks;
	if (marks.m_bNamed)
		m_pImpl->Erase(object, _View(object.GetGoName()), marks.m_uNameHash);
	marks.m_pNameIndex = nullptr;
	marks.m_bNamed = false;
}

void oCGoNameIndex::Renaming(oCGameObject& object, oCTStr<char> const& newName)
{
	if (!Contains(object))
		return;
	_Touch();
	oIGameObject::oSSceneMarks& marks = object.m_oSceneMarks;
	if (marks.m_bNamed)
		m_pImpl->Erase(object, _View(object.GetGoName()), marks.m_uNameHash);
	std::string_view const name = _View(newName);
	marks.m_uNameHash = name.empty() ? 0 : oSImpl::Hash(name);
	marks.m_bNameEmpty = name.empty();
	marks.m_bNameHashKnown = true;
	marks.m_bNamed = m_pImpl->Insert(object, name, marks.m_uNameOrder, marks.m_uNameHash);
}

void oCGoNameIndex::Clear()
{
	m_pImpl->m_aSlots.clear();
	m_pImpl->m_uUsed = 0;
	m_pImpl->m_uClearedAt = m_pImpl->m_uNext;
	_Touch();
}

bool oCGoNameIndex::Contains(oCGameObject const& object) const
{
	oIGameObject::oSSceneMarks const& marks = object.m_oSceneMarks;
	return marks.m_pNameIndex == this && marks.m_uNameOrder >= m_pImpl->m_uClearedAt;
}

oCGameObject* const* oCGoNameIndex::_Bucket(oCTStr<char> const& name, unsigned& count, oCGameObject*& first, oCGameLevel const** firstLevel) const
{
	count = 0;
	first = nullptr;
	if (name.IsEmpty())
		return nullptr;
	oSImpl::oSBucket const* found = m_pImpl->Find(_View(name));
	if (!found)
		return nullptr;
	oSImpl::oSBucket const& bucket = *found;
	first = bucket.m_pFirst;
	if (firstLevel)
		*firstLevel = bucket.m_pFirstLevel;
	if (!bucket.m_pMore)
	{
		count = 1;
		return &bucket.m_pFirst;
	}
	count = unsigned(bucket.m_pMore->m_apObjects.size());
	return bucket.m_pMore->m_apObjects.data();
}
oCGameObject* oCGoNameIndex::FindInLevel(oCTStr<char> const& name, oCGameLevel const& level) const
{
	unsigned count = 0;
	oCGameObject* first = nullptr;
	oCGameLevel const* firstLevel = nullptr;
	oCGameObject* const* objects = _Bucket(name, count, first, &firstLevel);
	if (first && firstLevel == &level)
		return first;
	for (unsigned i = 1; i < count; ++i)
		if (objects[i]->GetLevel() == &level)
			return objects[i];
	return nullptr;
}

oCGameObject* oCGoNameIndex::Find(oCTStr<char> const& name) const
{
	unsigned count = 0;
	oCGameObject* first = nullptr;
	_Bucket(name, count, first);
	return first;
}
