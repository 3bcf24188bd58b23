#include "Engine/Objects/oGameObjectNameIndex.h"

#include "Engine/Objects/oGameObject.h"
#include "Kernel/Containers/oAlloc.h"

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
// needs no visit to the object); lists are made for a second one. The
// buckets lie side by side in one array, reused through a list of free
// ones, so the buckets of a level's objects lie in the order they joined
// and a level leaving visits them in a row. They are found through an
// open-addressed table (linear probing) of 8-byte slots, each the low half
// of the name's hash and its bucket's place: a probe reads a few slots of a
// table a scene of thousands of names keeps in cache, and a bucket (and its
// name) only where the hash matches. An object's place in the order is kept
// in the object, and so is its bucket's place while it is filed under a name
// (the high half of its kept hash, the name's hash being the low half): an
// object leaves or is renamed without a probe, and a level leaving goes
// straight to its buckets.
struct oCGoNameIndex::oSImpl
{
	struct oSMore
	{
		std::vector<uint64_t> m_auOrder;
		std::vector<oCGameObject*> m_apObjects;
	};
	struct oSBucket
	{
		oCGameObject* m_pFirst = nullptr; // null: a free bucket
		oCGameLevel const* m_pFirstLevel = nullptr;
		uint64_t m_uFirstOrder = 0;
		size_t m_uHash = 0;
		std::unique_ptr<oSMore> m_pMore;
		std::string m_sName;

		// Back to a free bucket in place. No slot leads to a free bucket: its
		// name and level are left as they are, the name keeping its buffer
		// for the next one.
		void Free()
		{
			m_pFirst = nullptr;
			if (m_pMore)
				DropMore();
		}
		// Apart, so that freeing a bucket of one stays a few stores.
		[[gnu::noinline]] void DropMore() { m_pMore.reset(); }
		void SetFirst(oCGameObject* object, uint64_t order)
		{
			m_pFirst = object;
			m_uFirstOrder = order;
			m_pFirstLevel = object->GetLevel();
		}
	};
	// A slot: the bucket's place plus one in the high half (0: an empty
	// slot), the low half of the name's hash in the low half; the table is a
	// power of two long, at most half full.
	std::vector<uint64_t> m_auSlots;
	std::vector<oSBucket> m_aBuckets;
	std::vector<uint32_t> m_auFreeBuckets;
	// Scratch of RemoveLevel, kept so that a level leaving allocates nothing.
	std::vector<uint32_t> m_auTouched;
	size_t m_uUsed = 0;
	uint64_t m_uNext = 0;
	// Orders below this were given before the last Clear: stale.
	uint64_t m_uClearedAt = 0;

	// 32 bits: the object keeps the bucket's place beside it.
	static size_t Hash(std::string_view name) { return uint32_t(std::hash<std::string_view>()(name)); }
	static size_t HashKept(size_t kept) { return uint32_t(kept); }
	static uint32_t BucketKept(size_t kept) { return uint32_t(uint64_t(kept) >> 32) - 1; }
	static size_t Keep(size_t hash, uint32_t bucket) { return size_t((uint64_t(bucket) + 1) << 32 | uint32_t(hash)); }
	static uint32_t Tag(uint64_t slot) { return uint32_t(slot); }
	static uint32_t BucketOf(uint64_t slot) { return uint32_t(slot >> 32) - 1; }
	static uint64_t MakeSlot(size_t hash, uint32_t bucket) { return (uint64_t(bucket) + 1) << 32 | uint32_t(hash); }

