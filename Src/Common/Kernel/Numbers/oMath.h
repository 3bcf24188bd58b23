// Scalar math: rounding, interpolation and shaping, normalised integer
// conversions, the invalid-float marker and the easing kinds.
// Every function here is pure, so any thread may call it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// ---------------------------------------------------------------------------
// Small generic helpers and constants.

constexpr float c_fPi = 3.1415927f;
constexpr float c_f2Pi = 6.2831855f;
constexpr float c_fHalfPi = 1.5707964f;
constexpr float c_fDegToRad = 0.017453292f;
constexpr float c_fRadToDeg = 57.29578f;

template <class T> constexpr T oMin(T a, T b) { return b < a ? b : a; }
template <class T> constexpr T oMax(T a, T b) { return a < b ? b : a; }
// NaN compares false both ways, so it comes out as lo.
template <class T> constexpr T oClamp(T v, T lo, T hi) { return v > lo ? (v < hi ? v : hi) : lo; }
template <class T> constexpr T oAbs(T v) { return v < T(0) ? -v : v; }
template <class T> constexpr T oSqr(T v) { return v * v; }
template <class T> constexpr T oLerp(T a, T b, float t) { return a * (1.0f - t) + b * t; }

// ---------------------------------------------------------------------------
// Rounding.

// Powers of ten for 0 to 5 decimals and their inverses.
inline constexpr float g_afRoundHTenMultiple[6] = {1.0f, 10.0f, 100.0f, 1000.0f, 10000.0f, 100000.0f};
inline constexpr float g_afRoundHTenMultipleInv[6] = {1.0f, 0.1f, 0.01f, 0.001f, 0.0001f, 0.00001f};

// floor(v) when the fraction above floor(v) is below one half, else ceil(v).
inline float oRoundFloatHalfUp(float v)
{
	float const fFloor = std::floor(v);
	return (v - fFloor) < 0.5f ? fFloor : std::ceil(v);
}

// Float to integer conversions that saturate instead of overflowing
// (NaN gives 0).
inline int32_t oFloatToInt32Saturated(float v)
{
	if (!(v == v)) return 0;
	if (v >= 2147483648.0f) return INT32_MAX;
	if (v <= -2147483648.0f) return INT32_MIN;
	return static_cast<int32_t>(v);
}
inline uint32_t oFloatToUInt32Saturated(float v)
{
	if (!(v > 0.0f)) return 0;
	if (v >= 4294967296.0f) return UINT32_MAX;
	return static_cast<uint32_t>(v);
}

// Rounds half up to n decimals (n above 5 is taken as 5, below 0 as 0).
inline float oRoundFloatDecimals(float x, int n)
{
	n = n < 0 ? 0 : (n > 5 ? 5 : n);
	return oRoundFloatHalfUp(x * g_afRoundHTenMultiple[n]) * g_afRoundHTenMultipleInv[n];
}

// Rounds half up to a multiple of m (m of 0 returns x).
inline float oRoundFloatModulo(float x, float m)
{
	if (m == 0.0f) return x;
	return oRoundFloatHalfUp(x / m) * m;
}

// ceil(x) when the fraction beyond the truncation exceeds one half, else
// floor(x): 2.5 gives 2, 2.6 gives 3, and a negative value gives floor(x).
inline float oRoundFloatToIntegral(float x)
{
	float const t = std::trunc(x);
	return (x - t) > 0.5f ? std::ceil(x) : std::floor(x);
}
inline int32_t oRoundFloatToInt(float x) { return oFloatToInt32Saturated(oRoundFloatToIntegral(x)); }
// Negative values give 0.
inline uint32_t oRoundFloatToUInt(float x) { return oFloatToUInt32Saturated(oRoundFloatToIntegral(x)); }
inline uint32_t oRoundFloatToUIntFloor(float x) { return oFloatToUInt32Saturated(std::floor(x)); }
inline uint32_t oRoundFloatToUIntCeil(float x) { return oFloatToUInt32Saturated(std::ceil(x)); }

// ---------------------------------------------------------------------------
// Interpolation and shaping.

// Bilinear: s across (a, b) and (c, d), t between the two results.
inline float oLerp4(float a, float b, float c, float d, float s, float t)
{
	return (1.0f - t) * (a * (1.0f - s) + b * s) + t * (c * (1.0f - s) + d * s);
}

