#pragma once
// oCTPair, a plain pair of values, and oCTMap, a small map: a pooled linked
// list of key/value pairs searched linearly with key equality. Keys that
// compare with < are kept in ascending order; other keys (such as strings)
// keep their insertion order. Maps hold few pairs.

#include "Kernel/Containers/oList.h"

#include <concepts>
#include <utility>

template <class A, class B>
struct oCTPair
{
	A first{};
	B second{};

	oCTPair() = default;
	oCTPair(A const& a, B const& b) : first(a), second(b) {}
	bool operator==(oCTPair const& o) const { return first == o.first && second == o.second; }
	bool operator!=(oCTPair const& o) const { return !(*this == o); }
};

template <class K, class V>
class oCTMap : public oCTFreeList<oCTPair<K, V>>
{
public:
	typedef oCTPair<K, V> oCPair;
	typedef oCTFreeList<oCPair> oCList;
	typedef typename oCList::oCTIterator oCTIterator;

	oCTMap() = default;
	oCTMap(oCTMap const& other) : oCList() { _CopyFrom(other); }
	oCTMap& operator=(oCTMap const& other)
	{
		if (this != &other)
		{
			this->Clear();
			_CopyFrom(other);
		}
		return *this;
	}
	virtual ~oCTMap() {}

	// The pair with that key, or null.
	template <class Q>
	oCPair* FindPair(Q const& key) const
	{
		for (oCTIterator it = this->begin(); !it.IsEnd(); ++it)
			if (it->first == key)
				return &*it;
		return nullptr;
	}
	template <class Q>
	V* Find(Q const& key) const
	{
		oCPair* pair = FindPair(key);
		return pair ? &pair->second : nullptr;
	}
	template <class Q>
	bool Contains(Q const& key) const { return FindPair(key) != nullptr; }

	// The value of the pair with that key, else of a new pair.
	V& FindOrAdd(K const& key)
	{
		if (oCPair* pair = FindPair(key))
			return pair->second;
		return _Add(key);
	}
	// Sets the value of the pair with that key, or adds one.
	V& AddOrSet(K const& key, V const& value)
	{
		V& v = FindOrAdd(key);
		v = value;
		return v;
	}
	// Removes the first pair with that key; false when there is none.
	template <class Q>
	bool RemoveByKey(Q const& key)
	{
		oCPair* pair = FindPair(key);
		if (!pair)
			return false;
		this->Remove(pair);
		return true;
	}

	// Adds a pair for a key that is not in the map: before the first pair whose
	// key is greater (keys without < go last); the value is default-constructed.
	V& _Add(K const& key)
	{
		oCTIterator it = this->begin();
		if constexpr (requires(K const& a, K const& b) { { a < b } -> std::convertible_to<bool>; })
			while (!it.IsEnd() && !(key < it->first))
				++it;
		else
			it = this->end();
		oCPair& pair = this->InsertAt(it);
		pair.first = key;
		return pair.second;
	}

	// Appends copies of every pair of other, in its order.
	void _CopyFrom(oCTMap const& other)
	{
		for (oCTIterator it = other.begin(); !it.IsEnd(); ++it)
			this->InsertLastCopy(*it);
	}
};
