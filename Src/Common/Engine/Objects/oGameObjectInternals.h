#pragma once
// The internals of game objects that their contract (oGameObject.h) leaves
// out: how the fields the scene's passes read are laid out, the memory hints
// that ask for them ahead, and the virtual-table checks that tell which
// life-cycle hooks a class replaces. Included at the end of oGameObject.h;
// include that header, not this one.
//
// Layout. What the scene's passes over whole levels read lies in as few
// cache lines as it can: a level of 100,000 objects fits in no cache, and
// each pass pays for every line it touches. A plain object's merged visits
// (see oCGameObject::_PlainRegister) read the synchronisation and atom flags
// of the line before, the 56 bytes right after the two interface tables
// (links, marks, the flags of start and stop) and, of a bare sync-parent
// pointer (c_uPlainBareSyncPtr), the wanted flag right after its table
// pointer: bytes 80 to 200, the two lines that start at byte 80 as objects
// are placed (oIGameObject::c_uAllocLineAt; the whole pointer, to byte 248,
// made it three). A game object is its class's first base, so the span
// starts at the same offset in every object; its 121 bytes then lie in two
// lines, not three (up to 48 bytes more an object): two lines an object
// instead of 2.75 on average is a quarter less to read at each pass.

#include "Engine/Objects/oGameObject.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The prefetch hints must be inlined where they are asked for: a function
// whose only work is a hint counts as doing nothing, and GCC drops its calls.
#if defined(__GNUC__)
#define oPREFETCH_INLINE inline __attribute__((always_inline))
#else
#define oPREFETCH_INLINE inline
#endif

// Asks for the cache lines of [begin, end): a hint, nothing is read.
oPREFETCH_INLINE void oPrefetchSpan(void const* begin, void const* end)
{
	char const* const last = static_cast<char const*>(end) - 1;
	for (char const* at = static_cast<char const*>(begin); at < last; at += 64)
		__builtin_prefetch(at);
	__builtin_prefetch(last);
}

// The virtual table an object of a polymorphic class points to.
inline void* const* oVirtualTableOf(void const* object)
{
	void* const* table;
	std::memcpy(&table, object, sizeof(table));
	return table;
}

// Whether the class of object replaces the virtual member function f as the
// virtual table base holds it (the table of an object of the class that
// declares f, or of one derived from it, taken while that object's own
// constructor ran). True when it cannot tell: the slot is read from the
// pointer to member as the Itanium ABI of x86-64 lays it out (one plus the
// byte offset of the slot).
template <class F>
bool oReplacesVirtual(void const* object, void* const* base, F f)
{
#if defined(__x86_64__) && defined(__GXX_ABI_VERSION)
	struct
	{
		uintptr_t m_uPtr;
		ptrdiff_t m_iAdjust;
	} rep;
	static_assert(sizeof(F) == sizeof(rep));
	std::memcpy(&rep, &f, sizeof(rep));
	if (!base || (rep.m_uPtr & 1) == 0 || rep.m_iAdjust != 0)
		return true;
	size_t const slot = (rep.m_uPtr - 1) / sizeof(void*);
	return oVirtualTableOf(object)[slot] != base[slot];
#else
	return true;
#endif
}

// Asks for the memory of the level and scene links and the scene's marks,
// which lie side by side.
oPREFETCH_INLINE void oIGameObject::_PrefetchSceneLinks() const { oPrefetchSpan(&m_pLevel, &m_oSceneMarks + 1); }

// Asks for the memory the life-cycle hooks and the scene's checks around
// them read: everything from the start up to the components.
oPREFETCH_INLINE void oIGameObject::_PrefetchSceneHooks() const { oPrefetchSpan(this, &m_apComponents + 1); }

// What a plain object's hooks read (oCGameObject::_PlainRegister), the links
// and the marks: from the synchronisation fields ahead of the atom's flags
// to the sync-parent pointer's wanted flag (all of the pointer that they
// touch while it is bare).
oPREFETCH_INLINE void oIGameObject::_PrefetchScenePlain() const { oPrefetchSpan(_GetScenePlainFirst(), _GetScenePlainLast() + 1); }

// The passes ask a few objects ahead: nothing in the object list lets the
// processor guess where the next object lies.
oPREFETCH_INLINE void oCGameObject::_PrefetchForScene(EScenePass pass) const
{
	if (pass == EScenePass::Links)
		_PrefetchSceneLinks();
	else if (pass == EScenePass::Hooks)
		_PrefetchSceneHooks();
	else
		_PrefetchScenePlain();
}
