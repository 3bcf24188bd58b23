// Value ranges from which a value is picked at random or interpolated, and a
// tri-state bool (false, true or undefined) that lets a setting fall back to
// a default. Reflection and serialization come with the object formats.
#pragma once

#include <cstdint>

#include "Kernel/Numbers/oColor.h"
#include "Math/Vectors/oVec.h"

class oCRandom;
template <class T> class oCTString;

class oCFloatInterval
{
public:
	static constexpr uint32_t c_uClassId = 0x04DE8660u;

	oCFloatInterval() : m_fMin(0.0f), m_fMax(0.0f) {}
	oCFloatInterval(float min, float max) : m_fMin(min), m_fMax(max) {}

	bool IsNull() const { return m_fMin == 0.0f && m_fMax == 0.0f; }
	// min + (rand() mod 1000) * 0.001 * (max - min): never quite reaches max.
	float GetRandom() const;
	// Where x lies between the bounds, clamped to [0, 1]. Equal bounds give 0
	// up to the bound and 1 beyond it.
	float CalcClampedLerp(float x) const;

	// Appends "[min:max]" to 8-bit text and "[min|max]" to wide text.
	void Format(oCTString<char>& out) const;
	void Format(oCTString<wchar_t>& out) const;

	bool operator==(oCFloatInterval const& o) const { return m_fMin == o.m_fMin && m_fMax == o.m_fMax; }
	bool operator!=(oCFloatInterval const& o) const { return !(*this == o); }

	float m_fMin;
	float m_fMax;
};

class oCIntInterval
{
public:
	static constexpr uint32_t c_uClassId = 0x11355E9Du;

	oCIntInterval() : m_iMin(0), m_iMax(0) {}
	oCIntInterval(int32_t min, int32_t max) : m_iMin(min), m_iMax(max) {}

	bool IsNull() const { return m_iMin == 0 && m_iMax == 0; }
	// A value from min up to max - 1 (rand() modulo the width); when max does
	// not exceed min the result is min.
	int32_t GetRandom() const;

	// Appends "[min:max]" to 8-bit text and "[min|max]" to wide text.
	void Format(oCTString<char>& out) const;
	void Format(oCTString<wchar_t>& out) const;

	bool operator==(oCIntInterval const& o) const { return m_iMin == o.m_iMin && m_iMax == o.m_iMax; }
	bool operator!=(oCIntInterval const& o) const { return !(*this == o); }

	int32_t m_iMin;
	int32_t m_iMax;
};

class oCUIntInterval
{
public:
	static constexpr uint32_t c_uClassId = 0x114F80B2u;

	oCUIntInterval() : m_uMin(0), m_uMax(0) {}
	oCUIntInterval(uint32_t min, uint32_t max) : m_uMin(min), m_uMax(max) {}

	bool IsNull() const { return m_uMin == 0 && m_uMax == 0; }
	// A value from min up to max - 1; when max does not exceed min, min.
	uint32_t GetRandom() const;

	// Appends "[min:max]" to 8-bit text and "[min|max]" to wide text.
	void Format(oCTString<char>& out) const;
	void Format(oCTString<wchar_t>& out) const;

	bool operator==(oCUIntInterval const& o) const { return m_uMin == o.m_uMin && m_uMax == o.m_uMax; }
	bool operator!=(oCUIntInterval const& o) const { return !(*this == o); }

	uint32_t m_uMin;
	uint32_t m_uMax;
};

class oCVec3Interval
{
public:
	static constexpr uint32_t c_uClassId = 0x10E76116u;

	oCVec3Interval() : m_v3Min(0.0f, 0.0f, 0.0f), m_v3Max(1.0f, 1.0f, 1.0f) {}
	oCVec3Interval(oCVec3 const& min, oCVec3 const& max) : m_v3Min(min), m_v3Max(max) {}

