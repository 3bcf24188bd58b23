#pragma once
// What the game's stand-in objects were asked to do, until the objects
// themselves come: each stand-in keeps its calls in order, numbered on one
// process-wide counter so that the calls of several stand-ins can be put in
// order too.
//
//     hero.m_oCalls.Find("StopVibration")       // the first such call, or null
//     a->m_uSeq < b->m_uSeq                     // a was made before b
//
// A stand-in asked every frame (a hero in the wind is asked to vibrate each
// frame) must not grow without end in play: past c_uMaxCalls the older half
// is forgotten. Main thread only.

#include "Kernel/Containers/oVector.h"

#include <cstring>

struct oSK7Call
{
	char const* m_sName = nullptr; // a literal
	float m_fValue = 0.f;
	unsigned m_uSeq = 0;
};

class oCK7CallRecord
{
public:
	static constexpr unsigned c_uMaxCalls = 4096;

	void Add(char const* name, float value = 0.f)
	{
		if (m_aCalls.GetLength() >= c_uMaxCalls)
			m_aCalls.RemoveN(0, c_uMaxCalls / 2);
		m_aCalls.AddCopy(oSK7Call{name, value, ++s_uSeq});
	}
	// The first call of that name, or null.
	oSK7Call const* Find(char const* name) const
	{
		for (unsigned i = 0; i < m_aCalls.GetLength(); ++i)
			if (std::strcmp(m_aCalls[i].m_sName, name) == 0)
				return &m_aCalls[i];
		return nullptr;
	}
	unsigned Count(char const* name) const
	{
		unsigned n = 0;
		for (unsigned i = 0; i < m_aCalls.GetLength(); ++i)
			n += std::strcmp(m_aCalls[i].m_sName, name) == 0 ? 1 : 0;
		return n;
	}
	oCTVector<oSK7Call> const& GetCalls() const { return m_aCalls; }
	// Keeps the block: a record cleared every frame refills at once, and a
	// frame of play allocates nothing.
	void Clear() { m_aCalls.Truncate(0); }

private:
	static inline unsigned s_uSeq = 0;
	oCTVector<oSK7Call> m_aCalls;
};
