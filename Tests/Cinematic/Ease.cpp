// The 31 ease curves at the quarter points against their formulas evaluated
// in double, the two exponential curves' exact ends, and kinds out of range.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "Cinematic/oEase.h"

namespace
{
	// The curves as written, in double with an exact pi.
	double Reference(unsigned k, double t)
	{
		double const pi = 3.14159265358979323846;
		auto p2 = [](double x) { return std::exp2(x); };
		switch (k)
		{
		case 0: return std::sin(t * pi / 2);
		case 1: return 1 + std::sin((t - 1) * pi / 2);
		case 2: return (std::sin((t - 0.5) * pi) + 1) * 0.5;
		case 3: return t * t;
		case 4: return t * (2 - t);
		// The halves of a split curve meet at the middle: at 0.5 the second form gives (4 - 1) *
		// 0.5 - 1 = 0.5, as 2 * t * t does.
		case 5: return t < 0.5 ? 2 * t * t : (4 - 2 * t) * t - 1;
		case 6: return std::pow(t, 3);
		case 7: return std::pow(t - 1, 3) + 1;
		case 8: return t < 0.5 ? 4 * std::pow(t, 3) : 1 + 4 * std::pow(t - 1, 3);
		case 9: return std::pow(t, 4);
		case 10: return 1 - std::pow(t - 1, 4);
		case 11: return t < 0.5 ? 8 * std::pow(t, 4) : 1 - 8 * std::pow(t - 1, 4);
		case 12: return std::pow(t, 5);
		case 13: return 1 + std::pow(t - 1, 5);
		case 14: return t < 0.5 ? 16 * std::pow(t, 5) : 1 + 16 * std::pow(t - 1, 5);
		// 255 is 2^8 - 1, which brings the curve to exactly 1 at t = 1. OutExpo below has no such
		// scale and stops at 1 - 2^-8.
		case 15: return (p2(8 * t) - 1) / 255;
		case 16: return 1 - p2(-8 * t);
		// 510 is twice 255, so the first half rises to 0.5. At 0.5 the second form is taken and
		// gives 1 - 0.5 * 1, also 0.5.
		case 17: return t < 0.5 ? (p2(16 * t) - 1) / 510 : 1 - 0.5 * p2(-16 * (t - 0.5));
		case 18: return 1 - std::sqrt(1 - t);
		case 19: return std::sqrt(t);
		case 20: return t < 0.5 ? (1 - std::sqrt(1 - 2 * t)) * 0.5 : (std::sqrt(2 * t - 1) + 1) * 0.5;
		case 21: return t * t * (2.70158 * t - 1.70158);
		case 22: return 1 + (t - 1) * (t - 1) * (2.70158 * (t - 1) + 1.70158);
		case 23: return t < 0.5 ? 2 * t * t * (7 * t - 2.5) : 1 + 2 * (t - 1) * (t - 1) * (7 * (t - 1) + 2.5);
		case 24: return std::pow(t, 4) * std::sin(4.5 * pi * t);
		case 25: return 1 - std::pow(t - 1, 4) * std::cos(4.5 * pi * t);
		// The one curve in three pieces: a plain sine around 0.5 joins the two halves between 0.45
		// and 0.55.
		case 26:
			return t < 0.45 ? 8 * std::pow(t, 4) * std::sin(9 * pi * t)
							: (t < 0.55 ? 0.5 + 0.75 * std::sin(4 * pi * t) : 1 + 8 * std::pow(t - 1, 4) * std::sin(-9 * pi * t));
		case 27: return p2(6 * (t - 1)) * std::fabs(std::sin(3.5 * pi * t));
		case 28: return 1 - p2(-6 * t) * std::fabs(std::cos(3.5 * pi * t));
		case 29: return t < 0.5 ? 8 * p2(8 * (t - 1)) * std::fabs(std::sin(7 * pi * t)) : 1 - 8 * p2(-8 * t) * std::fabs(std::sin(7 * pi * t));
		// Kind 30 and any higher number end here and give t unchanged.
		default: return t;
		}
	}
	// The distance from |x| to the next float above it. At 0 this is the smallest denormal, far
	// too tight to use as a tolerance by itself.
	float Ulp(float x) { return std::nextafter(std::fabs(x), FLT_MAX) - std::fabs(x); }
} // namespace

TEST(Ease, EveryKindAtQuarterPointsMatchesItsFormula)
{
	for (unsigned k = 0; k < 31; ++k)
		for (float t : {0.f, 0.25f, 0.5f, 0.75f, 1.f})
		{
			SCOPED_TRACE(std::string(oSEase::GetLabel(k)) + " at " + std::to_string(t));
			// The formula runs in double and is rounded to float once, at the end, so the
			// reference adds hardly any error of its own.
			float const expected = float(Reference(k, t));
			// 4 float ulps; the float pi shifts the zeros of sin and cos by
			// about 1e-7, so a value near a zero of them is held to 4 ulps of 1.
			float const tolerance = std::fmax(4.f * Ulp(expected), 4.f * FLT_EPSILON / 2.f);
			EXPECT_NEAR(_oEaseValue(oSEase::EType(k), t), expected, tolerance);
		}
}

TEST(Ease, EndsAndOutOfRangeKinds)
{
	struct oSCase
	{
		char const* m_szWhy;
		unsigned m_uKind;
		float m_fT;
		float m_fExpected;
	};
	// The two exponential ends follow from the formulas: 1 - 1 / 256 = 0.99609375, and 1 - 0.5 /
	// 256 = 0.998046875.
	oSCase const cases[] = {
		{"OutExpo is not rescaled: 1 - 2^-8 at 1", oSEase::OutExpo, 1.f, 0.99609375f},
		{"InOutExpo's second half is not rescaled", oSEase::InOutExpo, 1.f, 0.998046875f},
		{"InOutExpo passes 0.5 exactly", oSEase::InOutExpo, 0.5f, 0.5f},
		{"InExpo runs exactly to 1", oSEase::InExpo, 1.f, 1.f},
		{"InSine starts steep: sin, not 1 - cos", oSEase::InSine, 0.5f, 0.70710677f},
		{"Circ uses sqrt(t), not the circle", oSEase::OutCirc, 0.25f, 0.5f},
		{"t outside [0, 1] runs the same formula", oSEase::InQuad, 2.f, 4.f},
		{"kind 31 gives t", 31, 0.3f, 0.3f},
		{"a negative kind read unsigned gives t", 0xFFFFFFFFu, 0.7f, 0.7f},
		{"Linear", oSEase::Linear, 0.3f, 0.3f},
	};
	for (oSCase const& c : cases)
	{
		SCOPED_TRACE(c.m_szWhy);
		// The cast lets numbers without a named kind through on purpose, so 31 and 0xFFFFFFFF
		// reach the function as they are.
		EXPECT_FLOAT_EQ(_oEaseValue(oSEase::EType(c.m_uKind), c.m_fT), c.m_fExpected);
	}
	// NaN takes the second branch of a split curve, and stays NaN.
	EXPECT_TRUE(std::isnan(_oEaseValue(oSEase::InOutQuad, NAN)));
	// 0.09 * (2.70158 * 0.3 - 1.70158) is about -0.08. OutBack mirrors it: at 0.7 it gives about
	// 1.08.
	EXPECT_LT(_oEaseValue(oSEase::InBack, 0.3f), 0.f) << "overshoots below 0; callers clamp";
	EXPECT_GT(_oEaseValue(oSEase::OutBack, 0.7f), 1.f);
}