	// The first slot of the run from the hash's home on that matches, or
	// the empty slot that ends the run.
	template <class F>
	size_t ProbeIf(size_t hash, F const& matches) const
	{
		size_t const mask = m_auSlots.size() - 1;
		for (size_t i = hash & mask;; i = (i + 1) & mask)
		{
			uint64_t const slot = m_auSlots[i];
			if (!slot || (Tag(slot) == uint32_t(hash) && matches(m_aBuckets[BucketOf(slot)])))
				return i;
		}
	}
	// The slot of that name, or the empty slot where it would go.
	size_t Probe(std::string_view name, size_t hash) const
	{
		return ProbeIf(hash, [&](oSBucket const& bucket) { return bucket.m_uHash == hash && bucket.m_sName == name; });
	}
	oSBucket const* Find(std::string_view name) const
	{
		if (m_uUsed == 0)
			return nullptr;
		uint64_t const slot = m_auSlots[Probe(name, Hash(name))];
		return slot ? &m_aBuckets[BucketOf(slot)] : nullptr;
	}
	void Grow()
	{
		m_auSlots.assign(std::max<size_t>(16, m_auSlots.size() * 2), 0);
		size_t const mask = m_auSlots.size() - 1;
		// Names in the table are distinct: each bucket takes the first empty
		// slot of its run, no name is compared.
		for (uint32_t b = 0; b < m_aBuckets.size(); ++b)
			if (m_aBuckets[b].m_pFirst)
			{
				size_t i = m_aBuckets[b].m_uHash & mask;
				while (m_auSlots[i])
					i = (i + 1) & mask;
				m_auSlots[i] = MakeSlot(m_aBuckets[b].m_uHash, b);
			}
	}
	// The slot of a bucket: the one holding exactly its hash and place,
	// found without visiting any bucket.
	size_t SlotOf(uint32_t b) const
	{
		size_t const mask = m_auSlots.size() - 1;
		uint64_t const mine = MakeSlot(m_aBuckets[b].m_uHash, b);
		size_t i = m_aBuckets[b].m_uHash & mask;
		while (m_auSlots[i] != mine)
			i = (i + 1) & mask;
		return i;
	}
	// Backward-shift deletion of a slot: later slots of the run move up so
	// that no probe stops early at the hole.
	static void CloseSlot(uint64_t* slots, size_t mask, size_t hole)
	{
		slots[hole] = 0;
		for (size_t i = (hole + 1) & mask; slots[i]; i = (i + 1) & mask)
		{
			size_t const home = Tag(slots[i]) & mask;
			// The entry may fill the hole if its home is not in (hole, i].
			if (((i - home) & mask) >= ((i - hole) & mask))
			{
				slots[hole] = slots[i];
				slots[i] = 0;
				hole = i;
			}
		}
	}
	// The bucket's slot closed, the bucket to the free list.
	void FreeBucket(uint32_t b)
	{
		size_t const hole = SlotOf(b);
		--m_uUsed;
		m_aBuckets[b].Free();
		m_auFreeBuckets.push_back(b);
		CloseSlot(m_auSlots.data(), m_auSlots.size() - 1, hole);
	}
	uint32_t TakeBucket()
	{
		if (!m_auFreeBuckets.empty())
		{
			uint32_t const bucket = m_auFreeBuckets.back();
			m_auFreeBuckets.pop_back();
			return bucket;
		}
		m_aBuckets.emplace_back();
		return uint32_t(m_aBuckets.size() - 1);
	}