// One smoothing step toward target; the target itself once within threshold
// or when the rate is 0. k = rate * deltaTime is not clamped.
inline float oSmoothTimeLerp(float value, float target, float rate, float deltaTime, float threshold)
{
	if (rate == 0.0f || std::fabs(value - target) < threshold) return target;
	float const k = rate * deltaTime;
	return value * (1.0f - k) + target * k;
}

// Rises from outside to inside over [inStart, inEnd], holds inside, falls
// back over [outStart, outEnd]; overlapping fades take the smaller value.
inline float oFadeInOutValue(float t, float inStart, float inEnd, float outStart, float outEnd, float outside,
	float inside)
{
	if (t <= inStart || t >= outEnd) return outside;
	auto rise = [&] {
		float const u = (t - inStart) / (inEnd - inStart);
		return outside * (1.0f - u) + inside * u;
	};
	auto fall = [&] {
		float const v = (t - outStart) / (outEnd - outStart);
		return outside * v + inside * (1.0f - v);
	};
	if (inEnd <= outStart)
	{
		if (t <= inEnd) return rise();
		if (t < outStart) return inside;
		return fall();
	}
	return oMin(rise(), fall());
}

namespace oMath
{
	// cos(x * 2pi / period) over one period [0, period], 0 elsewhere.
	inline float SingleCos(float x, float period)
	{
		if (x < 0.0f || x > period) return 0.0f;
		return std::cos(x * c_f2Pi / period);
	}
	inline float SingleCos(float x, float period, float amplitude) { return SingleCos(x, period) * amplitude; }

	// Normal density of x for the given mean and standard deviation.
	inline float ComputeGaussianValue(float x, float mean, float sigma)
	{
		float const w = 2.0f * sigma * sigma;
		float const d = x - mean;
		return std::exp(-(d * d) / w) / std::sqrt(c_fPi * w);
	}
} // namespace oMath

// Wraps value into [reference, reference + period] (upper bound included) by
// whole periods; turns gains 1 per period added and loses 1 per period
// removed. A period that is not positive, or a value that is not finite,
// leaves the value as it is (the loops could never end).
inline float oModuloInc(float value, float period, float reference, int& turns)
{
	if (!(period > 0.0f) || !std::isfinite(value) || !std::isfinite(reference) || !std::isfinite(period))
		return value;
	// Far values jump most of the way at once (adding periods one at a time
	// would take forever, or never move a huge float at all), then the loops
	// below finish exactly as they would have.
	double const dPeriods = (static_cast<double>(reference) - static_cast<double>(value)) / period;
	if (dPeriods > 64.0 || dPeriods < -64.0)
	{
		double dJump = std::trunc(dPeriods) - (dPeriods > 0.0 ? 1.0 : -1.0);
		double const dNew = static_cast<double>(value) + dJump * period;
		value = static_cast<float>(dNew);
		if (dJump > 2147483647.0) dJump = 2147483647.0;
		if (dJump < -2147483647.0) dJump = -2147483647.0;
		long long const llTurns = static_cast<long long>(turns) + static_cast<long long>(dJump);
		turns = llTurns > INT32_MAX ? INT32_MAX : (llTurns < INT32_MIN ? INT32_MIN : static_cast<int>(llTurns));
	}
	if (value < reference)
	{
		// A float step may round to nothing when period is tiny against value;
		// the guard stops there instead of spinning.
		for (int iGuard = 0; value < reference && iGuard < 1024; ++iGuard)
		{
			value += period;
			++turns;
		}
	}
	else
	{
		float const fTop = reference + period;
		for (int iGuard = 0; value > fTop && iGuard < 1024; ++iGuard)
		{
			value -= period;
			--turns;
		}
	}
	return value;
}
inline float oModuloInc(float value, float period, float reference)
{
	int iTurns = 0;
	return oModuloInc(value, period, reference, iTurns);
}

inline float oASin(float x) { return std::asin(x); }
inline float oACos(float x) { return std::acos(x); }

// ---------------------------------------------------------------------------
// Normalised conversions. The factors are the floats nearest to 1/65535,
// 2/65535, 1/255 and 2/255.

constexpr float c_fInv65535 = 1.0f / 65535.0f;
constexpr float c_f2Inv65535 = 2.0f / 65535.0f;
constexpr float c_fInv255 = 1.0f / 255.0f;
constexpr float c_f2Inv255 = 2.0f / 255.0f;

