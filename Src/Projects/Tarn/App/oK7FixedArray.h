#pragma once
// The stored form of the game's fixed arrays: the length, then each element.
// A reader takes the stored length: elements beyond the array are read and
// dropped, and the elements a shorter array lacks are left to the caller
// (count tells how many were read).
//
//     unsigned read = 0;
//     oK7SerializeFixedArray(s, m_abFlags, 15, read, [](oISerializer& s, bool& v) { return s.Serialize(v, ""); });

#include "Serialization/oSerializer.h"

template <class T, class F>
bool oK7SerializeFixedArray(oISerializer& s, T* values, unsigned capacity, unsigned& count, F&& element)
{
	count = capacity;
	if (!s.Serialize(count, "Array.Length"))
		return false;
	if (s.IsSaving())
		count = capacity;
	for (unsigned i = 0; i < count; ++i)
	{
		if (i < capacity)
		{
			if (!element(s, values[i]))
				return false;
			continue;
		}
		// A corrupt length ends at the stream's end: every read then fails.
		T dropped{};
		if (!element(s, dropped))
			return false;
	}
	if (count > capacity)
		count = capacity;
	return true;
}
