#pragma once
// Objects by name, in order of addition: the first object of a name is found
// without walking the whole list, and the answer is the one a walk from the
// oldest object would give. The index does not own its objects; whoever adds
// an object tells it when the object leaves or is renamed (before the name
// changes).
//
//     index.Add(object);                    // appended to the order
//     index.Renaming(object, "Crate_1");    // before SetGoName stores it
//     oCGameObject* first = index.Find("Crate_1");
//     index.Remove(object);

#include "Kernel/Strings/oStr.h"

#include <string_view>

class oCGameObject;
class oCGameLevel;

class oCGoNameIndex
{
public:
	oCGoNameIndex();
	oCGoNameIndex(oCGoNameIndex const&) = delete;
	oCGoNameIndex& operator=(oCGoNameIndex const&) = delete;
	~oCGoNameIndex();

	void Add(oCGameObject& object);
	// Nothing for an object that is not in the index.
	void Remove(oCGameObject& object);
	// Takes out the named objects of the list that are of that level and in
	// the index, leaving the index as Remove on each of them would: a level
	// leaving in one call goes to each object's bucket without a probe and
	// passes over a bucket its objects share once, however many leave. The
	// unnamed ones stay for Remove, which takes them out reading only their
	// marks, as they leave the scene: they are not visited twice.
	void RemoveLevel(oCGameObject* const* objects, unsigned count, oCGameLevel const& level);
	// Moves the object under its new name, keeping its place in the order.
	void Renaming(oCGameObject& object, oCTStr<char> const& newName);
	void Clear();
	bool Contains(oCGameObject const& object) const;
	// Kept by the object as its name changes, so that an object joins an
	// index without its name being read: NameStored after the name is
	// stored (outside any index, or after Renaming), NameLoaded after it was
	// read from a file.
	static void NameStored(oCGameObject& object);
	static void NameLoaded(oCGameObject& object);
	// Changes whenever a look-up may answer differently (an object added,
	// removed or renamed, the index cleared) and never takes a value twice in
	// the process, so an answer kept with it stays tied to this index state.
	uint64_t GetStamp() const { return m_uStamp; }

	// The oldest object of that name; null for an empty name or none.
	oCGameObject* Find(oCTStr<char> const& name) const;
	// The oldest object of that name in that level (objects keep their level
	// while in the index).
	oCGameObject* FindInLevel(oCTStr<char> const& name, oCGameLevel const& level) const;
	// The oldest object of that name that the filter accepts.
	template <class F>
	oCGameObject* FindIf(oCTStr<char> const& name, F const& accept) const
	{
		unsigned count = 0;
		oCGameObject* first = nullptr;
		oCGameObject* const* objects = _Bucket(name, count, first);
		if (first && accept(*first))
			return first;
		for (unsigned i = 1; i < count; ++i)
			if (accept(*objects[i]))
				return objects[i];
		return nullptr;
	}

private:
	// The objects of a name, oldest first, with the oldest and its level.
	oCGameObject* const* _Bucket(oCTStr<char> const& name, unsigned& count, oCGameObject*& first, oCGameLevel const** firstLevel = nullptr) const;

	void _Touch();
	void _File(oCGameObject& object, std::string_view name);
	void _Unfile(oCGameObject& object);

	struct oSImpl;
	oSImpl* m_pImpl;
	uint64_t m_uStamp = 0;
};
