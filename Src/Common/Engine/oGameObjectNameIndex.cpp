#include "Engine/oGameObjectNameIndex.h"

#include "Engine/oGameObject.h"
#include "Kernel/oAlloc.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
	std::string_view _View(oCTStr<char> const& name)
	{
		return std::string_view(name.GetPtr(), name.GetLength());
	}

	// Look-ups by view, without building a key.
	struct oSNameHash
	{
		using is_transparent = void;
		size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
	};
} // namespace

// A bucket keeps its objects in order of addition.
struct oCGoNameIndex::oSImpl
{
	struct oSBucket
	{
		std::vector<uint64_t> m_auOrder;
		std::vector<oCGameObject*> m_apObjects;
	};
	std::unordered_map<std::string, oSBucket, oSNameHash, std::equal_to<>> m_oByName;
	std::unordered_map<oCGameObject const*, uint64_t> m_oOrder;
	uint64_t m_uNext = 0;

	// Empty names are not kept: no look-up finds them, and a level of
	// unnamed objects would make one bucket that every removal searches.
	void Insert(oCGameObject& object, std::string_view name, uint64_t order)
	{
		if (name.empty())
			return;
		auto it = m_oByName.find(name);
		if (it == m_oByName.end())
			it = m_oByName.emplace(std::string(name), oSBucket()).first;
		oSBucket& bucket = it->second;
		auto const at = std::upper_bound(bucket.m_auOrder.begin(), bucket.m_auOrder.end(), order);
		size_t const i = size_t(at - bucket.m_auOrder.begin());
		bucket.m_auOrder.insert(at, order);
		bucket.m_apObjects.insert(bucket.m_apObjects.begin() + ptrdiff_t(i), &object);
	}
	void Erase(oCGameObject& object, std::string_view name)
	{
		if (name.empty())
			return;
		auto it = m_oByName.find(name);
		if (it == m_oByName.end())
			return;
		oSBucket& bucket = it->second;
		auto const at = std::find(bucket.m_apObjects.begin(), bucket.m_apObjects.end(), &object);
		if (at == bucket.m_apObjects.end())
			return;
		size_t const i = size_t(at - bucket.m_apObjects.begin());
		bucket.m_apObjects.erase(at);
		bucket.m_auOrder.erase(bucket.m_auOrder.begin() + ptrdiff_t(i));
		if (bucket.m_apObjects.empty())
			m_oByName.erase(it);
	}
};

oCGoNameIndex::oCGoNameIndex() : m_pImpl(oNew<oSImpl>()) {}

oCGoNameIndex::~oCGoNameIndex()
{
	oDelete(m_pImpl);
}

void oCGoNameIndex::Add(oCGameObject& object)
{
	auto const [it, added] = m_pImpl->m_oOrder.emplace(&object, m_pImpl->m_uNext);
	if (!added)
		return;
	++m_pImpl->m_uNext;
	m_pImpl->Insert(object, _View(object.GetGoName()), it->second);
}

void oCGoNameIndex::Remove(oCGameObject& object)
{
	auto it = m_pImpl->m_oOrder.find(&object);
	if (it == m_pImpl->m_oOrder.end())
		return;
	m_pImpl->Erase(object, _View(object.GetGoName()));
	m_pImpl->m_oOrder.erase(it);
}

void oCGoNameIndex::Renaming(oCGameObject& object, oCTStr<char> const& newName)
{
	auto it = m_pImpl->m_oOrder.find(&object);
	if (it == m_pImpl->m_oOrder.end())
		return;
	m_pImpl->Erase(object, _View(object.GetGoName()));
	m_pImpl->Insert(object, _View(newName), it->second);
}

void oCGoNameIndex::Clear()
{
	m_pImpl->m_oByName.clear();
	m_pImpl->m_oOrder.clear();
}

bool oCGoNameIndex::Contains(oCGameObject const& object) const
{
	return m_pImpl->m_oOrder.count(&object) != 0;
}

oCGameObject* const* oCGoNameIndex::_Bucket(oCTStr<char> const& name, unsigned& count) const
{
	count = 0;
	if (name.IsEmpty())
		return nullptr;
	auto it = m_pImpl->m_oByName.find(_View(name));
	if (it == m_pImpl->m_oByName.end())
		return nullptr;
	count = unsigned(it->second.m_apObjects.size());
	return it->second.m_apObjects.data();
}

oCGameObject* oCGoNameIndex::Find(oCTStr<char> const& name) const
{
	unsigned count = 0;
	oCGameObject* const* objects = _Bucket(name, count);
	return count ? objects[0] : nullptr;
}
