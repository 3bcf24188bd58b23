#pragma once
// Tracks built by hand for the animation tests, and key comparisons.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "Render/Animation/oAnimationTrack.h"

// A key turned by degrees about +Z and moved along x.
inline oCAnimKeyTr AnimTestKey(float x, float degreesAboutZ = 0.f)
{
	float const half = degreesAboutZ * 3.14159265f / 360.f;
	return oCAnimKeyTr(oCQuaternion(0.f, 0.f, std::sin(half), std::cos(half)), oCVec3(x, 0.f, 0.f));
}

// A track of keys at the given times, key i moved along x by xs[i].
inline oCAnimationTrack AnimTestTrack(char const* name, std::initializer_list<float> times, std::initializer_list<float> xs)
{
	oCAnimationTrack track;
	track.SetName(oCTStr<char>(name));
	auto x = xs.begin();
	for (float t : times)
		track.AddEndKey(t, AnimTestKey(*x++), false);
	return track;
}

// Same orientation: q and −q are one rotation.
inline void ExpectSameOrientation(oCQuaternion const& a, oCQuaternion const& b, float tolerance)
{
	float const sign = a.Dot(b) < 0.f ? -1.f : 1.f;
	EXPECT_NEAR(a.m_fX, sign * b.m_fX, tolerance);
	EXPECT_NEAR(a.m_fY, sign * b.m_fY, tolerance);
	EXPECT_NEAR(a.m_fZ, sign * b.m_fZ, tolerance);
	EXPECT_NEAR(a.m_fW, sign * b.m_fW, tolerance);
}

inline void ExpectKeyNear(oCAnimKeyTr const& a, oCAnimKeyTr const& b, float tolerance)
{
	ExpectSameOrientation(a.m_qRotation, b.m_qRotation, tolerance);
	EXPECT_NEAR(a.m_v3Translation.m_fX, b.m_v3Translation.m_fX, tolerance);
	EXPECT_NEAR(a.m_v3Translation.m_fY, b.m_v3Translation.m_fY, tolerance);
	EXPECT_NEAR(a.m_v3Translation.m_fZ, b.m_v3Translation.m_fZ, tolerance);
}
