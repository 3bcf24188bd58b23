#include "Engine/oGameObjectNameIndex.h"

#include "Engine/oGameObject.h"
#include "Kernel/oAlloc.h"

#include <algorithm>
#include <memory>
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

} // namespace

// A bucket keeps its objects in order of addition. Most names have one
// object: it sits in the bucket itself (with its level, so a level look-up
// needs no visit to the object); lists are made for a second one.
struct oCGoNameIndex::oSImpl
{
	// Look-ups by view, without building a key.
	struct oSNameHash
	{
		using is_transparent = void;
		size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
	};
	struct oSMore
	{
		std::vector<uint64_t> m_auOrder;
		std::vector<oCGameObject*> m_apObjects;
	};
	struct oSBucket
	{
		oCGameObject* m_pFirst = nullptr;
		oCGameLevel const* m_pFirstLevel = nullptr;
		uint64_t m_uFirstOrder = 0;
		std::unique_ptr<oSMore> m_pMore;

		void SetFirst(oCGameObject* object, uint64_t order)
		{
			m_pFirst = object;
			m_uFirstOrder = order;
			m_pFirstLevel = object->GetLevel();
		}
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
		if (!bucket.m_pFirst)
			return bucket.SetFirst(&object, order);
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
	}
	void Erase(oCGameObject& object, std::string_view name)
	{
		if (name.empty())
			return;
		auto it = m_oByName.find(name);
		if (it == m_oByName.end())
			return;
		oSBucket& bucket = it->second;
		if (!bucket.m_pMore)
		{
			if (bucket.m_pFirst == &object)
				m_oByName.erase(it);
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

oCGameObject* const* oCGoNameIndex::_Bucket(oCTStr<char> const& name, unsigned& count, oCGameObject*& first, oCGameLevel const** firstLevel) const
{
	count = 0;
	first = nullptr;
	if (name.IsEmpty())
		return nullptr;
	auto it = m_pImpl->m_oByName.find(_View(name));
	if (it == m_pImpl->m_oByName.end())
		return nullptr;
	oSImpl::oSBucket const& bucket = it->second;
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