	// Empty names are not kept: no look-up finds them, and a level of
	// unnamed objects would make one bucket that every removal searches.
	// Answers the bucket the object was filed in, or ~0u; hash is the
	// name's, kept by the object so that it joins without hashing its name
	// again.
	uint32_t Insert(oCGameObject& object, std::string_view name, uint64_t order, size_t hash)
	{
		if (name.empty())
			return ~0u;
		if ((m_uUsed + 1) * 2 > m_auSlots.size())
			Grow();
		size_t const at = Probe(name, hash);
		if (!m_auSlots[at])
		{
			uint32_t const b = TakeBucket();
			oSBucket& bucket = m_aBuckets[b];
			bucket.m_uHash = hash;
			bucket.m_sName.assign(name);
			bucket.SetFirst(&object, order);
			m_auSlots[at] = MakeSlot(hash, b);
			++m_uUsed;
			return b;
		}
		uint32_t const b = BucketOf(m_auSlots[at]);
		oSBucket& bucket = m_aBuckets[b];
		if (!bucket.m_pMore)
		{
			bucket.m_pMore = std::make_unique<oSMore>();
			bucket.m_pMore->m_auOrder.push_back(bucket.m_uFirstOrder);
			bucket.m_pMore->m_apObjects.push_back(bucket.m_pFirst);
		}
		oSMore& more = *bucket.m_pMore;
		auto const after = std::upper_bound(more.m_auOrder.begin(), more.m_auOrder.end(), order);
		size_t const i = size_t(after - more.m_auOrder.begin());
		more.m_auOrder.insert(after, order);
		more.m_apObjects.insert(more.m_apObjects.begin() + ptrdiff_t(i), &object);
		bucket.SetFirst(more.m_apObjects.front(), more.m_auOrder.front());
		return b;
	}
	// The objects of the list of that level and filed here leave. A bucket
	// of one goes at once, its slot closed up in place; a shared one is
	// compacted once, after every leaving object is marked, so that it is
	// passed over once however many of its objects leave. The loop keeps
	// the table, the buckets and the free list at hand. True when any left.
	bool TakeLevel(oCGameObject* const* objects, unsigned count, oCGameLevel const& level, void const* index)
	{
		// Nothing named: the objects leave as they leave the scene, not
		// visited twice.
		if (m_uUsed == 0)
			return false;
		m_auTouched.clear();
		uint64_t lo = ~uint64_t(0);
		uint64_t hi = 0;
		uint64_t const clearedAt = m_uClearedAt;
		size_t const freeBefore = m_auFreeBuckets.size();
		m_auFreeBuckets.resize(freeBefore + count);
		uint32_t* const freeList = m_auFreeBuckets.data();
		size_t freeCount = freeBefore;
		uint64_t* const slots = m_auSlots.data();
		size_t const mask = m_auSlots.size() - 1;
		oSBucket* const buckets = m_aBuckets.data();
		bool any = false;
		for (unsigned n = 0; n < count; ++n)
		{
			oCGameObject* const object = objects[n];
			if (!object || object->GetLevel() != &level)
				continue;
			oIGameObject::oSSceneMarks& marks = object->m_oSceneMarks;
			// An unnamed one is left to Remove, which takes it out as cheaply.
			if (marks.m_pNameIndex != index || marks.m_uNameOrder < clearedAt || !marks.m_bNamed)
				continue;
			any = true;
			marks.m_pNameIndex = nullptr;
			marks.m_bNamed = false;
			size_t const kept = marks.m_uNameHash;
			marks.m_uNameHash = HashKept(kept);
			uint32_t const b = BucketKept(kept);
			oSBucket& bucket = buckets[b];
			if (bucket.m_pMore)
			{
				m_auTouched.push_back(b);
				lo = std::min(lo, marks.m_uNameOrder);
				hi = std::max(hi, marks.m_uNameOrder);
				continue;
			}
			if (bucket.m_pFirst != object)
				continue;
			// The bucket's hash finds its slot, whatever the object's says.
			size_t const hash = bucket.m_uHash;
			bucket.m_pFirst = nullptr;
			freeList[freeCount++] = b;
			--m_uUsed;
			uint64_t const mine = MakeSlot(hash, b);
			size_t hole = hash & mask;
			while (slots[hole] != mine)
				hole = (hole + 1) & mask;
			CloseSlot(slots, mask, hole);
		}
		m_auFreeBuckets.resize(freeCount);
		std::sort(m_auTouched.begin(), m_auTouched.end());
		m_auTouched.erase(std::unique(m_auTouched.begin(), m_auTouched.end()), m_auTouched.end());
		for (uint32_t const b : m_auTouched)
			if (!Compact(m_aBuckets[b], lo, hi, index))
				FreeBucket(b);
		return any;
	}

	// The object out of the bucket it is filed in, found in a shared one by
	// its order.
	void Erase(oCGameObject& object, uint32_t b, uint64_t order)
	{
		oSBucket& bucket = m_aBuckets[b];
		if (!bucket.m_pMore)
		{
			if (bucket.m_pFirst == &object)
				FreeBucket(b);
			return;
		}
		oSMore& more = *bucket.m_pMore;
		auto const at = std::lower_bound(more.m_auOrder.begin(), more.m_auOrder.end(), order);
		size_t const i = size_t(at - more.m_auOrder.begin());
		if (at == more.m_auOrder.end() || *at != order || more.m_apObjects[i] != &object)
			return;
		more.m_auOrder.erase(at);
		more.m_apObjects.erase(more.m_apObjects.begin() + ptrdiff_t(i));
		bucket.SetFirst(more.m_apObjects.front(), more.m_auOrder.front());
		if (more.m_apObjects.size() == 1)
			bucket.m_pMore.reset();
	}

	// An object RemoveLevel takes out no longer names this index in its marks.
	static bool Leaving(oCGameObject const* object, void const* index) { return object->m_oSceneMarks.m_pNameIndex != index; }

