#pragma once
// A particle id to a value, for renderers that keep something per particle
// (a trail head, a child effect) and find it again when the tank moves the
// particle to another slot: open addressing with linear probing over a
// power-of-two table, grown at half load, erased by backward shift (no
// tombstones), so a lookup costs a probe or two whatever the count.
//
//     oCTParticleIdIndex<unsigned> index;
//     index.Reserve(64);                   // no allocation below 64 ids
//     index.Insert(p.m_uId, slot);
//     if (unsigned* at = index.Find(p.m_uId)) ...
//     index.Erase(p.m_uId);
//
// Ids are those of the particle tank: 0 never names a particle and marks a
// free entry.

#include <cstdint>

#include "Kernel/Containers/oVector.h"

template <class TValue>
class oCTParticleIdIndex
{
public:
	struct oSEntry
	{
		uint32_t m_uId = 0; // 0: free
		TValue m_tValue{};
	};

	unsigned GetCount() const { return m_uCount; }
	unsigned GetCapacity() const { return m_aEntries.GetLength() / 2; }

	TValue* Find(uint32_t id) const
	{
		oSEntry* e = _FindEntry(id);
		return e ? &e->m_tValue : nullptr;
	}

	// The id must not be in the index (nor be 0).
	TValue& Insert(uint32_t id, TValue const& value)
	{
		if ((m_uCount + 1) * 2 > m_aEntries.GetLength())
			_Rehash(m_aEntries.GetLength() ? m_aEntries.GetLength() * 2 : 64);
		unsigned const mask = m_aEntries.GetLength() - 1;
		unsigned i = Home(id, mask);
		while (m_aEntries[i].m_uId != 0)
			i = (i + 1) & mask;
		m_aEntries[i].m_uId = id;
		m_aEntries[i].m_tValue = value;
		++m_uCount;
		return m_aEntries[i].m_tValue;
	}

	// False when the id was not there.
	bool Erase(uint32_t id)
	{
		oSEntry* found = _FindEntry(id);
		if (!found)
			return false;
		unsigned const mask = m_aEntries.GetLength() - 1;
		oSEntry* entries = m_aEntries.GetData();
		unsigned hole = unsigned(found - entries);
		// Backward shift: later entries of the same probe run move up, so no
		// tombstone is left and lookups stay short.
		for (unsigned j = (hole + 1) & mask; entries[j].m_uId != 0; j = (j + 1) & mask)
		{
			unsigned const home = Home(entries[j].m_uId, mask);
			// The entry stays when its home lies cyclically in (hole, j].
			bool const stays = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
			if (!stays)
			{
				entries[hole] = entries[j];
				hole = j;
			}
		}
		entries[hole] = oSEntry();
		--m_uCount;
		return true;
	}

	// Every id gone; the table keeps its storage.
	void Clear()
	{
		for (oSEntry& e : m_aEntries)
			e = oSEntry();
		m_uCount = 0;
	}

	// Room for count ids without growing.
	void Reserve(unsigned count)
	{
		unsigned size = m_aEntries.GetLength() ? m_aEntries.GetLength() : 64;
		while (size < count * 2)
			size *= 2;
		if (size != m_aEntries.GetLength())
			_Rehash(size);
	}

	// f(id, value) for every id, in table order.
	template <class F>
	void ForEach(F&& f) const
	{
		for (oSEntry const& e : m_aEntries)
			if (e.m_uId != 0)
				f(e.m_uId, e.m_tValue);
	}

private:
	oSEntry* _FindEntry(uint32_t id) const
	{
		unsigned const size = m_aEntries.GetLength();
		if (size == 0 || id == 0)
			return nullptr;
		unsigned const mask = size - 1;
		oSEntry* entries = const_cast<oSEntry*>(m_aEntries.GetData());
		for (unsigned i = Home(id, mask);; i = (i + 1) & mask)
		{
			if (entries[i].m_uId == 0)
				return nullptr;
			if (entries[i].m_uId == id)
				return &entries[i];
		}
	}
	static unsigned Home(uint32_t id, unsigned mask) { return (id * 0x9E3779B1u) & mask; }

	void _Rehash(unsigned size)
	{
		oCTVector<oSEntry> old;
		old.Swap(m_aEntries);
		m_aEntries.SetLength(size, true);
		for (oSEntry& e : m_aEntries)
			e = oSEntry();
		m_uCount = 0;
		for (oSEntry const& e : old)
			if (e.m_uId != 0)
				Insert(e.m_uId, e.m_tValue);
	}

	oCTVector<oSEntry> m_aEntries;
	unsigned m_uCount = 0;
};
