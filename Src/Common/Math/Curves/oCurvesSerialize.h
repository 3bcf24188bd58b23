#pragma once
// Field helpers shared by the Serialize templates of the quantizers, vertex
// formats, ramps and curves. The templates take any serializer S that offers
// the primitive slots of oISerializer (IsSaving, GetFileVersion,
// GetBytesLeftHint, Serialize of float, unsigned, int, bool, unsigned char and
// of a raw block), so the Math module does not depend on Serialization; the
// serialization module instantiates them with oISerializer.

#include "Kernel/Numbers/oColor.h"
#include "Kernel/Strings/oReadLimits.h"
#include "Math/Geometry/oInterval.h"
#include "Math/Vectors/oVec.h"

#include <cstdint>

namespace oCurvesSer
{
	// Largest element count a stored vector may announce (the generic vector
	// form refuses more).
	inline constexpr unsigned c_uMaxVectorLength = c_uReadMaxVectorLength;

	template <class S>
	bool Vec2(S& s, oCVec2& v)
	{
		return s.Serialize(v.m_fX, nullptr) && s.Serialize(v.m_fY, nullptr);
	}
	template <class S>
	bool Vec3(S& s, oCVec3& v)
	{
		return s.Serialize(v.m_fX, nullptr) && s.Serialize(v.m_fY, nullptr) && s.Serialize(v.m_fZ, nullptr);
	}
	template <class S>
	bool Color(S& s, oCColor& c)
	{
		return s.Serialize(c.m_fR, nullptr) && s.Serialize(c.m_fG, nullptr) && s.Serialize(c.m_fB, nullptr) &&
			   s.Serialize(c.m_fA, nullptr);
	}
	// A ramp or curve value; the name is that of a float value (composite
	// values store their components unnamed).
	template <class S>
	bool Value(S& s, float& v, char const* name = nullptr) { return s.Serialize(v, name); }
	template <class S>
	bool Value(S& s, oCVec2& v, char const* name = nullptr) { return Vec2(s, v); }
	template <class S>
	bool Value(S& s, oCVec3& v, char const* name = nullptr) { return Vec3(s, v); }
	template <class S>
	bool Value(S& s, oCColor& v, char const* name = nullptr) { return Color(s, v); }

	template <class S>
	bool FloatInterval(S& s, oCFloatInterval& i)
	{
		return s.Serialize(i.m_fMin, nullptr) && s.Serialize(i.m_fMax, nullptr);
	}
	template <class S>
	bool Vec3Interval(S& s, oCVec3Interval& i)
	{
		return Vec3(s, i.m_v3Min) && Vec3(s, i.m_v3Max);
	}

	// The generic vector form's count ("Vector.Length"). On reading, a count
	// above the vector limit or above what the stream can still hold at
	// minBytesPerElement each is refused before anything is allocated.
	template <class S>
	bool VectorLength(S& s, unsigned& count, unsigned minBytesPerElement)
	{
		if (!s.Serialize(count, "Vector.Length"))
			return false;
		if (s.IsSaving())
			return true;
		if (count > c_uMaxVectorLength)
			return false;
		uint64_t const left = s.GetBytesLeftHint();
		return uint64_t(count) * minBytesPerElement <= left;
	}

	// Whether a raw block of count records of recordSize bytes fits the 32-bit
	// block size and, when reading, the bytes the stream still holds.
	template <class S>
	bool RawBlockFits(S& s, uint64_t count, uint64_t recordSize, unsigned& bytes)
	{
		uint64_t const total = count * recordSize;
		if (recordSize && total / recordSize != count)
			return false;
		if (total > 0xFFFFFFFFu)
			return false;
		if (!s.IsSaving() && total > s.GetBytesLeftHint())
			return false;
		bytes = unsigned(total);
		return true;
	}

	// The stored file version as (major, minor).
	template <class S>
	void FileVersion(S& s, unsigned& major, unsigned& minor)
	{
		auto const v = s.GetFileVersion();
		major = v.m_u16Major;
		minor = v.m_u16Minor;
	}
} // namespace oCurvesSer
