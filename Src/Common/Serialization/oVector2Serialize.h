#pragma once
// The stored form of oCTVector2: the width (uint32), the height (uint32),
// then the values as a vector. A read whose value count is not width x
// height fails with an error and leaves the array empty: its users index it
// by the two sizes.

#include <cstdint>

#include "Kernel/Containers/oVector2.h"
#include "Kernel/Runtime/oConsole.h"
#include "Serialization/oSerializer.h"

// Reports the mismatch; false when the sizes do not match the count.
inline bool _oCheckVector2Sizes(unsigned width, unsigned height, unsigned count)
{
	if (uint64_t(width) * height == count)
		return true;
	oReportError("Serialization", "a %u x %u array stored with %u values refused", width, height, count);
	return false;
}

template <class T>
struct oSTSerialize<oCTVector2<T>>
{
	static bool Serialize(oISerializer& s, oCTVector2<T>& v, char const* name)
	{
		if (!s.Serialize(v.GrabWidth(), "Width") || !s.Serialize(v.GrabHeight(), "Height") ||
			!oSTSerialize<oCTVector<T>>::Serialize(s, v.GrabValues(), "Values"))
		{
			if (!s.IsSaving())
				v.Clear();
			return false;
		}
		if (!s.IsSaving() && !_oCheckVector2Sizes(v.GetWidth(), v.GetHeight(), v.GetLength()))
		{
			v.Clear();
			return false;
		}
		return true;
	}
};
