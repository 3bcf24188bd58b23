/*
 * Draws random values from numeric, vector and colour ranges, finds where a value lies in a float
 * range, and writes ranges as text. The scalar and colour draws share the C library's rand()
 * sequence, so every such draw shifts the ones after it; vectors use an oCRandom instead.
 */
#include "Math/Geometry/oInterval.h"

#include <cstdlib>

#include "Kernel/Strings/oFormat.h"
#include "Kernel/Numbers/oRandom.h"
#include "Math/Vectors/oNoise.h"

float oCFloatInterval::GetRandom() const
{
	float const fUnit = static_cast<float>(std::rand() % 1000) * 0.001f;
	return m_fMin + fUnit * (m_fMax - m_fMin);
}

float oCFloatInterval::CalcClampedLerp(float x) const
{
	// Equal bounds would divide by zero below. Reversed bounds work: from 10 to 0, x = 7.5 gives
	// 0.25.
	if (m_fMax == m_fMin) return x > m_fMax ? 1.0f : 0.0f;
	float const t = (x - m_fMin) / (m_fMax - m_fMin);
	if (t <= 0.0f) return 0.0f;
	if (t > 1.0f) return 1.0f;
	return t;
}

int32_t oCIntInterval::GetRandom() const
{
	// Also keeps the width from being zero, which the modulo could not take.
	if (m_iMax <= m_iMin) return m_iMin;
	// The width in unsigned arithmetic, so wide ranges do not overflow.
	uint32_t const uWidth = static_cast<uint32_t>(m_iMax) - static_cast<uint32_t>(m_iMin);
	uint32_t const uOffset = static_cast<uint32_t>(std::rand()) % uWidth;
	// The unsigned sum wraps back into the signed range: min -3, max 2 and a draw of 7 give width
	// 5, offset 2 and the result -1.
	return static_cast<int32_t>(static_cast<uint32_t>(m_iMin) + uOffset);
}

uint32_t oCUIntInterval::GetRandom() const
{
	if (m_uMax <= m_uMin) return m_uMin;
	return m_uMin + static_cast<uint32_t>(std::rand()) % (m_uMax - m_uMin);
}

void oCFloatInterval::Format(oCTString<char>& out) const { oStringBlindFormat(out, "[{0}:{1}]", m_fMin, m_fMax); }
void oCFloatInterval::Format(oCTString<wchar_t>& out) const { oStringBlindFormat(out, L"[{0}|{1}]", m_fMin, m_fMax); }

void oCIntInterval::Format(oCTString<char>& out) const { oStringBlindFormat(out, "[{0}:{1}]", m_iMin, m_iMax); }
void oCIntInterval::Format(oCTString<wchar_t>& out) const { oStringBlindFormat(out, L"[{0}|{1}]", m_iMin, m_iMax); }

void oCUIntInterval::Format(oCTString<char>& out) const { oStringBlindFormat(out, "[{0}:{1}]", m_uMin, m_uMax); }
void oCUIntInterval::Format(oCTString<wchar_t>& out) const { oStringBlindFormat(out, L"[{0}|{1}]", m_uMin, m_uMax); }

oCVec3 oCVec3Interval::GetRandom(oCRandom& random) const { return oCRandVec3::GetBetween(random, m_v3Min, m_v3Max); }

oCVec3 oCVec3Interval::GetRandom() const
{
	// Starts where a fresh generator at 1 would, then keeps going, so
	// successive calls differ.
	static thread_local oCRandom s_oVec3IntervalRandom(1);
	// One generator per thread needs no lock, and seeding rand() has no effect on it.
	return GetRandom(s_oVec3IntervalRandom);
}

namespace
{
	float oColorIntervalChannel(float a, float b)
	{
		// Sorting the two ends lets each channel be reversed independently of the others.
		float const fLow = a < b ? a : b;
		float const fHigh = a < b ? b : a;
		return fLow + (fHigh - fLow) * static_cast<float>(std::rand() % 1000) * 0.001f;
	}
} // namespace

oCColor oCColorInterval::GetRandom() const
{
	// One draw per channel, in this order.
	float const fR = oColorIntervalChannel(m_oMin.m_fR, m_oMax.m_fR);
	float const fG = oColorIntervalChannel(m_oMin.m_fG, m_oMax.m_fG);
	float const fB = oColorIntervalChannel(m_oMin.m_fB, m_oMax.m_fB);
	float const fA = oColorIntervalChannel(m_oMin.m_fA, m_oMax.m_fA);
	// The draws sit in named locals because C++ leaves the evaluation order of function arguments
	// unspecified; drawing inside this call could assign them to different channels.
	return oCColor(fR, fG, fB, fA);
}

// Returns one whole end, never a mix, as a reference into this interval that must not outlive it.
oCColor const& oCColorInterval::GetOneOrAnother() const { return (std::rand() & 1) ? m_oMin : m_oMax; }
