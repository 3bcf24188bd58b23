#pragma once
// The stored form of an easing, apart from the other value types so that
// only its users see the math header.

#include "Kernel/Numbers/oMath.h"
#include "Serialization/oSerializer.h"

// An easing as an int; a read refuses values outside 0..30 and then leaves
// the field unchanged.
template <>
struct oSTSerialize<oSEase::EType>
{
	static constexpr int c_iEnd = 31;
	static bool Serialize(oISerializer& s, oSEase::EType& value, char const* name)
	{
		int i = int(value);
		if (s.IsSaving())
			return _oSaveEnumValue(s, i, name, 0, c_iEnd);
		if (!_oLoadEnumValue(s, i, name, 0, c_iEnd))
			return false;
		value = oSEase::EType(i);
		return true;
	}
};
