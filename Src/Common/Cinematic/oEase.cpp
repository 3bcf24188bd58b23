/*
 * Computes one eased value per call: a single switch picks the formula and the power helpers keep
 * each case to one line. The two-branch kinds split at 0.5, and InOutElastic has three parts.
 */
#include "Cinematic/oEase.h"

#include <cmath>

// c_fPi and c_fHalfPi (oMath.h) are the float pi 3.1415927 and 1.5707964.

namespace
{
	// Two to the power x, not x squared, which is Sq.
	float Pow2(float x) { return std::exp2(x); }
	float Sq(float x) { return x * x; }
	float Cube(float x) { return x * x * x; }
	float Pow4(float x) { return Sq(x) * Sq(x); }
	float Pow5(float x) { return Pow4(x) * x; }
} // namespace

float _oEaseValue(oSEase::EType kind, float t)
{
	// Branches test 0.5 > t, so a value that is not a number takes the second.
	switch (unsigned(kind))
	{
	case oSEase::InSine: return std::sin(t * c_fHalfPi);
	case oSEase::OutSine: return 1.f + std::sin((t - 1.f) * c_fHalfPi);
	case oSEase::InOutSine: return (std::sin((t - 0.5f) * c_fPi) + 1.f) * 0.5f;
	case oSEase::InQuad: return t * t;
	case oSEase::OutQuad: return t * (2.f - t);
	// Both halves give 0.5 at t = 0.5, so the curve has no step there.
	case oSEase::InOutQuad: return 0.5f > t ? 2.f * t * t : (4.f - 2.f * t) * t - 1.f;
	case oSEase::InCubic: return Cube(t);
	case oSEase::OutCubic: return Cube(t - 1.f) + 1.f;
	case oSEase::InOutCubic: return 0.5f > t ? 4.f * Cube(t) : 1.f + 4.f * Cube(t - 1.f);
	case oSEase::InQuart: return Pow4(t);
	case oSEase::OutQuart: return 1.f - Pow4(t - 1.f);
	case oSEase::InOutQuart: return 0.5f > t ? 8.f * Pow4(t) : 1.f - 8.f * Pow4(t - 1.f);
	case oSEase::InQuint: return Pow5(t);
	case oSEase::OutQuint: return 1.f + Pow5(t - 1.f);
	case oSEase::InOutQuint: return 0.5f > t ? 16.f * Pow5(t) : 1.f + 16.f * Pow5(t - 1.f);
	// Dividing by 255 maps the range 1..256 of 2^(8t) onto exactly 0..1.
	case oSEase::InExpo: return (Pow2(8.f * t) - 1.f) / 255.f;
	// At t = 1 this gives 1 - 1/256, about 0.996.
	case oSEase::OutExpo: return 1.f - Pow2(-8.f * t);
	case oSEase::InOutExpo: return 0.5f > t ? (Pow2(16.f * t) - 1.f) / 510.f : 1.f - 0.5f * Pow2(-16.f * (t - 0.5f));
	// The root needs t of at most 1, and the one in OutCirc needs t of at least 0; beyond that the
	// result is not a number.
	case oSEase::InCirc: return 1.f - std::sqrt(1.f - t);
	case oSEase::OutCirc: return std::sqrt(t);
	case oSEase::InOutCirc: return 0.5f > t ? (1.f - std::sqrt(1.f - 2.f * t)) * 0.5f : (std::sqrt(2.f * t - 1.f) + 1.f) * 0.5f;
	// Dips below 0 before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
	case oSEase::InBack: return t * t * (2.70158f * t - 1.70158f);
	case oSEase::OutBack: return 1.f + Sq(t - 1.f) * (2.70158f * (t - 1.f) + 1.70158f);
	case oSEase::InOutBack:
		return 0.5f > t ? 2.f * t * t * (7.f * t - 2.5f) : 1.f + 2.f * Sq(t - 1.f) * (7.f * (t - 1.f) + 2.5f);
	case oSEase::InElastic: return Pow4(t) * std::sin(4.5f * c_fPi * t);
	case oSEase::OutElastic: return 1.f - Pow4(t - 1.f) * std::cos(4.5f * c_fPi * t);
	case oSEase::InOutElastic:
		// The middle part, from 0.45 up to 0.55, swings around 0.5 and passes through it at t =
		// 0.5.
		if (0.45f > t)
			return 8.f * Pow4(t) * std::sin(9.f * c_fPi * t);
		if (0.55f > t)
			return 0.5f + 0.75f * std::sin(4.f * c_fPi * t);
		return 1.f + 8.f * Pow4(t - 1.f) * std::sin(-9.f * c_fPi * t);
	case oSEase::InBounce: return Pow2(6.f * (t - 1.f)) * std::fabs(std::sin(3.5f * c_fPi * t));
	case oSEase::OutBounce: return 1.f - Pow2(-6.f * t) * std::fabs(std::cos(3.5f * c_fPi * t));
	case oSEase::InOutBounce:
		// At t = 0.5 the factor 8 * 2^-4 is 0.5 and the sine's size is 1, so both halves meet at
		// 0.5.
		return 0.5f > t ? 8.f * Pow2(8.f * (t - 1.f)) * std::fabs(std::sin(7.f * c_fPi * t))
						: 1.f - 8.f * Pow2(-8.f * t) * std::fabs(std::sin(7.f * c_fPi * t));
	default: return t;
	}
}