	bool IsNull() const { return m_v3Min == oCVec3(0.0f, 0.0f, 0.0f) && m_v3Max == oCVec3(0.0f, 0.0f, 0.0f); }
	// Each coordinate between the bounds' coordinates. Without a generator,
	// one per thread that starts at state 1 and advances with every call.
	oCVec3 GetRandom() const;
	oCVec3 GetRandom(oCRandom& random) const;

	bool operator==(oCVec3Interval const& o) const { return m_v3Min == o.m_v3Min && m_v3Max == o.m_v3Max; }
	bool operator!=(oCVec3Interval const& o) const { return !(*this == o); }

	oCVec3 m_v3Min;
	oCVec3 m_v3Max;
};

class oCColorInterval
{
public:
	static constexpr uint32_t c_uClassId = 0x10DE29FFu;

	// Transparent black to opaque white.
	oCColorInterval() : m_oMin(0.0f, 0.0f, 0.0f, 0.0f), m_oMax(1.0f, 1.0f, 1.0f, 1.0f) {}
	oCColorInterval(oCColor const& min, oCColor const& max) : m_oMin(min), m_oMax(max) {}

	// Per channel (red, green, blue, alpha, one rand() each) between the
	// smaller and the larger of the bounds' channels.
	oCColor GetRandom() const;
	// The minimum when rand() is odd, the maximum when it is even.
	oCColor const& GetOneOrAnother() const;

	bool operator==(oCColorInterval const& o) const { return m_oMin == o.m_oMin && m_oMax == o.m_oMax; }
	bool operator!=(oCColorInterval const& o) const { return !(*this == o); }

	oCColor m_oMin;
	oCColor m_oMax;
};

class oCTriBool
{
public:
	static constexpr uint32_t c_uClassId = 0x05B17385u;

	enum EType : uint32_t
	{
		eFalse = 0,
		eTrue = 1,
		eUndefined = 2,
	};

	oCTriBool() : m_eState(eUndefined) {}
	oCTriBool(EType e) : m_eState(e) {}
	oCTriBool(bool b) : m_eState(b ? eTrue : eFalse) {}

	EType Get() const { return m_eState; }
	void Set(EType e) { m_eState = e; }

	bool IsFalse() const { return m_eState == eFalse; }
	bool IsTrue() const { return m_eState == eTrue; }
	bool IsUndefined() const { return m_eState == eUndefined; }

	// false: false; true: value; undefined: value && fallback.
	bool ApplyAnd(bool value, bool fallback) const
	{
		return m_eState == eFalse ? false : (m_eState == eTrue ? value : (value && fallback));
	}
	// false: value; true: true; undefined: value || fallback.
	bool ApplyOr(bool value, bool fallback) const
	{
		return m_eState == eFalse ? value : (m_eState == eTrue ? true : (value || fallback));
	}
	bool GetOrDefault(bool def) const { return m_eState == eFalse ? false : (m_eState == eTrue ? true : def); }

	// Whether a stored state is one of the three kinds; loading refuses others.
	static bool IsValidValue(uint32_t state) { return state < 3u; }
	bool IsValidValue() const { return IsValidValue(static_cast<uint32_t>(m_eState)); }
	// Takes a state read from storage: false, and the state unchanged, when it
	// is not one of the three kinds.
	bool SetFromStored(uint32_t state)
	{
		if (!IsValidValue(state)) return false;
		m_eState = static_cast<EType>(state);
		return true;
	}

	// Editor check boxes: each setter selects its state whatever it is given.
	bool UiGetIsDefault() const { return IsUndefined(); }
	void UiSetIsDefault(bool) { m_eState = eUndefined; }
	bool UiGetIsTrue() const { return IsTrue(); }
	void UiSetIsTrue(bool) { m_eState = eTrue; }
	bool UiGetIsFalse() const { return IsFalse(); }
	void UiSetIsFalse(bool) { m_eState = eFalse; }

	bool operator==(oCTriBool const& o) const { return m_eState == o.m_eState; }
	bool operator!=(oCTriBool const& o) const { return m_eState != o.m_eState; }

	EType m_eState;
};