	// Drops the leaving objects of a shared bucket whose orders lie in
	// [lo, hi] (those of the leaving objects): one pass over that part and
	// one move of the rest, however many leave. False when none stays.
	bool Compact(oSBucket& bucket, uint64_t lo, uint64_t hi, void const* index)
	{
		oSMore& more = *bucket.m_pMore;
		std::vector<uint64_t>& orders = more.m_auOrder;
		std::vector<oCGameObject*>& objects = more.m_apObjects;
		size_t const begin = size_t(std::lower_bound(orders.begin(), orders.end(), lo) - orders.begin());
		size_t const end = size_t(std::upper_bound(orders.begin() + ptrdiff_t(begin), orders.end(), hi) - orders.begin());
		size_t kept = begin;
		for (size_t i = begin; i < end; ++i)
			if (!Leaving(objects[i], index))
			{
				orders[kept] = orders[i];
				objects[kept] = objects[i];
				++kept;
			}
		if (kept == end)
			return true;
		orders.erase(orders.begin() + ptrdiff_t(kept), orders.begin() + ptrdiff_t(end));
		objects.erase(objects.begin() + ptrdiff_t(kept), objects.begin() + ptrdiff_t(end));
		if (objects.empty())
			return false;
		bucket.SetFirst(objects.front(), orders.front());
		if (objects.size() == 1)
			bucket.m_pMore.reset();
		return true;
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

inline void oCGoNameIndex::_File(oCGameObject& object, std::string_view name)
{
	oIGameObject::oSSceneMarks& marks = object.m_oSceneMarks;
	// The hash alone: an object cleared out of the index with the index
	// still keeps the place it had.
	size_t const hash = oSImpl::HashKept(marks.m_uNameHash);
	uint32_t const b = m_pImpl->Insert(object, name, marks.m_uNameOrder, hash);
	marks.m_bNamed = b != ~0u;
	marks.m_uNameHash = marks.m_bNamed ? oSImpl::Keep(hash, b) : hash;
}

// Out of the index the object keeps only its name's hash.
inline void oCGoNameIndex::_Unfile(oCGameObject& object)
{
	oIGameObject::oSSceneMarks& marks = object.m_oSceneMarks;
	if (marks.m_bNamed)
		m_pImpl->Erase(object, oSImpl::BucketKept(marks.m_uNameHash), marks.m_uNameOrder);
	marks.m_uNameHash = oSImpl::HashKept(marks.m_uNameHash);
	marks.m_bNamed = false;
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
	// As NameStored, for an object not filed.
	if (!marks.m_bNameHashKnown)
	{
		marks.m_uNameHash = name.empty() ? 0 : oSImpl::Hash(name);
		marks.m_bNameEmpty = name.empty();
		marks.m_bNameHashKnown = true;
	}
	_File(object, name);
}

void oCGoNameIndex::NameStored(oCGameObject& object)
{
	oIGameObject::oSSceneMarks& marks = object.m_oSceneMarks;
	std::string_view const name = _View(object.GetGoName());
	size_t const hash = name.empty() ? 0 : oSImpl::Hash(name);
	// Filed (stored after Renaming), the object keeps its bucket's place.
	marks.m_uNameHash = marks.m_bNamed ? oSImpl::Keep(hash, oSImpl::BucketKept(marks.m_uNameHash)) : hash;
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
	object.m_oSceneMarks.m_pNameIndex = nullptr;
	if (object.m_oSceneMarks.m_bNamed)
		_Unfile(object);
}

void oCGoNameIndex::Renaming(oCGameObject& object, oCTStr<char> const& newName)
{
	if (!Contains(object))
		return;
	_Touch();
	_Unfile(object);
	oIGameObject::oSSceneMarks& marks = object.m_oSceneMarks;
	std::string_view const name = _View(newName);
	marks.m_uNameHash = name.empty() ? 0 : oSImpl::Hash(name);
	marks.m_bNameEmpty = name.empty();
	marks.m_bNameHashKnown = true;
	_File(object, name);
}

void oCGoNameIndex::RemoveLevel(oCGameObject* const* objects, unsigned count, oCGameLevel const& level)
{
	oSImpl& impl = *m_pImpl;
	if (impl.TakeLevel(objects, count, level, this))
		_Touch();
}

void oCGoNameIndex::Clear()
{
	m_pImpl->m_auSlots.clear();
	m_pImpl->m_aBuckets.clear();
	m_pImpl->m_auFreeBuckets.clear();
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