// Truncation toward zero kept to the low bits; values beyond the 64-bit range
// (and NaN) give 0 rather than an undefined conversion.
inline int64_t oFloatTruncToInt64Wrapped(float v)
{
	if (!(v > -9.2e18f && v < 9.2e18f)) return 0;
	return static_cast<int64_t>(v);
}

// f * 65535 (or 255) truncated and kept to 16 (or 8) bits, unclamped.
inline uint16_t oUnsignedNormalizedToUInt16(float f) { return static_cast<uint16_t>(oFloatTruncToInt64Wrapped(f * 65535.0f)); }
inline uint8_t oUnsignedNormalizedToUInt8(float f) { return static_cast<uint8_t>(oFloatTruncToInt64Wrapped(f * 255.0f)); }
// f * 255 truncated and clamped to 0-255.
inline uint8_t oUInt8FromNormalizedFloat(float f)
{
	float const v = f * 255.0f;
	if (!(v > 0.0f)) return 0;
	if (v >= 255.0f) return 255;
	return static_cast<uint8_t>(v);
}

inline float oClampUnsignedNormalized(float f) { return oClamp(f, 0.0f, 1.0f); }
inline float oClampSignedNormalized(float f) { return oClamp(f, -1.0f, 1.0f); }

inline float oUnsignedNormalizedFromUInt16(uint16_t u) { return oMin(static_cast<float>(u) * c_fInv65535, 1.0f); }
inline float oUnsignedNormalizedFromUInt8(uint8_t u) { return oClampUnsignedNormalized(static_cast<float>(u) * c_fInv255); }
inline float oSignedNormalizedFromUInt16(uint16_t u) { return oClampSignedNormalized(static_cast<float>(u) * c_f2Inv65535 - 1.0f); }
inline float oSignedNormalizedFromInt16(int16_t s)
{
	return oClampSignedNormalized(static_cast<float>(static_cast<int32_t>(s) + 32768) * c_f2Inv65535 - 1.0f);
}
inline float oSignedNormalizedFromUInt8(uint8_t u) { return oClampSignedNormalized(static_cast<float>(u) * c_f2Inv255 - 1.0f); }
inline float oSignedNormalizedFromInt8(int8_t s) { return oClampSignedNormalized(static_cast<float>(s) * c_f2Inv255); }
inline float oSignedNormalizedFromBool(bool b) { return b ? 1.0f : -1.0f; }
inline float oUnsignedNormalizedFromBool(bool b) { return b ? 1.0f : 0.0f; }

// ---------------------------------------------------------------------------
// The invalid float: a NaN with the bit pattern 0x7F800002.

constexpr uint32_t c_uInvalidFloatBits = 0x7F800002u;

inline void oInvalidateFloat(float& f)
{
	uint32_t const u = c_uInvalidFloatBits;
	std::memcpy(&f, &u, sizeof f);
}
inline float oGetInvalidFloat()
{
	float f;
	oInvalidateFloat(f);
	return f;
}
// Any NaN (exponent all ones, mantissa not zero); infinities are not NaN.
inline bool oIsFloatNaN(float const& f)
{
	uint32_t u;
	std::memcpy(&u, &f, sizeof u);
	return (u & 0x7F800000u) == 0x7F800000u && (u & 0x007FFFFFu) != 0;
}

// ---------------------------------------------------------------------------
// Easing kinds. The curves are evaluated by their users.

struct oSEase
{
	enum EType : uint32_t
	{
		InSine,
		OutSine,
		InOutSine,
		InQuad,
		OutQuad,
		InOutQuad,
		InCubic,
		OutCubic,
		InOutCubic,
		InQuart,
		OutQuart,
		InOutQuart,
		InQuint,
		OutQuint,
		InOutQuint,
		InExpo,
		OutExpo,
		InOutExpo,
		InCirc,
		OutCirc,
		InOutCirc,
		InBack,
		OutBack,
		InOutBack,
		InElastic,
		OutElastic,
		InOutElastic,
		InBounce,
		OutBounce,
		InOutBounce,
		Linear,
		Count
	};
	// Class id under which the enumeration is reflected.
	static constexpr uint32_t c_uClassId = 0x0FB3320Bu;
	static char const* const c_asEaseGlyphLabel[Count];
	// The label of a kind; an unknown kind gives "".
	static char const* GetLabel(uint32_t kind) { return kind < Count ? c_asEaseGlyphLabel[kind] : ""; }
};
